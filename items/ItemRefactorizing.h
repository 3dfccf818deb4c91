#pragma once
// Item values: a core's or a piece of equipment's current elements, attack, stats, power and
// prices follow from its base values and its level. Stateless: deriving twice gives the same.
#include <string_view>

#include "records/Records.h"

// An item emptied where it lies (sold, or lost to a failed reinforcement): identifier 0, every
// number 0, texts and picture cleared, so its slot reads as empty. Where it is worn or whether
// it is a display copy is kept, as is an equipment record's inventory slot.
void EmptyCore(Core& c);
void EmptyEquipment(Equipment& e);

// Works out items' current values and prices from their base values and level.
class ItemRefactorizing {
public:
    ItemRefactorizing() = delete;

    static inline float ElementFactor = 0.2f;  // element growth with the square of the level
    static inline float PriceUpAlpha = 50;     // core upgrade price factor
    static inline float priceAlphaEQ = 150;    // equipment upgrade price factor

    // Re-derives the record in place and returns it.
    static Core& ChangingCore(Core& core);
    static Equipment& ChaningEQ(Equipment& eq);
    // Price factor of a rank: D 1, C 2, B 3, A 5, S 10, anything else 1.
    static float RankToNumber(std::string_view Rank);

    static void ResetStatics() {
        ElementFactor = 0.2f;
        PriceUpAlpha = 50;
        priceAlphaEQ = 150;
    }
};
