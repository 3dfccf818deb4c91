// Every item of every catalogue and every boss has a picture of its own, so a grid or a raid
// reads at a glance. The pictures are compared by their pixels: two names for the same drawing,
// or two drawings that differ only in a few small spots, are look-alikes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "records/Holders.h"
#include "tests/game/GameScene.h"

namespace {

// A picture brought to a small square of premultiplied colour, so that pictures of any size
// compare and what a player cannot see (a colour under zero alpha) does not count. A renderer's
// tint is left out on purpose: the same drawing in another tint is still the same picture.
constexpr int kSide = 48;
using Thumb = std::vector<float>;  // kSide * kSide * 4, 0..1

Thumb Thumbnail(const gg::Sprite& s) {
    Thumb t(kSide * kSide * 4, 0.0f);
    std::vector<float> count(kSide * kSide, 0.0f);
    const gg::Image& img = *s->image;
    const std::vector<gg::Rgba> px = img.Pixels();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const gg::Rgba& p = px[std::size_t(y) * std::size_t(img.width) + std::size_t(x)];
            const int cell = (y * kSide / img.height) * kSide + x * kSide / img.width;
            const float a = p.a / 255.0f;
            t[std::size_t(cell) * 4 + 0] += p.r / 255.0f * a;
            t[std::size_t(cell) * 4 + 1] += p.g / 255.0f * a;
            t[std::size_t(cell) * 4 + 2] += p.b / 255.0f * a;
            t[std::size_t(cell) * 4 + 3] += a;
            count[std::size_t(cell)] += 1;
        }
    for (std::size_t i = 0; i < t.size(); ++i) t[i] /= std::max(1.0f, count[i / 4]);
    return t;
}

// Mean difference per channel, 0 (the same) to 1.
double Difference(const Thumb& a, const Thumb& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / double(a.size());
}

// Below this, two pictures read as the same one: a flower of another colour on the same herb
// comes out at a third of it or less; the same shape in a clearly other main colour, above it.
constexpr double kLookAlike = 0.015;

struct Picture {
    std::string name;
    Thumb thumb;
};

using gametest::GameScene;

TEST_F(GameScene, EveryCatalogueItemAndBossHasAPictureOfItsOwn) {
    std::vector<Picture> items, bosses;
    auto add = [](std::vector<Picture>& to, const std::string& name, const gg::Sprite& image) {
        ASSERT_TRUE(image && image->image) << name << " has no picture";
        to.push_back({name, Thumbnail(image)});
    };
    for (auto& m : find("DatabaseMT")->GetComponent<MaterialInventory>()->materials)
        if (m->materialID != 0) add(items, m->MaterialName, m->MaterialImage);
    for (auto& e : find("DatabaseEQ")->GetComponent<EquipmentInventory>()->eqs)
        if (e->EquipmentID != 0) add(items, e->EquipmentName, e->EquipmentImage);
    for (auto& c : find("DatabaseCore")->GetComponent<CoreInventory>()->cores)
        if (c->coreID != 0) add(items, c->coreName, c->itemImage);
    for (auto& b : find("BossMonsterDB")->GetComponent<BossDB>()->Bosses) {
        auto* sr = b->GetComponent<gg::SpriteRenderer>();
        ASSERT_NE(sr, nullptr) << b->name;
        add(bosses, b->name, sr->sprite);
    }
    EXPECT_GT(items.size(), 100u);
    EXPECT_EQ(bosses.size(), 5u);
    for (const auto* list : {&items, &bosses})
        for (std::size_t i = 0; i < list->size(); ++i)
            for (std::size_t j = i + 1; j < list->size(); ++j) {
                const double d = Difference((*list)[i].thumb, (*list)[j].thumb);
                EXPECT_GT(d, kLookAlike) << (*list)[i].name << " looks like " << (*list)[j].name << " (difference " << d << ")";
            }
}

}  // namespace
