#include "records/Records.h"

#include <utility>

// A defaulted copy assignment would assign the nested Records, which shares them; build a copy
// (whose constructor copies them) and move it in instead.
Slime& Slime::operator=(const Slime& other) {
    if (this != &other) {
        Slime copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Dropp& Dropp::operator=(const Dropp& other) {
    if (this != &other) {
        Dropp copy(other);
        *this = std::move(copy);
    }
    return *this;
}
