// Places: the castle, the enemy gate, the title scene and the five world views.
#include <algorithm>
#include <tuple>

#include "art/SpriteKit.h"

namespace art::kit {

namespace {

// Paints the large scenery pictures from shapes and gradients on a canvas, with no image files
// read here. Small helpers such as clouds, hills and crystals are stamped into whole scenes, and
// each scene is painted back to front, so the order of calls decides what hides what. The Make
// functions create an image, paint on it and hand it over with a scale and, for standing objects,
// a pivot at their foot. AddWorldEntries pairs picture names with these functions. The castle
// drawing and the list of standing places both read the same tier functions, which keeps them
// aligned.
constexpr int kBgW = 1280, kBgH = 720;

// Castle geometry in world units from its pivot (bottom centre). The places derive from it,
// so the drawing and the place list cannot drift apart.
constexpr float kBaseHeight = 0.9f;
// Tiers are stacked without gaps, so tier t spans TierBottom(t) to TierBottom(t + 1): tier 0 from
// 0.9 to 1.85, tier 4 from 4.7 to 5.65.
constexpr float kTierHeight = 0.95f;
// Each tier is 0.2 narrower than the one below: 4.7, 4.5, 4.3, 4.1 and 3.9. A change here moves
// walls, windows, ledges and standing places together.
float TierWidth(int tier) { return 4.7f - float(tier) * 0.2f; }
float TierBottom(int tier) { return kBaseHeight + float(tier) * kTierHeight; }
// The picture must hold the widest and highest parts plus their ink: the lowest ledge is 4.94 wide
// and the flagpole ends at 6.4. Raising the tier height or width means enlarging this too.
constexpr float kCastleImageW = 5.0f, kCastleImageH = 6.5f;

const Color kStone = Hex(0xc8c2d8);
const Color kWood = Hex(0xb0713c);

// Clears the whole canvas, so it has to be the first call of a scene. The gradient runs from the
// top edge down to `horizon`.
void Sky(Canvas& c, Color top, Color bottom, float horizon) {
    c.Clear(Paint::Linear({0, 0}, {0, horizon}, top, bottom));
}

// Three puffs are merged with a flat base ellipse into one mask, which is then filled once.
// Filling the parts one by one would show darker overlaps whenever alpha is below 1.
void Cloud(Canvas& c, Vec p, float s, float alpha = 1.0f) {
    Mask m = c.Cover(Shape::Ellipse(p, 70 * s, 26 * s));
    for (auto [dx, dy, r] : {std::tuple{-36.f, -10.f, 30.f}, std::tuple{4.f, -26.f, 38.f}, std::tuple{40.f, -10.f, 28.f}})
        m.Unite(c.Cover(Shape::Circle(p + Vec{dx * s, dy * s}, r * s)));
    // The gradient runs exactly over the cloud's height: the middle puff tops out at 26 + 38 = 64
    // above p, and the base ellipse ends 26 below it.
    c.Fill(m, Paint::Linear({0, p.y - 64 * s}, {0, p.y + 26 * s}, WithAlpha(kWhite, alpha), Hex(0xdbe9fb, alpha)));
}

// A band of hills: the ridge line is a sum of sines; filled down to the bottom of the canvas.
// `depth` > 0 stops the band that far below the base line, for bands that a nearer one covers.
void Hills(Canvas& c, float baseY, float amp, float freq, float phase, Color top, Color bottom, float depth = 0) {
    // The sine weights 0.55, 0.3 and 0.15 add up to 1, so the ridge stays within baseY - amp and
    // baseY + amp. Callers rely on that range when they choose `depth` for the band behind.
    std::vector<Vec> ridge;
    const float w = float(c.Width());
    for (int i = 0; i <= 64; ++i) {
        const float x = w * float(i) / 64.0f;
        const float y = baseY - amp * (0.55f * std::sin(x * freq + phase) + 0.3f * std::sin(x * freq * 2.3f + phase * 1.7f) +
                                       0.15f * std::sin(x * freq * 5.1f + phase * 0.3f));
        ridge.push_back({x, y});
    }
    std::vector<Vec> poly = ridge;
    // The band ends 2 pixels below the canvas at the latest, even when `depth` would carry it
    // further, so its lower edge does not show as a line.
    const float low = depth > 0 ? std::min(float(c.Height()) + 2, baseY + depth) : float(c.Height()) + 2;
    // The ridge runs left to right, so the lower right corner must come before the lower left one;
    // swapped, the outline would cross itself.
    poly.push_back({w + 2, low});
    poly.push_back({-2, low});
    c.Fill(Shape::Polygon(poly), Paint::Linear({0, baseY - amp}, {0, baseY + amp * 2 + 60}, top, bottom));
    c.Fill(Shape::Polyline(ridge, 3), Lighten(top, 0.3f), 0.7f);
}

void Flower(Canvas& c, Vec p, float s, Color petal) {
    for (int i = 0; i < 5; ++i) {
        // Petals sit 72 degrees apart. The yellow centre is painted after them because it covers
        // their inner ends.
        const float a = float(i) * 2 * kPi / 5;
        c.Fill(Shape::Circle(p + Vec{std::cos(a) * 4.5f * s, std::sin(a) * 4.5f * s}, 3.6f * s), petal);
    }
    c.Fill(Shape::Circle(p, 2.8f * s), Hex(0xffd54a));
}

void GrassTufts(Canvas& c, float y0, float y1, int count, std::uint32_t seed, Color col) {
    for (int i = 0; i < count; ++i) {
        const float x = gg::art::Hash01(i, 1, seed) * float(c.Width());
        const float y = y0 + gg::art::Hash01(i, 2, seed) * (y1 - y0);
        // Tufts grow from 0.6 at y0 to nearly 1.2 at y1, so lower ones look nearer. The max keeps
        // the division defined when y0 and y1 are equal.
        const float s = 0.6f + 0.6f * (y - y0) / std::max(1.0f, y1 - y0);
        // Three blades fan out from the root: the tips spread twice as far as the feet, and the
        // outer blades are 9 high against 12 for the middle one, all times s.
        for (int b = -1; b <= 1; ++b)
            c.Fill(Shape::Line({x + float(b) * 4 * s, y}, {x + float(b) * 8 * s, y - (12 - float(std::abs(b)) * 3) * s}, 3 * s), col);
    }
}

// `y` is the ground line: rails run 30 and 12 above it and posts reach 56 above it. Rails come
// first so that the posts stand in front of them.
void Fence(Canvas& c, float y, float x0, float x1) {
    const Color ink = WithAlpha(InkFor(kWood), 0.8f);
    for (float ry : {y - 30.0f, y - 12.0f}) {
        c.Fill(Shape::RoundRect(x0, ry - 5, x1 - x0, 10, 5), ink);
        c.Fill(Shape::RoundRect(x0 + 2, ry - 3, x1 - x0 - 4, 6, 3), Lighten(kWood, 0.1f));
    }
    for (float x = x0 + 12; x < x1; x += 64) {
        const std::vector<Vec> post = {{x - 8, y}, {x - 8, y - 46}, {x, y - 56}, {x + 8, y - 46}, {x + 8, y}};
        // The closed stroke is centred on the outline. The fill that follows covers its inner
        // half, which leaves about 2.5 pixels of ink around the post.
        c.Fill(Shape::Polyline(post, 5, true), ink);
        c.Fill(Shape::Polygon(post), Paint::Linear({x - 8, 0}, {x + 8, 0}, Lighten(kWood, 0.25f), kWood));
    }
}

// `p` is the middle of the lamp body, and the hook reaches 26 * s above it. The glow is blended
// over whatever is already painted, so a lantern belongs after the things it should light.
void Lantern(Canvas& c, Vec p, float s) {
    c.Fill(Shape::Circle(p, 90 * s), Paint::Radial(p, 90 * s, Hex(0xffc86b, 0.45f), Hex(0xffb050, 0)));
    c.Fill(Shape::Line(p - Vec{0, 26 * s}, p - Vec{0, 14 * s}, 3 * s), kInk);
    c.Fill(Shape::RoundRect(p.x - 11 * s, p.y - 15 * s, 22 * s, 30 * s, 6 * s), kInk);
    c.Fill(Shape::RoundRect(p.x - 8 * s, p.y - 12 * s, 16 * s, 24 * s, 4 * s), Hex(0xffe39a));
    c.Fill(Shape::Circle(p, 5 * s), kWhite);
}

void Crystals(Canvas& c, Vec p, float s, Color col, std::uint32_t seed) {
    c.Fill(Shape::Circle(p, 60 * s), Paint::Radial(p, 60 * s, WithAlpha(col, 0.35f), WithAlpha(col, 0)));
    for (int i = 0; i < 4; ++i) {
        // With y growing downwards, -kPi / 2 points up. The four shards lean by -0.675, -0.225,
        // 0.225 and 0.675 radians, plus a seeded jitter of at most 0.1 either way.
        const float a = -kPi / 2 + (float(i) - 1.5f) * 0.45f + (gg::art::Hash01(i, 3, seed) - 0.5f) * 0.2f;
        const float len = (22 + 22 * gg::art::Hash01(i, 4, seed)) * s, wd = 8 * s;
        // `n` is `d` turned by a quarter: for a shard pointing straight up, d is (0, -1) and n is
        // (1, 0). Shifting the roots along n spreads them to the same side as the lean, so the
        // cluster opens like a fan.
        const Vec d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        const Vec b = p + n * (float(i) - 1.5f) * 5 * s;
        // The points go around the shard: one foot, its shoulder, the tip, the other shoulder, the
        // other foot. `wd` is half the width, and the tip rises 1.4 * wd beyond the shoulders.
        const std::vector<Vec> pts = {b + n * wd, b + d * len + n * wd, b + d * (len + wd * 1.4f), b + d * len - n * wd, b - n * wd};
        c.Fill(Shape::Polyline(pts, 3 * s, true), InkFor(col));
        c.Fill(Shape::Polygon(pts), Paint::Linear(b, b + d * len, col, Lighten(col, 0.6f)));
        c.Fill(Shape::Line(b + d * (len * 0.2f), b + d * (len * 0.8f), 2.5f * s), WithAlpha(kWhite, 0.6f));
    }
}

// `inside` is used in canvas coordinates, not relative to the window, so a caller's gradient
// should span centre.y - r to centre.y + r, such as 120 to 280 for centre 200 and radius 80. The
// frame reaches 12 pixels beyond r.
void Window(Canvas& c, Vec centre, float r, Paint inside) {
    c.Fill(Shape::Circle(centre, r + 12), kInk);
    c.Fill(Shape::Circle(centre, r + 9), Hex(0x9a6238));
    c.Fill(Shape::Circle(centre, r), inside);
    c.Fill(Shape::Line(centre - Vec{r, 0}, centre + Vec{r, 0}, 6), Hex(0x9a6238));
    c.Fill(Shape::Line(centre - Vec{0, r}, centre + Vec{0, r}, 6), Hex(0x9a6238));
    c.Fill(Shape::Arc(centre, r - 10, kPi * 1.1f, kPi * 1.4f, 6), WithAlpha(kWhite, 0.5f));
}

void Planks(Canvas& c, float y0, float y1, float plankW, Color col, std::uint32_t seed) {
    // Goes on while a plank's left edge is on the canvas, so the last plank may run over the right
    // side but no gap is left there.
    for (int i = 0; float(i) * plankW < float(c.Width()); ++i) {
        const float x = float(i) * plankW;
        const Color pc = Mix(col, Darken(col, 0.3f), gg::art::Hash01(i, 0, seed) * 0.6f);
        c.Fill(Shape::Rect(x, y0, plankW, y1 - y0), Paint::Linear({x, 0}, {x + plankW, 0}, Lighten(pc, 0.08f), pc));
        c.Fill(Shape::Rect(x, y0, 3, y1 - y0), WithAlpha(Darken(col, 0.6f), 0.6f));
        // A list of one value, so each plank gets one knot. It keeps 40 pixels away from both
        // ends, which needs a plank at least 80 high: for 0 to 560 the knot lies between 40 and
        // 520.
        for (float ky : {y0 + 40.0f + gg::art::Hash01(i, 5, seed) * (y1 - y0 - 80)}) {
            c.Fill(Shape::Ellipse({x + plankW * 0.5f, ky}, 6, 4), WithAlpha(Darken(col, 0.5f), 0.5f));
        }
    }
}

// `y` is the top of the board, and the goods stand on it and grow upwards. Different seeds give
// shelves of the same size different contents.
void Shelf(Canvas& c, float x, float y, float w, std::uint32_t seed) {
    c.Fill(Shape::RoundRect(x - 3, y - 3, w + 6, 18, 5), kInk);
    c.Fill(Shape::RoundRect(x, y, w, 12, 4), Paint::Linear({0, y}, {0, y + 12}, Lighten(kWood, 0.2f), Darken(kWood, 0.2f)));
    static const std::uint32_t cols[] = {0xff6b8b, 0x7fd3ff, 0x9cf06a, 0xffd54a, 0xb88cff};
    float bx = x + 16;
    // Stopping 24 before the end leaves room for the widest item: a bottle reaches 25 to the right
    // of bx with its ink, so it ends at most about a pixel past the board and within the board's
    // own outline.
    for (int i = 0; bx < x + w - 24; ++i) {
        const float h = 26 + 22 * gg::art::Hash01(i, 7, seed);
        // The factor 4.99 instead of 5 keeps the index at 4 or below even for a hash of exactly 1.
        // It is tied to the five colours, so change both together.
        const Color col = Hex(cols[std::size_t(gg::art::Hash01(i, 8, seed) * 4.99f)]);
        if (i % 3 == 2) {  // a book
            c.Fill(Shape::RoundRect(bx - 2, y - h - 2, 18, h + 2, 3), kInk);
            c.Fill(Shape::RoundRect(bx, y - h, 14, h, 2), Darken(col, 0.2f));
            // An outlined book is 18 wide and an outlined bottle 30, so the steps of 22 and 34
            // both leave a gap of 4.
            bx += 22;
        } else {  // a potion bottle
            // The ink of belly and neck is laid down before either colour. Otherwise the neck's
            // outline would cut across the coloured belly.
            c.Fill(Shape::Circle({bx + 10, y - 14}, 15), kInk);
            c.Fill(Shape::RoundRect(bx + 4, y - h - 4, 12, 20, 3), kInk);
            c.Fill(Shape::Circle({bx + 10, y - 14}, 12), Paint::Linear({0, y - 26}, {0, y}, Lighten(col, 0.3f), col));
            c.Fill(Shape::RoundRect(bx + 6.5f, y - h - 1.5f, 7, 16, 2), Hex(0xe8f6ff));
            c.Fill(Shape::Circle({bx + 5, y - 19}, 3.5f), WithAlpha(kWhite, 0.7f));
            bx += 34;
        }
    }
}

gg::Sprite MakeCastle(const std::string& name) {
    const float P = kPixelsPerUnit;
    gg::Image img(int(kCastleImageW * P), int(kCastleImageH * P));
    Canvas c(img);
    // The foot is placed 4 pixels above the lower edge, leaving room for ink and shadow. The pivot
    // below uses the same 4 pixels, so the sprite's origin lies on the castle's ground line; the
    // two must change together.
    DrawCastle(c, {float(c.Width()) * 0.5f, float(c.Height()) - 4}, 1);
    return Make(name, std::move(img), P, 0.5f, 4.0f / float(kCastleImageH * P));
}

gg::Sprite MakeGate(const std::string& name) {
    // The foot lies at y 344 of 352, which is where the pivot of 8 / 352 comes from. Changing the
    // height or the foot means changing the pivot as well.
    gg::Image img(240, 352);
    Canvas c(img);
    const Vec base{120, 344};
    GroundShadow(c, base, 110, 12, 0.35f);
    // The stone arch.
    const Shape arch = Shape::RoundRect(14, 40, 212, 304, 106);
    // Cover with a second argument gives the shape grown by that many pixels. Filling it with ink
    // first leaves a rim of that width once the real shape is painted on top.
    c.Fill(c.Cover(arch, 4), kInk);
    c.Fill(arch, Paint::Linear({0, 40}, {0, 344}, Hex(0x6e6487), Hex(0x453c5a)));
    // Nine stones follow the upper half circle in steps of 22.5 degrees. The radius of 93 lies
    // midway between the hole's 80 and the arch's 106, which share the centre (120, 146). The end
    // stones land at x 27 and 213, right above the side blocks.
    for (int i = 0; i < 9; ++i) {
        const float a = kPi + float(i) * kPi / 8;
        const Vec p = Vec{120, 146} + Vec{std::cos(a) * 93, std::sin(a) * 93};
        c.Fill(Shape::Circle(p, 14), kInk);
        c.Fill(Shape::Circle(p, 11.5f), Mix(Hex(0x8a7fa6), Hex(0x6e6487), float(i % 2)));
    }
    // The arch is a rounded rectangle, so its lower corners curve inwards too. These blocks fill
    // out the sides down to y 342 and make them read as straight pillars.
    for (float y : {186.0f, 232.0f, 278.0f, 322.0f}) {
        for (float x : {27.0f, 213.0f}) {
            c.Fill(Shape::RoundRect(x - 14, y - 20, 28, 40, 8), kInk);
            c.Fill(Shape::RoundRect(x - 11.5f, y - 17.5f, 23, 35, 6), Hex(0x7d7299));
        }
    }
    // The vortex.
    const Shape hole = Shape::RoundRect(40, 66, 160, 278, 80);
    c.Fill(hole, Paint::Radial({120, 200}, 150, {{0, Hex(0x12061f)}, {0.5f, Hex(0x3b1460)}, {1, Hex(0x8a3dc9)}}));
    // Kept as a stencil for the spiral arms. Each arm intersects its own mask with it, so this one
    // stays whole for the next arm.
    Mask inside = c.Cover(hole);
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<Vec> sp;
        for (int i = 0; i <= 40; ++i) {
            const float t = float(i) / 40;
            // The arms start 120 degrees apart and turn by 5 radians while the radius grows from 8
            // to 98 across and 128 down. That is wider than the hole's half width of 80, so
            // without the stencil they would run over the stones.
            const float a = float(arm) * 2 * kPi / 3 + t * 5.0f;
            sp.push_back(Vec{120, 205} + Vec{std::cos(a) * (8 + t * 90), std::sin(a) * (8 + t * 120)});
        }
        Mask m = c.Cover(Shape::Polyline(sp, 8));
        m.Intersect(inside);
        c.Fill(m, Hex(0xc77dff), 0.45f);
    }
    c.Fill(Shape::Circle({120, 205}, 22), Paint::Radial({120, 205}, 22, Hex(0xffffff, 0.5f), Hex(0xc77dff, 0)));
    for (int i = 0; i < 5; ++i) {
        // Uses the same centre and radius as the arch stones, from 1.15 to 1.85 times pi, so the
        // sparkles sit on the stone ring and not in the opening.
        const Vec p = Vec{120, 146} + Vec{std::cos(kPi * (1.15f + float(i) * 0.175f)) * 93, std::sin(kPi * (1.15f + float(i) * 0.175f)) * 93};
        Sparkle(c, p, 7, Hex(0xf2c4ff));
    }
    // Two glowing eyes in the dark make it a little spooky but still friendly.
    for (float x : {100.0f, 140.0f}) c.Fill(Shape::Ellipse({x, 230}, 6, 9), Hex(0xffe066, 0.85f));
    return Make(name, std::move(img), kPixelsPerUnit, 0.5f, 8.0f / 352.0f);
}

gg::Sprite MakeTitle(const std::string& name) {
    gg::Image img(kBgW, kBgH);
    Canvas c(img);
    Sky(c, Hex(0x6fc0ff), Hex(0xffe9c4), 520);
    c.Fill(Shape::Circle({1040, 140}, 220), Paint::Radial({1040, 140}, 220, Hex(0xfff6c8, 0.9f), Hex(0xfff6c8, 0)));
    c.Fill(Shape::Circle({1040, 140}, 58), Hex(0xfff3b8));
    Cloud(c, {180, 120}, 1.3f);
    Cloud(c, {620, 70}, 0.9f, 0.9f);
    Cloud(c, {900, 250}, 1.1f, 0.85f);
    // Each depth just reaches the lowest point the next ridge can have: this band ends at 430 +
    // 140 = 570, and the next ridge goes no lower than 520 + 50 = 570. A smaller depth could open
    // a gap between the hills.
    Hills(c, 430, 60, 0.006f, 1.0f, Hex(0xa9dd9a), Hex(0x8ccf86), 140);
    Hills(c, 520, 50, 0.009f, 2.4f, Hex(0x8fd46b), Hex(0x6dbf52), 130);
    DrawTree(c, {1180, 540}, 0.9f, 4, Hex(0x5fb043));
    DrawTree(c, {1080, 560}, 0.7f, 5, Hex(0x6cc04a));
    DrawCastle(c, {300, 600}, 0.62f);
    // The front band is painted after the trees and the castle, so it hides whatever of them lies
    // below its ridge. It has no depth limit because nothing after it covers the bottom of the
    // picture.
    Hills(c, 610, 22, 0.004f, 0.5f, Hex(0x86d45a), Hex(0x58a83e));
    GrassTufts(c, 620, 710, 60, 11, Hex(0x4f9a37, 0.8f));
    for (int i = 0; i < 24; ++i) {
        static const std::uint32_t petals[] = {0xffffff, 0xff9ec4, 0xffe066, 0xb8a4ff};
        Flower(c, {gg::art::Hash01(i, 1, 9) * 1280, 630 + gg::art::Hash01(i, 2, 9) * 80}, 1.1f, Hex(petals[i % 4]));
    }
    const SlimeLook looks[] = {{0, 4, 1, 1, 2, false}, {1, 4, 1.06f, 0.94f, 0, false}, {2, 4, 0.96f, 1.05f, 0, false},
                               {3, 0, 1, 1, 2, false}, {4, 4, 1, 1, 0, false}};
    // Read with the same index as `looks`, and the loop count is written out as 5. Adding a slime
    // means extending both arrays and the count.
    const Vec spots[] = {{620, 660}, {760, 690}, {900, 650}, {1040, 690}, {520, 700}};
    for (int i = 0; i < 5; ++i) DrawSlime(c, spots[i], 0.62f + 0.06f * float(i % 2), looks[i]);
    return Make(name, std::move(img), kBackgroundPixelsPerUnit);
}

void ViewHome(Canvas& c) {
    Sky(c, Hex(0x79c7ff), Hex(0xdff4ff), 430);
    c.Fill(Shape::Circle({160, 110}, 180), Paint::Radial({160, 110}, 180, Hex(0xfff8d0, 0.8f), Hex(0xfff8d0, 0)));
    c.Fill(Shape::Circle({160, 110}, 48), Hex(0xfff4c0));
    Cloud(c, {420, 110}, 1.1f);
    Cloud(c, {900, 80}, 1.4f);
    Cloud(c, {1180, 200}, 0.8f, 0.9f);
    Hills(c, 380, 50, 0.005f, 0.3f, Hex(0xb4e0a8), Hex(0x9ad392), 110);
    // Both hill bands end at y 490, and the meadow painted from 470 downwards hides those cut
    // edges.
    Hills(c, 450, 40, 0.008f, 2.0f, Hex(0x93d571), Hex(0x7ac85c), 40);
    DrawTree(c, {90, 470}, 1.0f, 1, Hex(0x5fb043));
    DrawTree(c, {230, 460}, 0.75f, 2, Hex(0x6cc04a));
    DrawTree(c, {1150, 470}, 1.1f, 3, Hex(0x5fb043));
    c.Fill(Shape::Rect(0, 470, 1280, 250), Paint::Linear({0, 470}, {0, 720}, Hex(0x8fdb5e), Hex(0x5fae43)));
    c.Fill(Shape::Rect(0, 468, 1280, 4), Hex(0xb8ec8c));
    // Starts and ends 10 pixels outside the picture so that the rounded rail ends are not seen.
    Fence(c, 500, -10, 1290);
    // A worn path and a little pond keep the middle open for wandering slimes.
    c.Fill(Shape::Ellipse({640, 640}, 460, 60), Hex(0xd9c08a, 0.45f));
    // The pond's shape grown by 4 pixels gives it a green bank; the water is painted over all but
    // that rim.
    c.Fill(c.Cover(Shape::Ellipse({1040, 600}, 130, 34), 4), Hex(0x4f9a37));
    c.Fill(Shape::Ellipse({1040, 600}, 130, 34), Paint::Linear({0, 566}, {0, 634}, Hex(0x8fdcff), Hex(0x4fb0e8)));
    c.Fill(Shape::Ellipse({1000, 590}, 40, 6), WithAlpha(kWhite, 0.6f));
    GrassTufts(c, 520, 715, 90, 3, Hex(0x4f9a37, 0.75f));
    for (int i = 0; i < 40; ++i) {
        static const std::uint32_t petals[] = {0xffffff, 0xff9ec4, 0xffe066, 0xb8a4ff};
        Flower(c, {gg::art::Hash01(i, 1, 5) * 1280, 530 + gg::art::Hash01(i, 2, 5) * 180}, 1.0f, Hex(petals[i % 4]));
    }
}

void ViewMine(Canvas& c) {
    // Everything after this is blended over the rock gradient, so the blotches come next and the
    // objects last.
    c.Clear(Paint::Linear({0, 0}, {0, 720}, Hex(0x3a2d44), Hex(0x5a4550)));
    // Rock texture: large soft blotches.
    for (int i = 0; i < 26; ++i) {
        const Vec p{gg::art::Hash01(i, 1, 21) * 1280, gg::art::Hash01(i, 2, 21) * 560};
        const float r = 50 + 90 * gg::art::Hash01(i, 3, 21);
        c.Fill(Shape::Ellipse(p, r, r * 0.7f), Mix(Hex(0x4d3d59), Hex(0x2e2438), gg::art::Hash01(i, 4, 21)), 0.5f);
    }
    // The cave mouth at the back, lit warmly.
    c.Fill(Shape::Ellipse({640, 430}, 300, 220), Paint::Radial({640, 430}, 300, Hex(0x1b1322), Hex(0x2a2033)));
    // The same ellipse again, now with a warm light centred 40 pixels lower, so the glow sits near
    // the foot of the opening and fades out towards the dark edge.
    c.Fill(Shape::Ellipse({640, 430}, 300, 220), Paint::Radial({640, 470}, 260, Hex(0xffb860, 0.28f), Hex(0xffb860, 0)));
    // Stalactites.
    for (int i = 0; i < 14; ++i) {
        const float x = float(i) * 96 + 20 * gg::art::Hash01(i, 5, 2), len = 50 + 70 * gg::art::Hash01(i, 6, 2);
        // The upper edge lies 4 pixels above the picture, which keeps its ink line out of sight.
        // The lower end is a blunt tip 8 pixels wide.
        const std::vector<Vec> s = {{x - 30, -4}, {x + 30, -4}, {x + 4, len}, {x - 4, len}};
        c.Fill(Shape::Polyline(s, 4, true), Hex(0x241a2c));
        c.Fill(Shape::Polygon(s), Paint::Linear({0, 0}, {0, len}, Hex(0x6a5878), Hex(0x4a3c58)));
    }
    // Floor.
    Hills(c, 560, 14, 0.01f, 1.0f, Hex(0x8a6a58), Hex(0x5e4638));
    // Support beams.
    for (float x : {150.0f, 1130.0f}) {
        // Each frame has its posts 90 pixels to either side of x. The crossbeam is painted after
        // them and covers their upper ends at y 200.
        for (float dx : {-90.0f, 90.0f}) {
            c.Fill(Shape::Rect(x + dx - 16, 200, 32, 380), InkFor(kWood));
            c.Fill(Shape::Rect(x + dx - 12, 200, 24, 376), Paint::Linear({x + dx - 12, 0}, {x + dx + 12, 0}, Lighten(kWood, 0.2f), Darken(kWood, 0.2f)));
        }
        c.Fill(Shape::Rect(x - 124, 182, 248, 36), InkFor(kWood));
        c.Fill(Shape::Rect(x - 120, 186, 240, 28), Paint::Linear({0, 186}, {0, 214}, Lighten(kWood, 0.25f), Darken(kWood, 0.15f)));
        // At scale 1.2 the hook ends 31.2 above the centre, at about y 219, just under the
        // crossbeam's lower edge at 218. Moving the beam or scaling the lantern breaks that
        // contact.
        Lantern(c, {x, 250}, 1.2f);
    }
    Crystals(c, {330, 300}, 1.2f, Hex(0x6fe0ff), 1);
    Crystals(c, {980, 380}, 1.0f, Hex(0xff7bd5), 2);
    Crystals(c, {560, 140}, 0.8f, Hex(0xffd54a), 3);
    Crystals(c, {60, 520}, 0.9f, Hex(0x9cf06a), 4);
    Crystals(c, {1230, 520}, 1.0f, Hex(0x6fe0ff), 5);
    // Rails in perspective-free side view: two rails and sleepers along the floor.
    for (float x = 0; x < 1280; x += 56) {
        c.Fill(Shape::RoundRect(x, 640, 40, 22, 4), InkFor(kWood));
        c.Fill(Shape::RoundRect(x + 2, 642, 36, 18, 3), Darken(kWood, 0.15f));
    }
    for (float y : {636.0f, 654.0f}) {
        c.Fill(Shape::Rect(0, y - 5, 1280, 10), Hex(0x2a2030));
        c.Fill(Shape::Rect(0, y - 3, 1280, 5), Hex(0xb9bccb));
        c.Fill(Shape::Rect(0, y - 3, 1280, 1.5f), kWhite, 0.6f);
    }
    for (int i = 0; i < 18; ++i) {
        // The stones stay between y 580 and 620, above the sleepers that start at 640, so none
        // ends up on the track.
        const Vec p{gg::art::Hash01(i, 1, 31) * 1280, 580 + gg::art::Hash01(i, 2, 31) * 40};
        c.Fill(Shape::Ellipse(p, 12, 7), Hex(0x3f2f37));
        c.Fill(Shape::Ellipse(p - Vec{2, 2}, 9, 5), Hex(0x9b7f70));
    }
    c.Fill(Shape::Rect(0, 672, 1280, 48), Paint::Linear({0, 672}, {0, 720}, Hex(0x5e4638), Hex(0x3e2d2a)));
}

void ViewBattle(Canvas& c) {
    Sky(c, Hex(0x6dbbff), Hex(0xfbe3c0), 560);
    Cloud(c, {260, 120}, 1.2f, 0.95f);
    Cloud(c, {700, 180}, 0.9f, 0.85f);
    // Mountains far away.
    std::vector<Vec> mts = {{-10, 540}};
    // Odd points are peaks between y 330 and 360, even ones are dips between 420 and 450. Eleven
    // points 130 apart reach x 1300, past the right edge.
    for (int i = 0; i <= 10; ++i) mts.push_back({float(i) * 130, (i % 2 ? 330.0f : 420.0f) + 30 * gg::art::Hash01(i, 1, 7)});
    mts.push_back({1290, 540});
    c.Fill(Shape::Polygon(mts), Paint::Linear({0, 320}, {0, 540}, Hex(0xb8b4e0), Hex(0xd6d6ee)));
    Hills(c, 520, 40, 0.006f, 0.8f, Hex(0xa3d98a), Hex(0x8ccf86), 100);
    // The enemies' side darkens towards the right.
    c.Fill(Shape::Rect(640, 0, 640, 720), Paint::Linear({700, 0}, {1280, 0}, Hex(0x3a1c52, 0), Hex(0x3a1c52, 0.5f)));
    // The dead trees are painted after the purple tint, so they keep their own colour. Their feet
    // at y 600 meet the ground strip that follows.
    for (float x : {980.0f, 1180.0f}) {
        const Color dead = Hex(0x4a3550);
        c.Fill(Shape::Line({x, 600}, {x + 6, 470}, 18), dead);
        c.Fill(Shape::Line({x + 4, 520}, {x + 44, 480}, 9), dead);
        c.Fill(Shape::Line({x + 4, 500}, {x - 36, 460}, 8), dead);
        c.Fill(Shape::Line({x + 30, 492}, {x + 46, 452}, 6), dead);
    }
    DrawTree(c, {120, 600}, 0.8f, 7, Hex(0x5fb043));
    // Ground strip: grass lip, then earth with pebbles.
    c.Fill(Shape::Rect(0, 600, 1280, 120), Paint::Linear({0, 600}, {0, 720}, Hex(0xa07650), Hex(0x6e4c36)));
    std::vector<Vec> lip;
    // Points every 16 pixels give the grass a wavy lower edge between y 606 and 618. The two
    // points added afterwards close the shape along the top, 10 pixels beyond each side.
    for (int i = 0; i <= 80; ++i) lip.push_back({float(i) * 16, 612 + 6 * std::sin(float(i) * 1.7f)});
    lip.push_back({1290, 590});
    lip.push_back({-10, 590});
    c.Fill(Shape::Polygon(lip), Paint::Linear({0, 590}, {0, 618}, Hex(0x8fdb5e), Hex(0x5fae43)));
    c.Fill(Shape::Rect(0, 588, 1280, 4), Hex(0xb8ec8c));
    // The ground was painted over the first tint, so the darkening is repeated here, a little
    // weaker. Both gradients are fully transparent at x 700, which avoids a visible vertical edge.
    c.Fill(Shape::Rect(700, 588, 580, 132), Paint::Linear({700, 0}, {1280, 0}, Hex(0x3a1c52, 0), Hex(0x3a1c52, 0.35f)));
    for (int i = 0; i < 40; ++i) {
        // Pebbles start at y 632, and even the largest reaches only 6 higher, so they stay below
        // the grass edge at 618.
        const Vec p{gg::art::Hash01(i, 1, 17) * 1280, 632 + gg::art::Hash01(i, 2, 17) * 80};
        const float r = 4 + 6 * gg::art::Hash01(i, 3, 17);
        c.Fill(Shape::Ellipse(p, r, r * 0.6f), Hex(0x5a3e2c));
        c.Fill(Shape::Ellipse(p - Vec{1, 1.5f}, r * 0.7f, r * 0.35f), Hex(0xc09a74));
    }
    GrassTufts(c, 592, 606, 70, 23, Hex(0x4f9a37, 0.9f));
}

void ViewCreator(Canvas& c) {
    // The wall gradient ends at 560, where the floor tiles begin.
    c.Clear(Paint::Linear({0, 0}, {0, 560}, Hex(0x6f66a0), Hex(0x958cc4)));
    // Wallpaper diamonds.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 22; ++x)
            c.Fill(Shape::Polygon(gg::art::StarPoints({float(x) * 64 + float(y % 2) * 32, float(y) * 48}, 8, 8, 4)), WithAlpha(kWhite, 0.08f));
    // Soft spotlight where the machine stands.
    c.Fill(Shape::Ellipse({640, 360}, 420, 320), Paint::Radial({640, 360}, 420, Hex(0xfff0c8, 0.45f), Hex(0xfff0c8, 0)));
    // Wainscot.
    c.Fill(Shape::Rect(0, 430, 1280, 130), Paint::Linear({0, 430}, {0, 560}, Hex(0x8a5a36), Hex(0x6e4428)));
    c.Fill(Shape::Rect(0, 424, 1280, 12), Hex(0xc98a4b));
    for (float x = 40; x < 1280; x += 160) c.Fill(Shape::RoundRect(x, 450, 120, 90, 10), Hex(0x7a4c2e));
    // Floor tiles.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 17; ++col) {
            // Odd rows shift left by half a tile. That is why there are 17 columns: 16 tiles cover
            // 1280 pixels unshifted, but would leave the last 40 pixels of a shifted row bare.
            const float x = float(col) * 80 - float(row % 2) * 40, y = 560 + float(row) * 40;
            c.Fill(Shape::Rect(x, y, 80, 40), (row + col) % 2 ? Hex(0x5a4a6e) : Hex(0x6a5a80));
        }
    c.Fill(Shape::Rect(0, 556, 1280, 8), Hex(0x3e3050));
    Window(c, {180, 200}, 80, Paint::Linear({0, 120}, {0, 280}, Hex(0x2c2f6e), Hex(0x6a5aa8)));
    // Stars fall within 50 pixels of the window's centre in each direction, at most about 71 away
    // diagonally, so their centres stay on the glass of radius 80. They have to follow the window
    // call, which would paint over them.
    for (int i = 0; i < 6; ++i) Sparkle(c, {130 + gg::art::Hash01(i, 1, 3) * 100, 150 + gg::art::Hash01(i, 2, 3) * 100}, 5, Hex(0xfff3b0));
    Shelf(c, 950, 210, 260, 41);
    Shelf(c, 950, 340, 260, 42);
    // Pipes along the top.
    for (float y : {40.0f, 64.0f}) {
        c.Fill(Shape::Rect(0, y - 9, 1280, 18), kInk);
        c.Fill(Shape::Rect(0, y - 6, 1280, 12), Paint::Linear({0, y - 6}, {0, y + 6}, Hex(0xe6c27a), Hex(0xa07a3a)));
    }
    // Each clamp spans y 22 to 82 and so wraps both pipes, whose ink reaches from 31 to 73. It
    // must be painted after them.
    for (float x = 100; x < 1280; x += 260) {
        c.Fill(Shape::RoundRect(x - 10, 22, 20, 60, 5), kInk);
        c.Fill(Shape::RoundRect(x - 7, 25, 14, 54, 4), Hex(0xd9b068));
    }
}

void ViewWorkshop(Canvas& c) {
    c.Clear(Hex(0xa8703f));
    Planks(c, 0, 560, 80, Hex(0xb07a45), 51);
    // Warms the middle of the wall and darkens its edges. It is a translucent layer, so it has to
    // follow the planks and come before the things that should not be shaded.
    c.Fill(Shape::Rect(0, 0, 1280, 560), Paint::Radial({640, 260}, 760, Hex(0xfff0c8, 0.25f), Hex(0x3a2010, 0.35f)));
    // Floor boards.
    c.Fill(Shape::Rect(0, 560, 1280, 160), Paint::Linear({0, 560}, {0, 720}, Hex(0x8a5a36), Hex(0x5e3c24)));
    for (float y : {600.0f, 648.0f, 700.0f}) c.Fill(Shape::Rect(0, y, 1280, 3), WithAlpha(Hex(0x3a2010), 0.5f));
    // This strip covers the joint between wall and floor at y 560.
    c.Fill(Shape::Rect(0, 552, 1280, 12), Hex(0x6e4428));
    Window(c, {1080, 190}, 90, Paint::Linear({0, 100}, {0, 280}, Hex(0x8fd3ff), Hex(0xe0f6ff)));
    // A pegboard with tools.
    c.Fill(Shape::RoundRect(120, 120, 420, 250, 14), kInk);
    c.Fill(Shape::RoundRect(126, 126, 408, 238, 10), Hex(0xd9b48a));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) c.Fill(Shape::Circle({150 + float(x) * 33, 150 + float(y) * 38}, 3), Hex(0x9a7650));
    // Hammer, saw, wrench, scissors shapes in flat silhouettes with a touch of shading.
    const Color metal = Hex(0xc7ccd6);
    c.Fill(Shape::Line({190, 180}, {190, 320}, 16), kInk);
    c.Fill(Shape::Line({190, 180}, {190, 320}, 9), Hex(0xc98a4b));
    // The head is painted after the handle so that it hides the handle's upper end; the saw's red
    // grip below covers the top of its blade in the same way.
    c.Styled(Shape::RoundRect(160, 160, 60, 30, 8), Look(metal, 3));
    std::vector<Vec> saw = {{260, 180}, {330, 180}, {330, 310}, {300, 330}, {260, 310}};
    c.Styled(Shape::Polygon(saw), Look(metal, 3));
    c.Styled(Shape::RoundRect(275, 150, 40, 40, 10), Look(Hex(0xf0524d), 3));
    c.Fill(Shape::Line({400, 170}, {400, 320}, 18), kInk);
    c.Fill(Shape::Line({400, 170}, {400, 320}, 10), metal);
    c.Fill(Shape::Arc({400, 170}, 16, kPi * 0.2f, kPi * 1.8f, 10), metal);
    c.Fill(Shape::Circle({480, 240}, 36), kInk);
    c.Fill(Shape::Circle({480, 240}, 31), Hex(0xffd54a));
    // Not a real hole: the disc has the pegboard's own colour, so a new board colour must be
    // copied here.
    c.Fill(Shape::Circle({480, 240}, 10), Hex(0xd9b48a));
    // Workbench and crates.
    c.Fill(Shape::RoundRect(90, 430, 560, 34, 8), kInk);
    c.Fill(Shape::RoundRect(94, 434, 552, 26, 6), Paint::Linear({0, 434}, {0, 460}, Hex(0xd49a5c), Hex(0xa06a3a)));
    for (float x : {120.0f, 590.0f}) {
        c.Fill(Shape::Rect(x - 4, 460, 40, 110), kInk);
        c.Fill(Shape::Rect(x, 460, 32, 106), Hex(0x8a5a36));
    }
    // The first two crates stand on the floor line, as 470 + 90 and 490 + 70 both give 560. The
    // third rests on the first, ending at 400 + 70 = 470, and is painted last.
    for (auto [x, y, s] : {std::tuple{860.f, 470.f, 90.f}, std::tuple{960.f, 490.f, 70.f}, std::tuple{900.f, 400.f, 70.f}}) {
        c.Fill(Shape::RoundRect(x - 4, y - 4, s + 8, s + 8, 6), kInk);
        c.Fill(Shape::RoundRect(x, y, s, s, 4), Hex(0xc98a4b));
        c.Fill(Shape::Line({x + 6, y + 6}, {x + s - 6, y + s - 6}, 8), Hex(0x9a6238));
        c.Stroke(Shape::RoundRect(x + 7, y + 7, s - 14, s - 14, 3), 4, Hex(0x9a6238));
    }
    Lantern(c, {640, 90}, 1.4f);
}

gg::Sprite MakeView(const std::string& name) {
    gg::Image img(kBgW, kBgH);
    Canvas c(img);
    // Only the last character of the name picks the scene, so "view/2" gives the battle. The name
    // must not be empty, anything but 0 to 3 falls to the workshop, and an index of 10 would paint
    // the home view again.
    switch (name.back() - '0') {
        case 0: ViewHome(c); break;
        case 1: ViewMine(c); break;
        case 2: ViewBattle(c); break;
        case 3: ViewCreator(c); break;
        default: ViewWorkshop(c); break;
    }
    return Make(name, std::move(img), kBackgroundPixelsPerUnit);
}

}  // namespace

void DrawCastle(Canvas& c, Vec base, float k) {
    // `u` is pixels per castle unit at scale k. The drawing below is given in castle units, and X
    // and Y turn them into canvas pixels.
    const float u = kPixelsPerUnit * k;
    const float ow = std::max(2.0f, 4 * k);
    auto X = [&](float ux) { return base.x + ux * u; };
    // Castle heights grow upwards while canvas rows grow downwards. The upper left corner of a
    // rectangle therefore uses the larger height, as in Y(y1) for a wall from y0 to y1.
    auto Y = [&](float uy) { return base.y - uy * u; };
    GroundShadow(c, {base.x, base.y}, 2.6f * u, 0.12f * u, 0.3f);

    // Paints one wall centred on the castle's axis: ink, plain stone that later shows through as
    // mortar, bricks row by row from the bottom, and a shade over all of it.
    auto wall = [&](float uw, float y0, float y1, std::uint32_t seed, int rows) {
        const Shape s = Shape::Rect(X(-uw / 2), Y(y1), uw * u, (y1 - y0) * u);
        c.Fill(c.Cover(s, ow), kInk);
        c.Fill(s, Paint::Linear({X(-uw / 2), 0}, {X(uw / 2), 0}, Lighten(kStone, 0.15f), Darken(kStone, 0.15f)));
        const float bh = (y1 - y0) / float(rows), bw = 0.44f;
        for (int r = 0; r < rows; ++r) {
            const float off = (r % 2) ? bw * 0.5f : 0.0f;
            // Starting at -1 gives shifted rows their half brick on the left: it runs from 0.22
            // outside the wall to 0.22 inside and is clipped at the edge. In unshifted rows the
            // same index has no width left and is skipped.
            for (int i = -1; float(i) * bw < uw; ++i) {
                float bx0 = -uw / 2 + float(i) * bw + off, bx1 = bx0 + bw;
                bx0 = std::max(bx0, -uw / 2);
                bx1 = std::min(bx1, uw / 2);
                // Slivers at the wall's ends are dropped. The limit of 0.05 is above the 0.044
                // that the two mortar gaps take off, so a brick that is painted keeps a positive
                // width.
                if (bx1 - bx0 < 0.05f) continue;
                const float t = gg::art::Hash01(i, r, seed);
                const float gap = 0.022f;
                const Shape b = Shape::RoundRect(X(bx0 + gap), Y(y0 + float(r + 1) * bh - gap), (bx1 - bx0 - 2 * gap) * u,
                                                 (bh - 2 * gap) * u, 0.05f * u);
                c.Fill(b, Mix(Lighten(kStone, 0.2f), Darken(kStone, 0.05f), t));
                c.Fill(Shape::Rect(X(bx0 + gap * 2), Y(y0 + float(r + 1) * bh - gap * 2), (bx1 - bx0 - 4 * gap) * u, 0.025f * u),
                       WithAlpha(kWhite, 0.35f));
            }
        }
        // Soft shade at the right side and the bottom, light from the top-left.
        c.Fill(s, Paint::Linear({X(-uw / 2), Y(y1)}, {X(uw / 2), Y(y0)}, Hex(0xffffff, 0.12f), Hex(0x3a2860, 0.22f)));
    };
    // `ux` is the window's centre and `uy` its lower edge. The corner radius is half the width,
    // which rounds both ends fully.
    auto window = [&](float ux, float uy, float w, float h) {
        const Shape fr = Shape::RoundRect(X(ux - w / 2), Y(uy + h), w * u, h * u, w * u * 0.5f);
        c.Fill(c.Cover(fr, ow), kInk);
        c.Fill(fr, Paint::Linear({0, Y(uy + h)}, {0, Y(uy)}, Hex(0xffe48a), Hex(0xffa84a)));
        c.Fill(Shape::Rect(X(ux - w / 2), Y(uy + h * 0.42f), w * u, 0.03f * u), kInk);
        c.Fill(Shape::Rect(X(ux - 0.015f), Y(uy + h), 0.03f * u, h * u), kInk);
    };

    // Base with the gate.
    wall(4.9f, 0, kBaseHeight, 91, 2);
    // Taller than the base so that its round bottom falls below the picture: an arch.
    const Shape gate = Shape::RoundRect(X(-0.6f), Y(0.82f), 1.2f * u, 1.6f * u, 0.6f * u);
    // Three nested fills, widest first: a stone surround, an ink line, then the door itself. In
    // any other order the wider one would cover the narrower.
    c.Fill(c.Cover(gate, ow * 2.2f), Hex(0x7d7299));
    c.Fill(c.Cover(gate, ow), kInk);
    c.Fill(gate, Paint::Linear({X(-0.6f), 0}, {X(0.6f), 0}, Hex(0xc98a4b), Hex(0x8a5530)));
    for (float gx : {-0.3f, 0.0f, 0.3f}) c.Fill(Shape::Rect(X(gx) - 0.012f * u, Y(0.8f), 0.024f * u, 0.8f * u), Hex(0x6e4428));
    for (float gy : {0.22f, 0.52f}) {
        c.Fill(Shape::Rect(X(-0.6f), Y(gy) - 0.04f * u, 1.2f * u, 0.08f * u), Hex(0x4a4058));
        for (float gx : {-0.45f, -0.15f, 0.15f, 0.45f}) c.Fill(Shape::Circle({X(gx), Y(gy)}, 0.025f * u), Hex(0xb9bccb));
    }
    c.Fill(Shape::Circle({X(0.18f), Y(0.38f)}, 0.05f * u), Hex(0xffd54a));

    for (int t = 0; t < 5; ++t) {
        const float w = TierWidth(t), y0 = TierBottom(t), y1 = y0 + kTierHeight;
        wall(w, y0, y1, std::uint32_t(100 + t), 3);
        // Windows sit at fifths of the width, while the standing places sit at the middle of each
        // fifth. On tier 0 the windows are at -1.41, -0.47, 0.47 and 1.41 and the places at -1.88,
        // -0.94, 0, 0.94 and 1.88, so a slime stands between windows.
        for (int j = 0; j < 4; ++j) window(-w / 2 + w * (float(j) + 1) / 5, y0 + 0.3f, 0.2f, 0.32f);
    }
    // Battlements on the top tier.
    const float topY = TierBottom(5), topW = TierWidth(4);
    for (int i = 0; i < 7; ++i) {
        // Spreads seven blocks of width 0.34 so that the first and last both end 0.06 inside the
        // wall. At a width of 3.9 the step is about 0.573, and the fourth block is centred on the
        // axis, where the flagpole rises from it.
        const float mx = -topW / 2 + 0.06f + float(i) * (topW - 0.12f - 0.34f) / 6;
        // The block is 0.3 high but only 0.26 stands above the roof line; the rest overlaps the
        // wall, so no gap shows.
        const Shape m = Shape::RoundRect(X(mx), Y(topY + 0.26f), 0.34f * u, 0.3f * u, 0.05f * u);
        c.Fill(c.Cover(m, ow), kInk);
        c.Fill(m, Paint::Linear({X(mx), 0}, {X(mx + 0.34f), 0}, Lighten(kStone, 0.25f), Darken(kStone, 0.1f)));
    }
    // A flag in the middle with a slime on it.
    c.Fill(Shape::Line({X(0), Y(topY + 0.2f)}, {X(0), Y(topY + 0.55f + 0.2f)}, std::max(2.0f, 0.05f * u) + ow), kInk);
    c.Fill(Shape::Line({X(0), Y(topY + 0.2f)}, {X(0), Y(topY + 0.55f + 0.2f)}, std::max(1.5f, 0.05f * u)), Hex(0x8a5530));
    std::vector<Vec> flag = {{X(0.02f), Y(topY + 0.75f)}, {X(0.55f), Y(topY + 0.66f)}, {X(0.02f), Y(topY + 0.48f)}};
    c.Styled(Shape::Polygon(flag), Look(Hex(0x7ed957), ow));
    // Ledges: the wooden walkways the slimes stand on.
    for (int t = 0; t < 5; ++t) {
        // Ledges get their own loop after all the walls, because the next wall's ink and shade
        // would otherwise cover them. Their top is exactly TierBottom, the height reported for the
        // standing places, and they stick out 0.12 on each side.
        const float w = TierWidth(t) + 0.24f, y = TierBottom(t);
        const Shape ledge = Shape::RoundRect(X(-w / 2), Y(y), w * u, 0.13f * u, 0.05f * u);
        c.Fill(c.Cover(ledge, ow), kInk);
        c.Fill(ledge, Paint::Linear({0, Y(y)}, {0, Y(y - 0.13f)}, Lighten(kWood, 0.3f), Darken(kWood, 0.15f)));
        c.Fill(Shape::Rect(X(-w / 2 + 0.05f), Y(y) + 0.02f * u, (w - 0.1f) * u, 0.025f * u), WithAlpha(kWhite, 0.35f));
        for (int j = 0; j <= 5; ++j) {
            // Stone corbels under the walkway.
            const float bx = -w / 2 + 0.12f + (w - 0.24f) * float(j) / 5;
            const Shape corbel = Shape::RoundRect(X(bx - 0.05f), Y(y - 0.13f), 0.1f * u, 0.1f * u, 0.03f * u);
            c.Fill(c.Cover(corbel, ow * 0.6f), kInk);
            c.Fill(corbel, Darken(kStone, 0.2f));
        }
    }
}

// Returns offsets in world units from the castle's pivot, left to right and from the lowest tier
// up. They fit the castle painted at scale 1; for a scaled one the caller has to scale them too.
std::array<Place, 25> CastlePlacesImpl() {
    std::array<Place, 25> out{};
    for (int i = 0; i < 25; ++i) {
        // Place 7, for example, is tier 1, position 2: the width is 4.5, so x is -2.25 + 4.5 * 2.5
        // / 5 = 0, and y is 1.85.
        const int tier = i / 5, pos = i % 5;
        const float w = TierWidth(tier);
        out[std::size_t(i)] = {-w / 2 + w * (float(pos) + 0.5f) / 5, TierBottom(tier)};
    }
    return out;
}

void DrawTree(Canvas& c, Vec base, float k, std::uint32_t seed, Color leaves) {
    const Color ink = InkFor(leaves);
    GroundShadow(c, base, 60 * k, 10 * k, 0.25f);
    const std::vector<Vec> trunk = {base + Vec{-16 * k, 0}, base + Vec{-10 * k, -90 * k}, base + Vec{10 * k, -90 * k}, base + Vec{16 * k, 0}};
    c.Fill(Shape::Polyline(trunk, 6 * k, true), InkFor(kWood));
    c.Fill(Shape::Polygon(trunk), Paint::Linear(base - Vec{16 * k, 0}, base + Vec{16 * k, 0}, Lighten(kWood, 0.15f), Darken(kWood, 0.2f)));
    // The six leaf circles are merged before filling, so ink appears only around the whole crown
    // and not between the circles.
    Mask crown;
    const Vec top = base + Vec{0, -140 * k};
    const Vec blobs[] = {{0, -30}, {-44, 0}, {44, 4}, {-20, 26}, {24, 30}, {0, 4}};
    for (int i = 0; i < 6; ++i) {
        const float r = (38 + 10 * gg::art::Hash01(i, 0, seed)) * k;
        crown.Unite(c.Cover(Shape::Circle(top + blobs[i] * k, r)));
    }
    Mask outline;
    for (int i = 0; i < 6; ++i) {
        // Must repeat the radius formula of the loop above, with the same index and seed. If the
        // two differ, the ink rim becomes uneven or vanishes behind the leaves.
        const float r = (38 + 10 * gg::art::Hash01(i, 0, seed)) * k;
        outline.Unite(c.Cover(Shape::Circle(top + blobs[i] * k, r), 4 * k));
    }
    c.Fill(outline, ink);
    c.Fill(crown, Paint::Linear(top - Vec{60 * k, 80 * k}, top + Vec{40 * k, 70 * k}, Lighten(leaves, 0.3f), Darken(leaves, 0.25f)));
    for (int i = 0; i < 3; ++i) {
        Mask hi = c.Cover(Shape::Ellipse(top + blobs[i] * k + Vec{-10 * k, -14 * k}, 16 * k, 9 * k, -0.5f));
        // Clips the light patch to the crown so that it cannot spill over the ink or the sky.
        hi.Intersect(crown);
        c.Fill(hi, WithAlpha(Lighten(leaves, 0.6f), 0.55f));
    }
    for (int i = 0; i < 4; ++i) {
        // Offsets reach 45 * k sideways and from 21 * k above to 49 * k below the crown's centre,
        // a range that keeps the middle of each fruit on the leaves.
        const Vec p = top + Vec{(gg::art::Hash01(i, 1, seed) - 0.5f) * 90 * k, (gg::art::Hash01(i, 2, seed) - 0.3f) * 70 * k};
        c.Fill(Shape::Circle(p, 6 * k), kInk);
        c.Fill(Shape::Circle(p, 4.5f * k), Hex(0xff6b6b));
    }
}

// A rock face with ore and crystals, where working slimes dig.
gg::Sprite MakeOreVein(const std::string& name) {
    gg::Image img(360, 330);
    Canvas c(img);
    GroundShadow(c, {180, 318}, 170, 10, 0.35f);
    // The rock's foot lies at y 320 of 330, matching the pivot of 10 / 330 below.
    const std::vector<Vec> rock = {{14, 320}, {30, 170}, {90, 70}, {170, 24}, {262, 60}, {330, 160}, {348, 320}};
    c.Styled(Shape::Polygon(rock), Look(Hex(0x6a5870), 6));
    c.Fill(Shape::Polygon({{60, 300}, {84, 170}, {150, 90}, {190, 140}, {150, 300}}), WithAlpha(Hex(0x857390), 0.7f));
    for (auto [x, y, r] : {std::tuple{120.f, 220.f, 16.f}, std::tuple{230.f, 250.f, 13.f}, std::tuple{260.f, 150.f, 11.f}, std::tuple{90.f, 280.f, 10.f}}) {
        c.Fill(Shape::Circle({x, y}, r + 3), kInk);
        c.Fill(Shape::Circle({x, y}, r), Hex(0xd9a441));
        c.Fill(Shape::Circle({x - r * 0.3f, y - r * 0.3f}, r * 0.35f), WithAlpha(kWhite, 0.6f));
    }
    Crystals(c, {190, 120}, 1.1f, Hex(0x6fe0ff), 7);
    Crystals(c, {290, 230}, 0.8f, Hex(0xff7bd5), 8);
    return Make(name, std::move(img), kPixelsPerUnit, 0.5f, 10.0f / 330.0f);
}

// Nothing is painted here; each entry stores a name next to the function that makes it. That
// function receives a name to put on its sprite.
void AddWorldEntries(std::vector<Entry>& out) {
    out.push_back({"mine/vein", MakeOreVein});
    out.push_back({"title/background", MakeTitle});
    // The views share one function, which tells them apart by the digit added here. More than ten
    // views would need another way to choose.
    for (int i = 0; i < kViews; ++i) out.push_back({"view/" + std::to_string(i), MakeView});
    out.push_back({"castle/main", MakeCastle});
    out.push_back({"gate/enemy", MakeGate});
}

}  // namespace art::kit

namespace art {
// Makes the places available outside the drawing kit's namespace. The array is computed anew on
// each call, so a caller in a loop may want to keep it.
std::array<Place, 25> CastlePlaces() { return kit::CastlePlacesImpl(); }
}  // namespace art
