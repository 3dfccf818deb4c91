// Every item of every catalogue has a picture of its own, so a grid reads at a glance.
#include <map>
#include <string>

#include "tests/game/items/ItemsScene.h"

namespace {

using items_test::ItemsScene;

TEST_F(ItemsScene, EveryCatalogueItemHasAPictureOfItsOwn) {
    std::map<const void*, std::string> owner;
    auto check = [&](int id, const std::string& name, const gg::Sprite& image) {
        if (id == 0) return;
        SCOPED_TRACE(name);
        ASSERT_TRUE(image && image->image) << "no picture";
        auto [it, fresh] = owner.emplace(image.get(), name);
        EXPECT_TRUE(fresh) << "shares its picture with " << it->second;
    };
    for (auto& m : catalogue<MaterialInventory>("DatabaseMT")->materials) check(m->materialID, m->MaterialName, m->MaterialImage);
    for (auto& e : catalogue<EquipmentInventory>("DatabaseEQ")->eqs) check(e->EquipmentID, e->EquipmentName, e->EquipmentImage);
    for (auto& c : catalogue<CoreInventory>("DatabaseCore")->cores) check(c->coreID, c->coreName, c->itemImage);
    EXPECT_GT(owner.size(), 100u);
}

}  // namespace
