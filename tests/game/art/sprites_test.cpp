#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/art/Canvas.h"
#include "art/Sprites.h"
#include "tests/TempDir.h"

namespace {

struct AlphaStats {
    int transparent = 0, opaque = 0, max = 0;
};

AlphaStats Stats(const gg::Image& img) {
    AlphaStats s;
    for (const gg::Rgba& p : img.pixels) {
        s.transparent += p.a == 0;
        s.opaque += p.a >= 200;
        s.max = std::max<int>(s.max, p.a);
    }
    return s;
}

bool StartsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// Everything a scene builds on: size, density, pivot and nine-slice borders.
bool SameShape(const gg::Sprite& a, const gg::Sprite& b) {
    return a && b && a->image && b->image && a->image->width == b->image->width && a->image->height == b->image->height &&
           a->pixelsPerUnit == b->pixelsPerUnit && a->pivotX == b->pivotX && a->pivotY == b->pivotY && a->sliceLeft == b->sliceLeft &&
           a->sliceRight == b->sliceRight && a->sliceTop == b->sliceTop && a->sliceBottom == b->sliceBottom;
}

}  // namespace

// Every picture the library names draws, with a sane size, pivot and alpha: backgrounds cover
// the screen fully, faded death frames are faint, and everything else has a transparent
// surround around an opaque body.
TEST(Sprites, EveryNamedPictureDrawsWithPlausibleContent) {
    const auto names = art::SpriteNames();
    ASSERT_GT(names.size(), 300u);
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "a name is listed twice";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const gg::Sprite s = art::GetSprite(name);
        ASSERT_TRUE(s && s->image);
        const gg::Image& img = *s->image;
        ASSERT_FALSE(img.empty());
        ASSERT_EQ(img.pixels.size(), std::size_t(img.width) * std::size_t(img.height));
        EXPECT_EQ(s->name, name);
        EXPECT_TRUE(SameShape(art::SizeOfSprite(name), s)) << "made by its size alone, it has the shape it is drawn with";
        EXPECT_GT(s->pixelsPerUnit, 0.0f);
        EXPECT_TRUE(s->pivotX >= 0 && s->pivotX <= 1 && s->pivotY >= 0 && s->pivotY <= 1);
        const AlphaStats a = Stats(img);
        if (StartsWith(name, "view/") || name == "title/background") {
            EXPECT_EQ(a.transparent, 0);
            EXPECT_EQ(a.opaque, img.width * img.height);
            // Full screen: 17.8 × 10 world units.
            EXPECT_NEAR(s->worldWidth(), 17.78f, 0.05f);
            EXPECT_NEAR(s->worldHeight(), 10.0f, 0.05f);
        } else if (name.ends_with("death2") || name.ends_with("death3")) {
            EXPECT_GT(a.max, 0);
            EXPECT_LT(a.max, name.ends_with("death3") ? 128 : 200);
        } else {
            EXPECT_GT(a.transparent, 0);
            if (name != art::sprite::ShieldBubble && !StartsWith(name, "fx/explosion/")) {
                EXPECT_GT(a.opaque, 0);
            } else {
                EXPECT_GT(a.max, 60);
            }
        }
    }
}

TEST(Sprites, NineSliceBordersFitTheirPictures) {
    for (std::string_view name : {art::sprite::Panel, art::sprite::Button, art::sprite::ButtonPressed, art::sprite::ButtonDisabled,
                                  art::sprite::Tab, art::sprite::TabActive, art::sprite::GaugeFrame, art::sprite::HpFrame,
                                  art::sprite::TimeGauge, art::sprite::Bubble, art::sprite::CreationBarFrame}) {
        SCOPED_TRACE(name);
        const gg::Sprite s = art::GetSprite(name);
        ASSERT_TRUE(s);
        EXPECT_GT(s->sliceLeft, 0);
        EXPECT_GT(s->sliceTop, 0);
        EXPECT_LT(s->sliceLeft + s->sliceRight, s->image->width);
        EXPECT_LT(s->sliceTop + s->sliceBottom, s->image->height);
        // The top and bottom edges are stretched across the box: a highlight that reaches into
        // them turns into a long smear along a wide message or row. Every column there is alike.
        if (name == art::sprite::TimeGauge || name == art::sprite::CreationBarFrame) continue;  // drawn at their own lengths
        const std::vector<gg::Rgba> px = s->image->Pixels();
        const int W = s->image->width, H = s->image->height;
        auto at = [&](int x, int y) { return px[std::size_t(y * W + x)]; };
        int unlike = 0;
        for (int y = 0; y < H; ++y) {
            if (y >= s->sliceTop && y < H - s->sliceBottom) continue;
            for (int x = s->sliceLeft + 1; x < W - s->sliceRight; ++x) {
                const gg::Rgba a = at(s->sliceLeft, y), b = at(x, y);
                unlike += std::abs(a.r - b.r) > 6 || std::abs(a.g - b.g) > 6 || std::abs(a.b - b.b) > 6 || std::abs(a.a - b.a) > 6;
            }
        }
        EXPECT_EQ(unlike, 0) << "pixels in the stretched top and bottom edges that differ along them";
    }
    for (int r = 0; r < art::kRanks; ++r) EXPECT_GT(art::GetSlotFrame(r)->sliceLeft, 0);
}

// The three button states must read differently at a glance.
TEST(Sprites, ButtonStatesDiffer) {
    const auto& normal = *art::GetSprite(art::sprite::Button)->image;
    const auto& pressed = *art::GetSprite(art::sprite::ButtonPressed)->image;
    const auto& disabled = *art::GetSprite(art::sprite::ButtonDisabled)->image;
    auto brightness = [](const gg::Image& img) {
        double sum = 0;
        for (const gg::Rgba& p : img.pixels) sum += (p.r + p.g + p.b) * (p.a / 255.0);
        return sum;
    };
    auto saturation = [](const gg::Image& img) {
        double sum = 0;
        for (const gg::Rgba& p : img.pixels) sum += (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b})) * (p.a / 255.0);
        return sum;
    };
    EXPECT_LT(brightness(pressed), brightness(normal));
    EXPECT_LT(saturation(disabled), saturation(normal) * 0.3);
}

TEST(Sprites, DrawingIsDeterministic) {
    // One picture of each family is enough: they share the painter.
    for (std::string_view name : {"ui/panel", "view/0", "title/background", "castle/main", "slime/fire/S/idle",
                                  "enemy/dragon/walk1", "enemy/walker/death2", "fx/explosion/ice/3", "item/core/4/A", "creator/machine"}) {
        SCOPED_TRACE(name);
        const gg::Sprite cached = art::GetSprite(name);
        const gg::Sprite fresh = art::DrawSprite(name);
        ASSERT_TRUE(cached && fresh);
        EXPECT_NE(cached->image, fresh->image);
        EXPECT_EQ(cached->image->pixels, fresh->image->pixels);
        EXPECT_EQ(art::GetSprite(name), cached) << "the cache hands out the same picture";
    }
}

TEST(Sprites, TypedHelpersResolveAndClamp) {
    EXPECT_EQ(art::GetSprite("no/such/picture"), nullptr);
    EXPECT_EQ(art::DrawSprite("no/such/picture"), nullptr);
    EXPECT_EQ(art::RankIndex("S"), 0);
    EXPECT_EQ(art::RankIndex("D"), 4);
    EXPECT_EQ(art::RankIndex("Z"), 4);
    EXPECT_EQ(art::GetSlimeSprite(1, 0, art::SlimePose::Work)->name, "slime/fire/S/work");
    EXPECT_EQ(art::GetSlimeSprite(99, -3)->name, "slime/dark/S/idle");
    EXPECT_EQ(art::GetItemIcon(art::ItemKind::Material, art::kMaterialVariants + 1, 2)->name, "item/material/1/B");
    EXPECT_EQ(art::GetItemIcon(art::ItemKind::Aura, 3, 0)->name, "item/aura/3/S");
    EXPECT_EQ(art::GetViewBackground(7)->name, "view/4");
    EXPECT_EQ(art::GetMagicOrb(2)->name, "shot/orb/ice");
    EXPECT_EQ(art::GetExplosionFrame(3, 9)->name, "fx/explosion/light/5");
    EXPECT_EQ(art::GetDropSprite(art::Drop::GemBlack)->name, "drop/gem_black");
    EXPECT_EQ(art::GetSkillIcon(art::kSkills)->name, "skill/0");
    EXPECT_EQ(art::GetCastleLevelIcon(5)->name, "castle/level5");
    for (int k = 0; k < art::kEnemyKinds; ++k) {
        const art::EnemyFrames& f = art::GetEnemyFrames(art::EnemyKind(k));
        EXPECT_EQ(f.walk.size(), 4u);
        EXPECT_EQ(f.attack.size(), 3u);
        EXPECT_EQ(f.death.size(), 4u);
        for (const auto* list : {&f.walk, &f.attack, &f.death}) {
            for (const gg::Sprite& s : *list) EXPECT_TRUE(s);
        }
    }
}

// Each of the 25 places sits on a ledge of the castle picture: the pixel just below a place's
// point is solid; places run left to right within a group and groups rise tier by tier.
TEST(Sprites, CastlePlacesStandOnTheDrawnLedges) {
    const gg::Sprite castle = art::GetSprite(art::sprite::Castle);
    const gg::Image& img = *castle->image;
    EXPECT_NEAR(castle->worldHeight(), 6.0f, 0.5f);
    EXPECT_NEAR(castle->worldWidth(), 5.0f, 0.5f);
    const auto places = art::CastlePlaces();
    const float px0 = castle->pivotX * float(img.width);
    const float py0 = float(img.height) * (1 - castle->pivotY);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const art::Place p = places[std::size_t(i)];
        const int x = int(px0 + p.x * castle->pixelsPerUnit);
        const int y = int(py0 - p.y * castle->pixelsPerUnit);
        ASSERT_TRUE(x >= 0 && x < img.width && y >= 0 && y + 6 < img.height);
        EXPECT_EQ(img.at(x, y + 6).a, 255);
        if (i % 5 > 0) {
            EXPECT_GT(p.x, places[std::size_t(i - 1)].x);
            EXPECT_EQ(p.y, places[std::size_t(i - 1)].y);
        }
        if (i >= 5) {
            EXPECT_GT(p.y, places[std::size_t(i - 5)].y);
        }
        // Neighbours leave room for a slime (about 0.75 units wide).
        if (i % 5 > 0) {
            EXPECT_GT(p.x - places[std::size_t(i - 1)].x, 0.7f);
        }
    }
}

namespace {

namespace fs = std::filesystem;

bool SamePicture(const gg::Sprite& a, const gg::Sprite& b) {
    return a && b && a->image && b->image && a->image->width == b->image->width && a->image->height == b->image->height &&
           a->image->pixels == b->image->pixels && a->pixelsPerUnit == b->pixelsPerUnit && a->pivotX == b->pivotX && a->pivotY == b->pivotY &&
           a->sliceLeft == b->sliceLeft && a->sliceTop == b->sliceTop;
}

void Poke(const fs::path& file, std::uintmax_t at, const std::string& bytes) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(std::streamoff(at));
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

// Sharp pictures for zooming are large: the first fetch (the renderer's, for its texture) takes
// their pixels, and a later one draws them again alike.
TEST(Sprites, SharpPicturesKeepNoPixelsOnceFetched) {
    const gg::Sprite base = art::GetSlimeSprite(1, 0);
    ASSERT_TRUE(base);
    gg::Sprite sharp;
    // Made on a background thread; the bound is generous for a sanitised build on a busy machine.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2); !sharp && std::chrono::steady_clock::now() < until;) {
        sharp = art::DetailSprite(*base, 2, {});
        if (!sharp) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(sharp && sharp->image);
    EXPECT_EQ(sharp->image->width, 2 * base->image->width);
    const std::vector<gg::Rgba> first = sharp->image->Pixels();
    EXPECT_EQ(first.size(), std::size_t(sharp->image->width) * std::size_t(sharp->image->height));
    EXPECT_TRUE(sharp->image->pixels.empty()) << "handed over, not kept";
    EXPECT_EQ(sharp->image->Pixels(), first) << "drawn again, alike";
}

// A kept picture is read back as it was drawn; one that is damaged, cut short, padded or kept by
// another version of the drawing code is never shown: it is drawn afresh and its file replaced.
TEST(SpriteCache, ADamagedOrStalePictureIsDrawnAfreshAndItsFileReplaced) {
    const testdir::TempDir tmp{"gg-picture-cache"};
    const fs::path dir = tmp / "pictures";
    art::SetCacheDirectory(dir);
    const std::string name(art::sprite::Panel);
    const gg::Sprite drawn = art::DrawSprite(name);
    ASSERT_TRUE(SamePicture(art::ReadOrDrawSprite(name), drawn));
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    const fs::path file = fs::directory_iterator(dir)->path();
    const std::uintmax_t size = fs::file_size(file);
    const auto written = fs::last_write_time(file);
    EXPECT_TRUE(SamePicture(art::ReadOrDrawSprite(name), drawn));
    EXPECT_EQ(fs::last_write_time(file), written) << "an intact file is read, not written again";

    struct Case {
        const char* damage;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a pixel changed", [&] { Poke(file, size - 7, "\x5a"); }},
        {"cut short", [&] { fs::resize_file(file, size - 100); }},
        {"empty", [&] { fs::resize_file(file, 0); }},
        {"longer than it says", [&] { std::ofstream(file, std::ios::binary | std::ios::app) << "extra"; }},
        {"another version's", [&] { Poke(file, 8, "0123456789abcdef"); }},
        {"another header", [&] { Poke(file, 0, "XXXX"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        c.apply();
        EXPECT_TRUE(SamePicture(art::ReadOrDrawSprite(name), drawn));
        EXPECT_EQ(fs::file_size(file), size) << "replaced by an intact file";
        EXPECT_TRUE(SamePicture(art::ReadOrDrawSprite(name), drawn));
    }
    art::SetCacheDirectory({});
}

// With a cache directory the game's pictures hold no pixels in memory: they come from the file
// when drawn, and a file that went bad after its header was read gives a fresh drawing instead.
TEST(SpriteCache, AKeptPictureReadsItsPixelsWhenNeededAndNeverBroken) {
    const testdir::TempDir tmp{"gg-kept-pictures"};
    const fs::path dir = tmp / "pictures";
    art::SetCacheDirectory(dir);
    const std::string name(art::sprite::Button);
    const gg::Sprite drawn = art::DrawSprite(name);
    auto fetched = [](const gg::Sprite& s) {
        auto copy = std::make_shared<gg::SpriteAsset>(*s);
        gg::Image img = *s->image;
        img.pixels = s->image->Pixels();
        copy->image = std::make_shared<const gg::Image>(std::move(img));
        return gg::Sprite(copy);
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> after;  // done to the file once the picture is had
    } cases[] = {
        {"first made", [](const fs::path&) {}},
        {"read from its file", [](const fs::path&) {}},
        {"a pixel changed", [](const fs::path& f) { Poke(f, fs::file_size(f) - 7, "\x5a"); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
        {"removed", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gg::Sprite kept = art::KeptSprite(name);
        ASSERT_TRUE(kept && kept->image);
        EXPECT_TRUE(kept->image->pixels.empty()) << "pixels stay in the file";
        ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
        const fs::path file = fs::directory_iterator(dir)->path();
        c.after(file);
        EXPECT_TRUE(SamePicture(fetched(kept), drawn));
        EXPECT_TRUE(SamePicture(art::ReadOrDrawSprite(name), drawn)) << "the file is whole again";
    }
    art::SetCacheDirectory({});
}

// A picture made by its size alone (a start with nothing kept) has its shape at once and no
// pixels; whoever draws them (its first fetch, or a worker, in turn or first when it is shown
// first), it gets its own pixels, keeps them on disk, and is never shown broken after.
TEST(SpriteCache, APictureMadeByItsSizeGetsItsOwnPixelsWhoeverDrawsThem) {
    const testdir::TempDir root{"gg-pictures-later"};
    fs::path dir;
    const auto names = art::SpriteNames();
    std::vector<std::string> sample{std::string(art::sprite::Panel), "enemy/boss_ogre/death2", "castle/main"};
    for (std::size_t i = 5; i < names.size(); i += 29) sample.push_back(names[i]);
    std::map<std::string, gg::Sprite> drawn;
    for (const std::string& name : sample) drawn[name] = art::DrawSprite(name);
    auto pixelsOf = [](const gg::Sprite& s) {
        auto copy = std::make_shared<gg::SpriteAsset>(*s);
        gg::Image img = *s->image;
        img.pixels = s->image->Pixels();
        copy->image = std::make_shared<const gg::Image>(std::move(img));
        return gg::Sprite(copy);
    };
    auto fileOf = [&](const std::string& name) {
        std::string f = "picture." + name + ".bin";
        std::replace(f.begin(), f.end(), '/', '.');
        return dir / f;
    };
    struct Case {
        const char* who;
        int workers;  // 0: the fetch draws, or the frames when stepped
        bool shownFirst;
        bool stepped = false;  // without threads: a few drawn each frame (before any worker starts)
    } cases[] = {{"the fetch", 0, false}, {"a few each frame", 0, true, true}, {"workers in turn", 3, false}, {"workers, shown first", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        dir = root / c.who;  // a folder each: the workers keep sounds meanwhile
        art::SetCacheDirectory(dir);
        if (c.workers) art::MakeAllInBackground(c.workers);
        std::vector<gg::Sprite> later;
        for (const std::string& name : sample) {
            later.push_back(art::LaterSprite(name));
            ASSERT_TRUE(later.back() && later.back()->image);
            EXPECT_TRUE(SameShape(later.back(), drawn[name])) << name;
            EXPECT_TRUE(later.back()->image->pixels.empty()) << name;
            if (!c.workers) {
                EXPECT_FALSE(fs::exists(fileOf(name))) << name << ": not drawn before it is needed";
            }
        }
        if (c.shownFirst) art::DrawFirst(later);
        if (c.stepped) {
            // No time to spare draws one a frame; the one shown first comes first.
            ASSERT_TRUE(art::DrawWaiting(0.0));
            EXPECT_TRUE(fs::exists(fileOf(sample.front())));
            EXPECT_FALSE(fs::exists(fileOf(sample.back())));
            std::size_t frames = 1;
            while (art::DrawWaiting(0.0)) ++frames;
            EXPECT_LE(frames, sample.size());
            for (const std::string& name : sample) EXPECT_TRUE(fs::exists(fileOf(name))) << name << ": drawn before its fetch";
        }
        for (std::size_t k = 0; k < sample.size(); ++k) {
            SCOPED_TRACE(sample[k]);
            EXPECT_TRUE(SamePicture(pixelsOf(later[k]), drawn[sample[k]]));
            EXPECT_TRUE(fs::exists(fileOf(sample[k]))) << "kept for the next start";
            EXPECT_TRUE(SamePicture(pixelsOf(later[k]), drawn[sample[k]])) << "fetched again";
        }
        const fs::path damaged = fileOf(sample[0]);
        Poke(damaged, fs::file_size(damaged) - 7, "\x5a");
        EXPECT_TRUE(SamePicture(pixelsOf(later[0]), drawn[sample[0]])) << "a file gone bad is drawn afresh";
        EXPECT_TRUE(SamePicture(art::ReadOrDrawSprite(sample[0]), drawn[sample[0]])) << "and kept whole again";
    }
    art::SetCacheDirectory({});
}

// Pictures made on background threads are the ones drawn on the main thread, and a picture
// asked for while a worker makes it comes once, finished.
TEST(SpriteCache, PicturesMadeInTheBackgroundAreTheSameAsDrawnOnes) {
    art::MakeAllInBackground(4);
    const auto names = art::SpriteNames();
    for (std::size_t i = 0; i < names.size(); i += 17) {
        SCOPED_TRACE(names[i]);
        const gg::Sprite s = art::GetSprite(names[i]);
        EXPECT_TRUE(SamePicture(s, art::DrawSprite(names[i])));
        EXPECT_EQ(s, art::GetSprite(names[i])) << "made once";
    }
}

namespace {

// Premultiplied channel k (0..3) of a pixel, 0..255.
float Pre(const gg::Rgba& p, int k) {
    const float a = float(p.a);
    return k == 3 ? a : float(k == 0 ? p.r : k == 1 ? p.g : p.b) * a / 255.0f;
}

// Mean difference per channel between `small` and `big` shrunk by `f` (box average).
double MeanDifferenceShrunk(const gg::Image& small, const gg::Image& big, int f) {
    double sum = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int k = 0; k < 4; ++k) {
                float acc = 0;
                for (int dy = 0; dy < f; ++dy)
                    for (int dx = 0; dx < f; ++dx) acc += Pre(big.at(x * f + dx, y * f + dy), k);
                sum += std::abs(acc / float(f * f) - Pre(small.at(x, y), k));
            }
    return sum / (double(small.width) * small.height * 4);
}

}  // namespace

// A picture drawn enlarged (for a zoomed camera) is the same picture with more pixels: the same
// world size and pivot, and, shrunk back, the look of the plain one (blurs, shadows, outlines,
// gradients and frames made from other pictures scale with it).
TEST(Sprites, APictureDrawnEnlargedKeepsItsPlaceAndLook) {
    struct Case {
        const char* name;
        int factor;
    };
    const Case cases[] = {{"view/0", 2},          {"view/2", 3},           {"slime/fire/S/idle", 3}, {"slime/ring", 2},
                          {"castle/main", 2},     {"enemy/walker/walk1", 2}, {"enemy/golem/death2", 2}, {"item/sword/0/D", 4},
                          {"fx/shield", 2},       {"gate/enemy", 2},       {"drop/gold", 3},         {"shot/fireball", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gg::Sprite plain = art::GetSprite(c.name);
        const gg::Sprite big = art::DrawScaledSprite(c.name, float(c.factor));
        ASSERT_TRUE(plain && big && big->image);
        EXPECT_EQ(big->image->width, plain->image->width * c.factor);
        EXPECT_EQ(big->image->height, plain->image->height * c.factor);
        EXPECT_FLOAT_EQ(big->worldWidth(), plain->worldWidth());
        EXPECT_FLOAT_EQ(big->worldHeight(), plain->worldHeight());
        EXPECT_FLOAT_EQ(big->pivotX, plain->pivotX);
        EXPECT_FLOAT_EQ(big->pivotY, plain->pivotY);
        EXPECT_LT(MeanDifferenceShrunk(*plain->image, *big->image, c.factor), 3.0);
    }
    // What is drawn for the cache while enlarging is on stays plain.
    gg::art::ScaledDrawing scaled(3);
    const gg::Sprite cached = art::ReadOrDrawSprite("slime/ring");
    ASSERT_TRUE(cached && cached->image);
    EXPECT_EQ(cached->image->width, art::GetSprite("slime/ring")->image->width);
}

// A part of a big picture, enlarged, lies where that part lies in the whole and shows what the
// whole enlarged shows there.
TEST(Sprites, APartDrawnEnlargedLiesWhereItLiesInTheWhole) {
    const gg::Sprite whole = art::DrawScaledSprite("view/0", 3);
    const gg::PictureRect part{200, 96, 320, 160};
    const gg::Sprite piece = art::DrawScaledSprite("view/0", 3, part);
    ASSERT_TRUE(whole && piece && piece->image);
    ASSERT_EQ(piece->image->width, 960);
    ASSERT_EQ(piece->image->height, 480);
    EXPECT_FLOAT_EQ(piece->pixelsPerUnit, whole->pixelsPerUnit);
    // World offsets from the common pivot point of the part's left and bottom edges.
    const float ppu = whole->pixelsPerUnit;
    EXPECT_NEAR(-piece->pivotX * piece->worldWidth(), (part.x * 3 - whole->pivotX * float(whole->image->width)) / ppu, 1e-3);
    const float bottomFromTop = (part.y + part.h) * 3;
    EXPECT_NEAR(-piece->pivotY * piece->worldHeight(), (float(whole->image->height) - bottomFromTop - whole->pivotY * float(whole->image->height)) / ppu, 1e-3);
    int off = 0;
    for (int y = 16; y < 480 - 16; ++y)
        for (int x = 16; x < 960 - 16; ++x) {
            const gg::Rgba& a = piece->image->at(x, y);
            const gg::Rgba& b = whole->image->at(x + int(part.x) * 3, y + int(part.y) * 3);
            off += std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3;
        }
    EXPECT_LT(off, 960 * 480 / 200) << "pixels that differ from the whole";
}
