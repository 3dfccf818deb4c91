/*
 * Works out what the next reinforcement costs and changes by deriving two copies of the item
 * through ItemRefactorizing, one at its present level and one a level higher, and comparing them
 * value by value.
 */
#include "items/ReinforceGain.h"

#include "items/ItemRefactorizing.h"
#include "platform/util/Rounding.h"

namespace {

void compare(ReinforceGain& g, const char* name, float now, float next) {
    if (next != now) g.values.push_back({name, now, next});
}

}  // namespace

ReinforceGain ReinforceGain::Of(const Equipment& e) {
    Equipment now = e, next = e;
    // The present level is derived afresh as well, so outdated values in the record passed in
    // cannot appear as a gain.
    ItemRefactorizing::ChaningEQ(now);
    next.EqLevel = e.EqLevel + 1;
    ItemRefactorizing::ChaningEQ(next);
    ReinforceGain g;
    g.price = now.PriceToUpgrade;
    compare(g, "Physical", now.PhysicalAttack, next.PhysicalAttack);
    compare(g, "Magical", now.MagicalAttack, next.MagicalAttack);
    compare(g, "Fire", now.fire, next.fire);
    compare(g, "Ice", now.ice, next.ice);
    compare(g, "Light", now.light, next.light);
    compare(g, "Dark", now.dark, next.dark);
    return g;
}

ReinforceGain ReinforceGain::Of(const Core& c) {
    Core now = c, next = c;
    ItemRefactorizing::ChangingCore(now);
    next.coreLevel = c.coreLevel + 1;
    ItemRefactorizing::ChangingCore(next);
    ReinforceGain g;
    g.price = gg::RoundToLong(now.priceToUpgrade);
    compare(g, "Power", now.corePower, next.corePower);
    return g;
}
