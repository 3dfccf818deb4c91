#pragma once
// What the next reinforcement of an item changes and what it costs, worked out on a copy so the
// record itself is left alone. The reinforcement panels show it; content validation uses it to
// refuse items whose reinforcement would cost nothing or change nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "records/Records.h"

struct ReinforceGain {
    struct Value {
        const char* name;  // "Physical", "Fire", "Power"...
        float now, next;
    };
    std::vector<Value> values;  // only those that change
    std::int64_t price = 0;     // what the attempt costs, as the confirm control takes it

    bool worthIt() const { return price > 0 && !values.empty(); }

    static ReinforceGain Of(const Equipment& e);
    static ReinforceGain Of(const Core& c);
};
