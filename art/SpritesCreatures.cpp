// Creatures: slimes and enemies with their animation frames.
#include <algorithm>
#include <tuple>

#include "art/SpriteKit.h"

namespace art::kit {

namespace {

// Draws the slimes, the selection ring and the enemies from plain shapes, and ties each picture
// name to the function that makes it. AddCreatureEntries lists the names; a maker splits its name
// back into parts, picks look, colours and pose from them, paints on a Canvas over a fresh Image
// and passes that to Make with its density and pivot. Painting order is depth order: later fills
// cover earlier ones, and outlines are wider ink shapes laid underneath. Enemies share Pen, Pose
// and Palette, so one drawing serves several kinds, and their death frames are worked out from the
// picture of walk0.
constexpr float P = kPixelsPerUnit;

// ---- slimes -------------------------------------------------------------------------------

void Crown(Canvas& c, Vec p, float k, float tilt, Color col) {
    // R turns a point by tilt, scales it by k and moves it to p. The points have y 0 on the
    // crown's lower edge, so p is the middle of that edge and the crown tips around it.
    const float cs = std::cos(tilt), sn = std::sin(tilt);
    auto R = [&](float x, float y) { return p + Vec{(x * cs - y * sn) * k, (x * sn + y * cs) * k}; };
    const std::vector<Vec> pts = {R(-18, 0), R(-22, -22), R(-10, -10), R(0, -26), R(10, -10), R(22, -22), R(18, 0)};
    c.Fill(Shape::Polyline(pts, 7 * k, true), kInk);
    c.Fill(Shape::Polygon(pts), kInk);
    c.Fill(Shape::Polygon(pts), Paint::Linear(R(0, -26), R(0, 0), Lighten(col, 0.4f), Darken(col, 0.15f)));
    c.Fill(Shape::Circle(R(0, -6), 3.5f * k), Hex(0xf0524d));
    for (Vec t : {R(-22, -22), R(0, -26), R(22, -22)}) c.Fill(Shape::Circle(t, 3 * k), Lighten(col, 0.5f));
}

// Two mirrored triangles whose points meet at p. The knot is painted last so that it hides the
// place where they touch.
void Bow(Canvas& c, Vec p, float k, Color col) {
    for (float s : {-1.0f, 1.0f}) {
        const std::vector<Vec> loop = {p, p + Vec{s * 18 * k, -10 * k}, p + Vec{s * 18 * k, 10 * k}};
        c.Fill(Shape::Polyline(loop, 6 * k, true), kInk);
        c.Fill(Shape::Polygon(loop), col);
    }
    c.Fill(Shape::Circle(p, 7 * k), kInk);
    c.Fill(Shape::Circle(p, 4.5f * k), Lighten(col, 0.2f));
}

// Each mark grows upwards from `top`, the highest point of the head. All but the halo also reach a
// little below it, by 4 to 10 units: DrawSlime paints the body afterwards, which hides that foot
// and makes the mark look rooted. An element outside 0 to 3 gets the horns.
void ElementMark(Canvas& c, Vec top, float k, int element) {
    const Color col = ElementColor(element);
    switch (element) {
        case 0: {  // a little sprout
            c.Fill(Shape::Line(top + Vec{0, 4 * k}, top + Vec{2 * k, -10 * k}, 7 * k), kInk);
            c.Fill(Shape::Line(top + Vec{0, 4 * k}, top + Vec{2 * k, -10 * k}, 3 * k), Hex(0x5fb043));
            for (float s : {-1.0f, 1.0f}) {
                const Shape leaf = Shape::Ellipse(top + Vec{2 * k + s * 11 * k, -14 * k}, 11 * k, 6 * k, s * -0.5f);
                c.Fill(c.Cover(leaf, 3 * k), kInk);
                c.Fill(leaf, Paint::Linear(top - Vec{0, 20 * k}, top, Hex(0xb8f08a), Hex(0x5fb043)));
            }
            break;
        }
        case 1: {  // a flame tuft
            // The two curves meet at the tip, (2, -30), and end level at y 6 on either side;
            // closing the polygon draws the straight base between those ends.
            std::vector<Vec> f;
            gg::art::AppendCubic(f, top + Vec{-12 * k, 6 * k}, top + Vec{-18 * k, -10 * k}, top + Vec{-4 * k, -16 * k}, top + Vec{2 * k, -30 * k});
            gg::art::AppendCubic(f, top + Vec{2 * k, -30 * k}, top + Vec{8 * k, -18 * k}, top + Vec{20 * k, -8 * k}, top + Vec{12 * k, 6 * k});
            c.Fill(c.Cover(Shape::Polygon(f), 3 * k), kInk);
            c.Fill(Shape::Polygon(f), Paint::Linear(top - Vec{0, 30 * k}, top, Hex(0xffe066), Hex(0xff7b3a)));
            break;
        }
        case 2:  // an ice crystal
            c.Fill(Shape::Polygon({top + Vec{0, -26 * k}, top + Vec{9 * k, -6 * k}, top + Vec{0, 6 * k}, top + Vec{-9 * k, -6 * k}}), kInk);
            c.Fill(Shape::Polygon({top + Vec{0, -21 * k}, top + Vec{6 * k, -6 * k}, top + Vec{0, 2 * k}, top + Vec{-6 * k, -6 * k}}),
                   Paint::Linear(top - Vec{6 * k, 20 * k}, top, kWhite, Lighten(col, 0.1f)));
            break;
        case 3:  // a halo
            c.Fill(Shape::Ellipse(top + Vec{0, -18 * k}, 22 * k, 7 * k), Hex(0xfff6b0, 0.35f));
            // The halo's ring is a wide dark stroke with a narrower light one on the same ellipse,
            // which leaves a dark rim on both sides of the band. At 18 above the head with a half
            // height of 6, it floats clear of the body.
            c.Stroke(Shape::Ellipse(top + Vec{0, -18 * k}, 20 * k, 6 * k), 8 * k, Hex(0xc9962a));
            c.Stroke(Shape::Ellipse(top + Vec{0, -18 * k}, 20 * k, 6 * k), 4 * k, Hex(0xfff3a0));
            break;
        default:  // two small horns
            for (float s : {-1.0f, 1.0f}) {
                const std::vector<Vec> h = {top + Vec{s * 10 * k, 8 * k}, top + Vec{s * 26 * k, -14 * k}, top + Vec{s * 22 * k, 10 * k}};
                c.Fill(Shape::Polyline(h, 5 * k, true), kInk);
                c.Fill(Shape::Polygon(h), Hex(0x5a3a8a));
            }
            break;
    }
}

}  // namespace

// `head` is where blade and handle cross, and `angle` points from there down the handle; y grows
// downwards, so 2.0 radians leads down and a little to the left. The handle is 70 units long,
// times k.
void DrawPickaxe(Canvas& c, Vec head, float k, float angle) {
    const Vec d{std::cos(angle), std::sin(angle)};  // from the head down the handle
    const Vec n{-d.y, d.x};
    const Vec grip = head + d * (70 * k);
    c.Fill(Shape::Line(head, grip, 12 * k), kInk);
    c.Fill(Shape::Line(head, grip, 6 * k), Hex(0xc98a4b));
    std::vector<Vec> blade;
    // The blade's outer edge runs from tip to tip and the inner one runs back, both between the
    // same two points. Only the control points differ, -12 and -2 along d, so at the middle the
    // edges lie at (10 - 12) / 2 = -1 and (10 - 2) / 2 = 4: five units thick there, narrowing to
    // nothing at the tips.
    gg::art::AppendQuad(blade, head + n * (34 * k) + d * (10 * k), head - d * (12 * k), head - n * (34 * k) + d * (10 * k), 10);
    gg::art::AppendQuad(blade, head - n * (34 * k) + d * (10 * k), head - d * (2 * k), head + n * (34 * k) + d * (10 * k), 10);
    c.Fill(Shape::Polyline(blade, 6 * k, true), kInk);
    c.Fill(Shape::Polygon(blade), Paint::Linear(head - d * (12 * k), head + d * (6 * k), Hex(0xe8ecf4), Hex(0x8e93a3)));
    c.Fill(Shape::Circle(head, 6 * k), kInk);
    c.Fill(Shape::Circle(head, 3.5f * k), Hex(0x8a5530));
}

// `b` is the middle of the slime's underside, and the parts are painted from back to front. Squash
// and stretch change W and H only: features placed with `at` move with the body, while sizes given
// in k keep their measure.
void DrawSlime(Canvas& c, Vec b, float k, const SlimeLook& look) {
    const Color col = ElementColor(look.element);
    const float W = 112 * k * look.sx, H = 92 * k * look.sy;
    GroundShadow(c, b + Vec{0, 1 * k}, W * 0.48f, 8 * k, 0.3f);
    std::vector<Vec> body;
    // Body fractions to pixels: x runs from -0.5 to 0.5 across the width, y from 0 at the floor to
    // -1 at the top of the head.
    const auto at = [&](float x, float y) { return b + Vec{x * W, y * H}; };
    gg::art::AppendCubic(body, at(-0.5f, -0.16f), at(-0.5f, -0.64f), at(-0.26f, -1.0f), at(0.0f, -1.0f));
    gg::art::AppendCubic(body, at(0.0f, -1.0f), at(0.26f, -1.0f), at(0.5f, -0.64f), at(0.5f, -0.16f));
    gg::art::AppendCubic(body, at(0.5f, -0.16f), at(0.5f, -0.03f), at(0.44f, 0.0f), at(0.32f, 0.0f));
    // The third curve ends at x 0.32 and this one starts at -0.32, both on the floor, so the
    // polygon joins them with a flat underside for the slime to rest on.
    gg::art::AppendCubic(body, at(-0.32f, 0.0f), at(-0.44f, 0.0f), at(-0.5f, -0.03f), at(-0.5f, -0.16f));
    const Shape s = Shape::Polygon(body);
    // Painted before the body, which then hides the lower end of the handle. Moved further down,
    // the whole pickaxe would lie across the slime's front.
    if (look.pickaxe) DrawPickaxe(c, b + Vec{48 * k, -104 * k}, k, 2.0f);
    Style st = Look(col, 4.5f * k);
    st.light = 0.35f;
    st.highlight = 0.75f;
    st.rim = 0.2f;
    // Has to come before the body, which covers the foot of the mark.
    ElementMark(c, at(0.0f, -1.0f) + Vec{0, 2 * k}, k, look.element);
    c.Styled(s, st);
    // The jelly glow: a lighter pool near the bottom, as light passing through.
    Mask pool = c.Cover(Shape::Ellipse(at(0.06f, -0.2f), W * 0.3f, H * 0.11f));
    // Clips the pool to the body, so that the light cannot spill past the outline if the
    // proportions are changed.
    pool.Intersect(c.Cover(s));
    c.Fill(pool, WithAlpha(Lighten(col, 0.55f), 0.45f));
    c.Fill(Shape::Circle(at(-0.2f, -0.84f) + Vec{12 * k, -2 * k}, 3.2f * k), WithAlpha(kWhite, 0.85f));

    const float ey = -0.46f;
    const float ex = 0.17f;
    const Color eye = Hex(0x2b1d2e);
    for (float side : {-1.0f, 1.0f}) {
        const Vec e = at(side * ex, ey);
        // With y downwards, an arc from 0.15 to 0.85 pi sags: closed, sleeping eyes. The one from
        // 1.15 to 1.85 pi arches upwards: the cheerful eyes of a working slime. Any other value of
        // `eyes` gives open ones.
        if (look.eyes == 1) {
            c.Fill(Shape::Arc(e, 7 * k, 0.15f * kPi, 0.85f * kPi, 3.6f * k), eye);
        } else if (look.eyes == 2) {
            c.Fill(Shape::Arc(e + Vec{0, 4 * k}, 7.5f * k, 1.15f * kPi, 1.85f * kPi, 3.8f * k), eye);
        } else {
            // Open eyes follow the body's squash by its square root only, so they give way less
            // than the body does. Squashed to 1.14 by 0.84, an eye of 7.5 by 10.5 becomes about
            // 8.0 by 9.6.
            c.Fill(Shape::Ellipse(e, 7.5f * k * std::sqrt(look.sx), 10.5f * k * std::sqrt(look.sy)), eye);
            c.Fill(Shape::Circle(e + Vec{-2.2f * k, -4 * k}, 3.2f * k), kWhite);
            c.Fill(Shape::Circle(e + Vec{2.6f * k, 3.6f * k}, 1.5f * k), WithAlpha(kWhite, 0.8f));
        }
        c.Fill(Shape::Ellipse(at(side * 0.31f, ey + 0.13f), 8.5f * k, 4.5f * k), Hex(0xff6f91, 0.45f));
    }
    if (look.eyes == 1) {
        c.Fill(Shape::Ellipse(at(0, ey + 0.14f), 3.5f * k, 3 * k), eye);
        // Sleepy Zs drift up to the right.
        for (auto [dx, dy, z] : {std::tuple{0.42f, -1.0f, 7.f}, std::tuple{0.56f, -1.22f, 5.f}}) {
            const Vec o = at(dx, dy);
            // The order of the corners makes the letter: top left, top right, bottom left, bottom
            // right, joined by an open line.
            const std::vector<Vec> zz = {o + Vec{-z, -z} * k, o + Vec{z, -z} * k, o + Vec{-z, z} * k, o + Vec{z, z} * k};
            c.Fill(Shape::Polyline(zz, 6 * k), kInk);
            c.Fill(Shape::Polyline(zz, 2.6f * k), kWhite);
        }
    } else {
        c.Fill(Shape::Arc(at(0, ey + 0.08f), 5 * k, 0.2f * kPi, 0.8f * kPi, 3 * k), eye);
    }
    // The helmet takes the place of the rank's ornament, so a working slime does not show its
    // rank. Otherwise rank 0 wears a crown, 1 a bow and 2 a star; the lower ranks wear nothing.
    if (look.pickaxe) {
        // A miner's helmet with a lamp.
        const Vec h = at(0.0f, -0.92f);
        const Shape dome = Shape::Ellipse(h + Vec{0, 2 * k}, W * 0.34f, 18 * k);
        Mask top = c.Cover(dome, 3.5f * k);
        // Cuts the ellipse down to a dome. The ink reaches 4 units below h and the yellow fill
        // only 2; the brim, painted afterwards from h down to 7 below it, covers both cut edges.
        top.Intersect(c.Cover(Shape::Rect(h.x - W, h.y - 40 * k, 2 * W, 44 * k)));
        c.Fill(top, kInk);
        Mask fill = c.Cover(dome);
        fill.Intersect(c.Cover(Shape::Rect(h.x - W, h.y - 40 * k, 2 * W, 42 * k)));
        c.Fill(fill, Paint::Linear(h - Vec{0, 16 * k}, h, Hex(0xffe066), Hex(0xf0a830)));
        c.Fill(Shape::RoundRect(h.x - W * 0.4f, h.y, W * 0.8f, 7 * k, 3 * k), kInk);
        c.Fill(Shape::Circle(h + Vec{-2 * k, -8 * k}, 7 * k), kInk);
        c.Fill(Shape::Circle(h + Vec{-2 * k, -8 * k}, 4.5f * k), Hex(0xfffbe0));
        // The hand that holds the pickaxe, drawn as a small blob.
        c.Styled(Shape::Circle(b + Vec{40 * k, -46 * k}, 10 * k), Look(col, 3.5f * k));
    } else if (look.rank == 0) {
        Crown(c, at(0.2f, -0.93f), k * 0.9f, 0.35f, RankColor(0));
    } else if (look.rank == 1) {
        Bow(c, at(0.28f, -0.86f), k * 0.9f, RankColor(1));
    } else if (look.rank == 2) {
        const std::vector<Vec> star = gg::art::StarPoints(at(0.3f, -0.82f), 11 * k, 5 * k, 5);
        c.Fill(Shape::Polyline(star, 6 * k, true), kInk);
        c.Fill(Shape::Polygon(star), kInk);
        c.Fill(Shape::Polygon(star), RankColor(2));
    }
}

namespace {

// Needs all four parts of the name, as it reads parts[3] without looking at the count. An unknown
// element or pose leaves SlimeLook's defaults in place, and "idle" relies on just that; an unknown
// rank counts as D through RankIndex.
gg::Sprite MakeSlime(const std::string& name) {
    // slime/<element>/<rank>/<pose>
    const std::vector<std::string> parts = SplitName(name);
    SlimeLook look;
    for (int e = 0; e < kElements; ++e)
        if (parts[1] == kElementNames[e]) look.element = e;
    look.rank = RankIndex(parts[2]);
    const std::string& pose = parts[3];
    // Width and height change in opposite directions so that the jelly seems to keep its volume:
    // 1.14 × 0.84 is about 0.96, and 0.9 × 1.12 about 1.01.
    if (pose == "squash") { look.sx = 1.14f; look.sy = 0.84f; }
    if (pose == "stretch") { look.sx = 0.9f; look.sy = 1.12f; }
    if (pose == "sleep") { look.eyes = 1; look.sx = 1.06f; look.sy = 0.9f; }
    if (pose == "work") { look.pickaxe = true; look.eyes = 2; }
    gg::Image img(176, 176);
    Canvas c(img);
    // The feet stand on row 164 of 176, which leaves 12 rows below them for the shadow. The pivot
    // given to Make, 12 / 176 up from the bottom, is that same row, so the two numbers must change
    // together.
    DrawSlime(c, {88, 164}, 1, look);
    // Slimes are drawn at half density: the scenes scale them down to 0.5 in the field and 0.3
    // on the castle, and they should still read well there.
    return Make(name, std::move(img), P / 2, 0.5f, 12.0f / 176.0f);
}


// A flat ellipse, as a circle lying on the ground looks from the side. The blurred glow goes down
// first, then ink, then a gold band half as wide, which leaves a dark rim inside and outside.
gg::Sprite MakeRing(const std::string& name) {
    gg::Image img(176, 64);
    Canvas c(img);
    const Vec o{88, 32};
    c.Fill(c.Cover(Shape::Ellipse(o, 72, 20), 6).Blurred(4), Hex(0xfff3a0, 0.6f));
    c.Stroke(Shape::Ellipse(o, 70, 19), 10, kInk);
    c.Stroke(Shape::Ellipse(o, 70, 19), 5, Hex(0xffd54a));
    // One sparkle at each quarter of the ellipse: at (158, 32), (88, 51), (18, 32) and (88, 13).
    // The 70 and 19 repeat the ring's radii and have to follow them.
    for (float a : {0.0f, kPi * 0.5f, kPi, kPi * 1.5f}) Sparkle(c, o + Vec{std::cos(a) * 70, std::sin(a) * 19}, 7, kWhite);
    return Make(name, std::move(img), P);
}

// ---- enemies ------------------------------------------------------------------------------

struct Pose {
    float phase = 0;   // walk cycle, radians
    // From 0 up, this also stops the leg swing and the walking bob. MakeEnemy sets either this or
    // `phase` and leaves the other at its default, so an attack frame has phase 0.
    int attack = -1;   // -1 walking; 0 wind-up, 1 strike, 2 recover
};

// What a colour paints depends on the drawing. For the knight, `main` is the helmet, `second` the
// body and `accent` the plume; for the tree they are leaves, wood and fruit. The archer takes only
// `main` and `eyes` from here.
struct Palette {
    Color main, second, accent, eyes;
    // Changes more than colour: the knight gains a cape and crown, the golem shoulder plates and a
    // crown, and the dragon takes its pupils from `eyes`. MakeEnemy also draws a boss at a lower
    // density and with a glow behind it.
    bool boss = false;
};

// Drawing helpers local to one enemy: design coordinates have the origin at the feet, y up
// negative, and one design unit is one pixel of the 144-pixels-per-unit sprite times k.
struct Pen {
    // Only a reference, so the Canvas must outlive the Pen. Copies of a Pen, such as the bobbing
    // one in most drawings, paint on the same canvas.
    Canvas& c;
    Vec base;
    float k;
    Vec operator()(float x, float y) const { return base + Vec{x * k, y * k}; }
    // Turns a length into pixels, whereas the form with two arguments turns a point and adds the
    // base. Shapes that want a corner as separate numbers therefore use q(x, 0).x and q(0, y).y,
    // and plain q(w) for their sizes.
    float operator()(float v) const { return v * k; }
    // The shape must already be in pixels; only `ow`, the outline's width, is in design units and
    // is scaled here. Calling the canvas's own Styled skips this scaling, so the width given to
    // Look there has to be scaled by the caller.
    void Styled(const Shape& s, Color col, float ow = 4.0f) const {
        Style st = Look(col, ow * k);
        c.Styled(s, st);
    }
    // The flat counterpart of Styled: one plain colour over an ink copy of the shape grown by
    // `ow`. Used for small parts.
    void Ink(const Shape& s, Color col, float ow = 4.0f) const {
        c.Fill(c.Cover(s, ow * k), kInk);
        c.Fill(s, col);
    }
};

// `r` is in pixels, so callers pass it through the pen first. The glow reaches 2.2 times as far as
// the eye and fades to nothing at its edge.
void Eyes(const Pen& p, Vec a, Vec b, float r, Color col) {
    for (Vec e : {a, b}) {
        p.c.Fill(Shape::Circle(e, r * 2.2f), Paint::Radial(e, r * 2.2f, WithAlpha(col, 0.5f), WithAlpha(col, 0)));
        p.c.Fill(Shape::Circle(e, r), col);
        p.c.Fill(Shape::Circle(e - Vec{r * 0.3f, r * 0.3f}, r * 0.4f), WithAlpha(kWhite, 0.8f));
    }
}

void Legs(const Pen& p, const Pose& pose, float spread, float len, float wdt, Color col) {
    for (int i = 0; i < 2; ++i) {
        const float s = i == 0 ? 1.0f : -1.0f;
        // The legs move in opposition. At phase pi / 2 the first has sw 1: its foot goes 10 units
        // to the left, which is forward, and rises by 6, while the other has sw -1 and slides 10
        // back on the ground. At phases 0 and pi both feet stand under the hips.
        const float sw = pose.attack >= 0 ? 0.0f : std::sin(pose.phase) * s;
        const float lift = std::max(0.0f, sw) * 6;
        const Vec hip = p(s * spread * 0.5f + 2, -len);
        const Vec foot = p(s * spread * 0.5f - sw * 10, -wdt * 0.4f - lift);
        p.c.Fill(Shape::Line(hip, foot, p(wdt) + p(8)), kInk);
        p.c.Fill(Shape::Line(hip, foot, p(wdt)), col);
        p.Ink(Shape::Ellipse(foot + Vec{p(-4), p(2)}, p(wdt * 0.75f), p(wdt * 0.45f)), Darken(col, 0.2f));
    }
}

// `angle` is the direction from hand to tip, with y downwards: -1.3 points almost straight up,
// -3.4 to the left and slightly down. The blade starts 10 units from the hand and its point is at
// len + 12, so a length of 58 reaches 70. Guard and fist are painted last, over the blade's root.
void Sword(const Pen& p, Vec hand, float angle, float len, Color blade) {
    const Vec d{std::cos(angle), std::sin(angle)}, n{-d.y, d.x};
    const std::vector<Vec> b = {hand + d * p(10) + n * p(6), hand + d * p(len) + n * p(6), hand + d * p(len + 12),
                                hand + d * p(len) - n * p(6), hand + d * p(10) - n * p(6)};
    p.c.Fill(Shape::Polyline(b, p(7), true), kInk);
    // The ink went down with the polyline above, so the outline here is 0.
    p.c.Styled(Shape::Polygon(b), Look(blade, 0));
    p.c.Fill(Shape::Line(hand + d * p(14), hand + d * p(len), p(2)), WithAlpha(kWhite, 0.7f));
    p.Ink(Shape::Line(hand + d * p(8) + n * p(14), hand + d * p(8) - n * p(14), p(7)), Hex(0xffc531), 3);
    p.Ink(Shape::Circle(hand, p(8)), Hex(0xe8c09a), 3);
}

void DrawKnight(const Pen& p, const Pose& pose, const Palette& pal) {
    // The body rises by up to 4 units whenever the legs are apart, which is twice in a walk cycle.
    // Shadow and legs use `p`, without the bob, so that the feet stay on the ground; everything
    // above them uses `q`.
    const float bob = pose.attack >= 0 ? 0.0f : -std::fabs(std::sin(pose.phase)) * 4;
    GroundShadow(p.c, p(0, 0), p(44), p(8));
    Legs(p, pose, 28, 36, 15, Darken(pal.second, 0.3f));
    const Pen q{p.c, p.base + Vec{0, p(bob)}, p.k};
    float swordA = -1.3f;
    if (pose.attack == 0) swordA = -1.9f;
    if (pose.attack == 1) swordA = -3.4f;
    if (pose.attack == 2) swordA = -2.4f;
    const Vec hand = q(26, -64);
    // While walking and winding up, the sword is painted before the body and so lies behind it. On
    // strike and recovery it comes across the front and is painted after the shield. Exactly one
    // of the two calls runs.
    const bool front = pose.attack == 1 || pose.attack == 2;
    if (!front) Sword(q, hand, swordA, 58, Hex(0xe8ecf4));
    if (pal.boss) {  // a cape
        const std::vector<Vec> cape = {q(-18, -86), q(24, -86), q(46, -10), q(-4, -14)};
        q.Styled(Shape::Polygon(cape), Hex(0x7a3fb0));
    }
    q.Styled(Shape::Ellipse(q(0, -56), q(34), q(28)), pal.second);
    q.c.Fill(Shape::Rect(q(-33, -46).x, q(0, -46).y, q(66), q(8)), Darken(pal.second, 0.5f));
    q.Ink(Shape::RoundRect(q(-6, -48).x, q(0, -48).y, q(12), q(12), q(3)), Hex(0xffc531), 2.5f);
    // Helmet, visor and glowing eyes.
    q.Styled(Shape::Circle(q(-4, -104), q(36)), pal.main);
    q.Ink(Shape::RoundRect(q(-40, -112).x, q(0, -112).y, q(48), q(18), q(8)), Hex(0x2a2038), 3);
    Eyes(q, q(-28, -103), q(-12, -103), q(4.5f), pal.eyes);
    std::vector<Vec> plume;
    gg::art::AppendCubic(plume, q(-4, -138), q(10, -170), q(44, -160), q(50, -126));
    gg::art::AppendCubic(plume, q(50, -126), q(36, -140), q(20, -142), q(6, -134));
    q.Styled(Shape::Polygon(plume), pal.accent);
    if (pal.boss) Crown(q.c, q(-6, -138), q.k * 1.1f, -0.1f, Hex(0xffc531));
    // The shield in front.
    q.Styled(Shape::Circle(q(-36, -52), q(25)), Hex(0xc98a4b));
    q.c.Stroke(Shape::Circle(q(-36, -52), q(22)), q(5), Hex(0xb9bccb));
    q.Ink(Shape::Circle(q(-36, -52), q(7)), Hex(0xe8ecf4), 3);
    if (front) Sword(q, hand, swordA, 58, Hex(0xe8ecf4));
    if (pose.attack == 1) {
        std::vector<Vec> slash;
        for (int i = 0; i <= 12; ++i) {
            // The trail follows the swing: 13 points from -1.9, the angle of the wind-up, to -3.5,
            // just past the strike's -3.4. Its radius of 78 lies a little beyond the sword's point
            // at 70, so changed sword angles need changes here too.
            const float a = -1.9f - float(i) / 12 * 1.6f;
            slash.push_back(hand + Vec{std::cos(a), std::sin(a)} * q(78));
        }
        q.c.Fill(Shape::Polyline(slash, q(6)), WithAlpha(kWhite, 0.7f));
    }
}

void DrawArcher(const Pen& p, const Pose& pose, const Palette& pal) {
    const float bob = pose.attack >= 0 ? 0.0f : -std::fabs(std::sin(pose.phase)) * 4;
    GroundShadow(p.c, p(0, 0), p(42), p(8));
    Legs(p, pose, 24, 36, 14, Hex(0x5a4a3a));
    const Pen q{p.c, p.base + Vec{0, p(bob)}, p.k};
    // Quiver.
    q.Ink(Shape::RoundRect(q(16, -118).x, q(0, -118).y, q(20), q(56), q(6)), Hex(0x8a5530));
    for (float x : {20.0f, 30.0f}) q.Ink(Shape::Polygon({q(x - 4, -118), q(x + 4, -118), q(x, -132)}), kWhite, 2.5f);
    const std::vector<Vec> cloak = {q(-26, -30), q(30, -30), q(20, -96), q(-16, -96)};
    q.Styled(Shape::Polygon(SmoothClosed(cloak, 6)), pal.main);
    q.c.Fill(Shape::Rect(q(-24, -44).x, q(0, -44).y, q(52), q(7)), Hex(0x5a3a2a));
    // Hood with a tip trailing behind.
    std::vector<Vec> hood = {q(-30, -96), q(-26, -130), q(0, -142), q(40, -128), q(24, -112), q(22, -86)};
    q.Styled(Shape::Polygon(SmoothClosed(hood, 6)), pal.main);
    q.Ink(Shape::Ellipse(q(-10, -106), q(17), q(16)), Hex(0x231a30), 3);
    Eyes(q, q(-18, -106), q(-4, -106), q(3.8f), pal.eyes);
    // The bow; the string is drawn back on the wind-up.
    const Vec bc = q(-26, -70);
    const float r = q(46);
    // Both ends lie 1.05 radians either side of pi on the bow's circle, so the bow bulges to the
    // left, towards the target. With r 46, they come out about 18 units right of bc and 40 above
    // and below it.
    const Vec top = bc + Vec{std::cos(kPi - 1.05f) * r, std::sin(kPi - 1.05f) * r} + Vec{r * 0.9f, 0};
    const Vec bot = bc + Vec{std::cos(kPi + 1.05f) * r, std::sin(kPi + 1.05f) * r} + Vec{r * 0.9f, 0};
    const Vec arcC = bc + Vec{r * 0.9f, 0};
    // How far the string is drawn to the right: 22 on the wind-up, 0 just after the shot, when it
    // is straight, and a slight 6 at other times. The hand is placed at `nock` and so follows it.
    const float pull = pose.attack == 0 ? q(22) : (pose.attack == 1 ? 0.0f : q(6));
    const Vec nock = Vec{top.x + pull, (top.y + bot.y) * 0.5f};
    q.c.Fill(Shape::Polyline({top, nock, bot}, q(2.5f)), Hex(0xf4ecd8));
    q.c.Fill(Shape::Arc(arcC, r, kPi - 1.05f, kPi + 1.05f, q(11)), kInk);
    q.c.Fill(Shape::Arc(arcC, r, kPi - 1.05f, kPi + 1.05f, q(6)), Hex(0xc98a4b));
    // The arrow is shown only on the wind-up. On the strike it has left the bow, and three streaks
    // take its place.
    if (pose.attack == 0) {
        q.c.Fill(Shape::Line(nock, nock - Vec{q(62), 0}, q(7)), kInk);
        q.c.Fill(Shape::Line(nock, nock - Vec{q(62), 0}, q(3)), Hex(0xe8c09a));
        q.c.Fill(Shape::Polygon({nock - Vec{q(72), 0}, nock - Vec{q(60), q(6)}, nock - Vec{q(60), -q(6)}}), Hex(0xb9bccb));
    }
    q.Ink(Shape::Circle(nock + Vec{q(4), 0}, q(7)), Hex(0xe8c09a), 3);
    if (pose.attack == 1) {
        for (int i = 0; i < 3; ++i) q.c.Fill(Shape::Line(q(-80, -76 + float(i) * 6), q(-56, -76 + float(i) * 6), q(2.5f)), WithAlpha(kWhite, 0.8f));
    }
}

void DrawMage(const Pen& p, const Pose& pose, const Palette& pal) {
    const float bob = pose.attack >= 0 ? 0.0f : -std::fabs(std::sin(pose.phase)) * 3;
    GroundShadow(p.c, p(0, 0), p(44), p(8));
    for (float s : {-1.0f, 1.0f}) {
        const float sw = pose.attack >= 0 ? 0.0f : std::sin(pose.phase) * s * 8;
        p.Ink(Shape::Ellipse(p(s * 14 - sw, -5), p(13), p(7)), Hex(0x3a2a4a));
    }
    const Pen q{p.c, p.base + Vec{0, p(bob)}, p.k};
    // Four curves, each starting where the last one ended: hem, right side, shoulders, left side.
    // Keep that order, or the outline crosses itself.
    std::vector<Vec> robe;
    gg::art::AppendQuad(robe, q(-38, -8), q(0, -2), q(38, -8));
    gg::art::AppendQuad(robe, q(38, -8), q(20, -50), q(14, -90));
    gg::art::AppendQuad(robe, q(14, -90), q(0, -96), q(-14, -90));
    gg::art::AppendQuad(robe, q(-14, -90), q(-20, -50), q(-38, -8));
    q.Styled(Shape::Polygon(robe), pal.main);
    std::vector<Vec> trim;
    gg::art::AppendQuad(trim, q(-34, -14), q(0, -8), q(34, -14));
    q.c.Fill(Shape::Polyline(trim, q(6)), pal.accent);
    for (Vec s : {Vec{-12, -40}, Vec{10, -60}, Vec{14, -26}}) Sparkle(q.c, q(s.x, s.y), q(6), Lighten(pal.accent, 0.3f));
    // Face in shadow, beard below.
    q.Ink(Shape::Circle(q(-4, -100), q(20)), Hex(0x2a2038), 3);
    Eyes(q, q(-12, -102), q(0, -102), q(3.8f), pal.eyes);
    Mask beard = q.c.Cover(Shape::Circle(q(-6, -84), q(14)));
    // The beard is one mask united from four circles, and its ink a second one from the same
    // circles grown by 3.5. Outlining the circles one by one would leave ink lines inside the
    // beard. Both lists of circles have to stay the same.
    for (Vec b : {Vec{-16, -88}, Vec{4, -88}, Vec{-6, -72}}) beard.Unite(q.c.Cover(Shape::Circle(q(b.x, b.y), q(10))));
    Mask beardOut = q.c.Cover(Shape::Circle(q(-6, -84), q(14)), q(3.5f));
    for (Vec b : {Vec{-16, -88}, Vec{4, -88}, Vec{-6, -72}}) beardOut.Unite(q.c.Cover(Shape::Circle(q(b.x, b.y), q(10)), q(3.5f)));
    q.c.Fill(beardOut, kInk);
    q.c.Fill(beard, Paint::Linear(q(0, -96), q(0, -62), kWhite, Hex(0xd8d4e6)));
    // Hat.
    std::vector<Vec> hat;
    gg::art::AppendQuad(hat, q(-28, -114), q(-10, -150), q(20, -178));
    gg::art::AppendQuad(hat, q(20, -178), q(12, -146), q(26, -114));
    q.Styled(Shape::Polygon(hat), pal.main);
    q.Styled(Shape::Ellipse(q(-2, -114), q(44), q(10)), Darken(pal.main, 0.1f));
    q.c.Fill(Shape::Polyline({q(-24, -122), q(24, -122)}, q(7)), pal.accent);
    Sparkle(q.c, q(4, -146), q(8), Hex(0xffe066));
    // Staff with an orb that swells on the wind-up and flashes on the strike.
    const float lift = pose.attack == 0 ? -26.0f : (pose.attack == 1 ? -10.0f : 0.0f);
    // Both ends of the staff move by the same lift, 26 units up on the wind-up and 10 on the
    // strike. The hand moves by half of it, so it seems to slide along the staff.
    const Vec top = q(-40, -132 + lift), foot = q(-44, -8 + lift);
    q.c.Fill(Shape::Line(foot, top, q(12)), kInk);
    q.c.Fill(Shape::Line(foot, top, q(6)), Hex(0x8a5530));
    q.Ink(Shape::Circle(q(-40, -64 + lift * 0.5f), q(8)), Hex(0xe8c09a), 3);
    const float orbR = pose.attack == 0 ? 16.0f : 12.0f;
    if (pose.attack >= 0) {
        const float g = pose.attack == 1 ? 60.0f : 36.0f;
        q.c.Fill(Shape::Circle(top, q(g)), Paint::Radial(top, q(g), WithAlpha(pal.accent, 0.7f), WithAlpha(pal.accent, 0)));
    }
    // Goes to the canvas directly, so the outline's width is scaled here by q(4).
    q.c.Styled(Shape::Circle(top - Vec{0, q(10)}, q(orbR)), Look(Lighten(pal.accent, 0.2f), q(4)));
    if (pose.attack == 1)
        for (int i = 0; i < 4; ++i) Sparkle(q.c, top + Vec{std::cos(float(i) * 1.57f + 0.7f) * q(34), std::sin(float(i) * 1.57f + 0.7f) * q(34)}, q(8), kWhite);
}

void DrawDragon(const Pen& p, const Pose& pose, const Palette& pal) {
    // The dragon flies: its body hangs 20 units above the base line, and the bob swings both ways
    // around that, from 14 to 26. It has no shadow or walking legs, so all of it moves with `q`.
    const float bob = std::sin(pose.phase) * 6;
    const Pen q{p.c, p.base + Vec{0, p(bob - 20)}, p.k};
    const float flap = pose.attack >= 0 ? 0.4f : std::sin(pose.phase);
    // Far wing first, then tail, body, head, near wing.
    auto wing = [&](float dx, float shade) {
        const Vec sh = q(10 + dx, -124);
        // The wing's angle is -1.5, almost straight up, and the flap turns it by up to 0.8 either
        // way. At flap 1 the tip lies about 108 units right of the shoulder and 49 above it, at
        // flap 0 about 50 and 76, at flap -1 about 12 to the left and 57 above.
        const float a = -1.5f + flap * 0.8f;
        const Vec tip = sh + Vec{std::cos(a) * q(84) + q(44), std::sin(a) * q(76)};
        const Vec f1 = sh + Vec{q(86), q(4) + std::sin(a) * q(22)};
        const Vec f2 = sh + Vec{q(50), q(22)};
        std::vector<Vec> w = {sh + Vec{q(-14), q(6)}, tip};
        // A scalloped trailing edge, like a bat's.
        gg::art::AppendQuad(w, tip, (tip + f1) * 0.5f + Vec{-q(12), q(4)}, f1, 6);
        gg::art::AppendQuad(w, f1, (f1 + f2) * 0.5f + Vec{-q(6), -q(8)}, f2, 6);
        gg::art::AppendQuad(w, f2, (f2 + sh) * 0.5f + Vec{q(2), -q(2)}, sh + Vec{q(10), q(22)}, 6);
        q.Styled(Shape::Polygon(w), Darken(pal.second, shade));
        q.c.Fill(Shape::Line(sh, tip, q(7)), Darken(pal.main, 0.15f + shade));
        q.c.Fill(Shape::Line(tip, f1, q(4)), Darken(pal.main, 0.15f + shade));
    };
    // The far wing sits 26 units further right than the near one and is darker, which sets it
    // behind the body.
    wing(18, 0.25f);
    std::vector<Vec> tail;
    gg::art::AppendCubic(tail, q(50, -100), q(100, -96), q(110, -50), q(134, -70));
    q.c.Fill(Shape::Polyline(tail, q(26)), kInk);
    q.c.Fill(Shape::Polyline(tail, q(18)), pal.main);
    q.Styled(Shape::Polygon({q(130, -80), q(154, -84), q(140, -58)}), pal.accent, 3);
    for (float s : {-1.0f, 1.0f})
        q.Ink(Shape::Ellipse(q(s * 20 + 8, -66), q(11), q(16)), Darken(pal.main, 0.15f));
    q.Styled(Shape::Ellipse(q(8, -100), q(60), q(40)), pal.main);
    q.Styled(Shape::Ellipse(q(-4, -86), q(38), q(20)), pal.accent, 0);
    for (int i = 0; i < 3; ++i) q.c.Fill(Shape::Line(q(-24 + float(i) * 18, -80), q(-24 + float(i) * 18, -92), q(2.5f)), WithAlpha(Darken(pal.accent, 0.4f), 0.6f));
    for (int i = 0; i < 4; ++i) q.Ink(Shape::Polygon({q(float(i) * 22 - 20, -136 + float(i) * 3), q(float(i) * 22 - 8, -152 + float(i) * 4), q(float(i) * 22 + 2, -134 + float(i) * 3)}), pal.accent, 3);
    // Head and neck.
    q.c.Fill(Shape::Line(q(-30, -110), q(-56, -130), q(40)), kInk);
    q.c.Fill(Shape::Line(q(-30, -110), q(-56, -130), q(32)), pal.main);
    const bool open = pose.attack >= 0;
    for (float s : {0.0f, 1.0f})
        q.Ink(Shape::Polygon({q(-50 + s * 18, -152), q(-36 + s * 18, -178), q(-34 + s * 18, -148)}), Hex(0xf4ecd8), 3);
    // The lower jaw and the dark of the mouth go down before head and muzzle, which cover the
    // place where the jaw is hinged. The gape widens from 10 to 18 on the strike, which lowers the
    // jaw by 4 units.
    if (open) {
        const float gape = pose.attack == 1 ? 18.0f : 10.0f;
        q.Styled(Shape::Ellipse(q(-86, -118 + gape * 0.5f), q(22), q(9), 0.2f), pal.main);
        q.c.Fill(Shape::Ellipse(q(-84, -124 + gape * 0.3f), q(16), q(gape * 0.6f)), Hex(0x4a1020));
    }
    q.Styled(Shape::Circle(q(-60, -136), q(30)), pal.main);
    q.Styled(Shape::Ellipse(q(-86, -128), q(24), q(15)), pal.main);
    q.c.Fill(Shape::Circle(q(-100, -134), q(3)), kInk);
    q.Ink(Shape::Ellipse(q(-64, -144), q(10), q(12)), kWhite, 3);
    // Only a boss takes its pupils from the palette; for other dragons the `eyes` colour has no
    // effect.
    q.c.Fill(Shape::Ellipse(q(-68, -143), q(5), q(7)), pal.boss ? pal.eyes : Hex(0x2b1d2e));
    q.c.Fill(Shape::Circle(q(-70, -147), q(2)), kWhite);
    wing(-8, 0.0f);
    if (pose.attack == 1) {
        const Vec m = q(-110, -118);
        q.c.Fill(Shape::Circle(m, q(34)), Paint::Radial(m, q(34), Hex(0xfff3a0, 0.95f), Hex(0xff7b3a, 0)));
        q.c.Fill(Shape::Circle(m, q(12)), Hex(0xfff8d0));
    }
}

void DrawTreeEnemy(const Pen& p, const Pose& pose, const Palette& pal) {
    const float bob = pose.attack >= 0 ? 0.0f : -std::fabs(std::sin(pose.phase)) * 4;
    GroundShadow(p.c, p(0, 0), p(56), p(9));
    for (int i = 0; i < 3; ++i) {
        const float s = float(i - 1);
        // The three roots share one wave, 2.1 radians apart, about a third of a turn, so they
        // creep one after another instead of together.
        const float sw = pose.attack >= 0 ? 0.0f : std::sin(pose.phase + float(i) * 2.1f) * 10;
        std::vector<Vec> root;
        gg::art::AppendQuad(root, p(s * 16, -30), p(s * 34 + sw, -22), p(s * 40 + sw, -2));
        p.c.Fill(Shape::Polyline(root, p(22)), kInk);
        p.c.Fill(Shape::Polyline(root, p(14)), Darken(pal.second, 0.1f));
    }
    const Pen q{p.c, p.base + Vec{0, p(bob)}, p.k};
    // Branch arms: the front one swings on the attack.
    float armA = 0.5f;
    // The angle is added to pi, so the arm always reaches to the left. With its length of 48, the
    // hand is 30 left and 38 below the shoulder at -0.9, the wind-up, and 13 left and 46 above it
    // at 1.3, the strike.
    if (pose.attack == 0) armA = -0.9f;
    if (pose.attack == 1) armA = 1.3f;
    if (pose.attack == 2) armA = 0.8f;
    const Vec backSh = q(28, -110);
    q.c.Fill(Shape::Line(backSh, backSh + Vec{q(38), q(-20)}, q(22)), kInk);
    q.c.Fill(Shape::Line(backSh, backSh + Vec{q(38), q(-20)}, q(14)), pal.second);
    std::vector<Vec> trunk = {q(-36, -22), q(36, -22), q(28, -150), q(-28, -150)};
    q.Styled(Shape::Polygon(SmoothClosed(trunk, 6)), pal.second);
    for (float x : {-14.0f, 6.0f, 18.0f}) {
        std::vector<Vec> bark;
        gg::art::AppendQuad(bark, q(x, -40), q(x - 6, -70), q(x + 2, -100));
        q.c.Fill(Shape::Polyline(bark, q(3)), WithAlpha(Darken(pal.second, 0.5f), 0.6f));
    }
    // Leafy crown.
    Mask crown, out;
    const Vec cc = q(0, -176);
    const Vec blobs[] = {{-46, 0}, {0, -30}, {46, 0}, {-24, 20}, {26, 20}, {0, 0}, {-60, 26}, {62, 24}};
    // The crown is united from circles like the mage's beard, with one ink outline around the
    // whole. The first six blobs have radius 40 and the last two, at the sides, 26. The 8 must
    // match the number of entries in `blobs`.
    for (int i = 0; i < 8; ++i) {
        const float r = q(i < 6 ? 40.0f : 26.0f);
        crown.Unite(q.c.Cover(Shape::Circle(cc + Vec{q(blobs[i].x), q(blobs[i].y)}, r)));
        out.Unite(q.c.Cover(Shape::Circle(cc + Vec{q(blobs[i].x), q(blobs[i].y)}, r), q(4)));
    }
    q.c.Fill(out, kInk);
    q.c.Fill(crown, Paint::Linear(cc - Vec{q(60), q(70)}, cc + Vec{q(40), q(60)}, Lighten(pal.main, 0.3f), Darken(pal.main, 0.3f)));
    for (int i = 0; i < 3; ++i) {
        Mask hi = q.c.Cover(Shape::Ellipse(cc + Vec{q(blobs[i].x - 10), q(blobs[i].y - 14)}, q(16), q(9), -0.5f));
        // Keeps the highlight within the leaves, off the ink and the empty picture around them.
        hi.Intersect(crown);
        q.c.Fill(hi, WithAlpha(Lighten(pal.main, 0.6f), 0.5f));
    }
    for (Vec a : {Vec{-30, -190}, Vec{24, -160}, Vec{40, -196}}) q.Ink(Shape::Circle(q(a.x, a.y), q(6)), pal.accent, 3);
    // Face.
    for (float s : {-1.0f, 1.0f}) {
        const Vec e = q(-8 + s * 12, -96);
        q.c.Fill(Shape::Line(e + Vec{q(-9), q(s * -3 - 12)}, e + Vec{q(9), q(s * 3 - 12)}, q(6)), Darken(pal.second, 0.6f));
    }
    Eyes(q, q(-20, -92), q(4, -92), q(5.5f), pal.eyes);
    q.Ink(Shape::Ellipse(q(-8, -64), q(11), q(pose.attack == 1 ? 11.0f : 6.0f)), Hex(0x2a1a18), 3);
    // The front arm is painted last so that it passes over trunk, face and crown.
    const Vec sh = q(-28, -100);
    const Vec hand = sh + Vec{std::cos(kPi + armA) * q(48), std::sin(kPi + armA) * q(48)};
    q.c.Fill(Shape::Line(sh, hand, q(22)), kInk);
    q.c.Fill(Shape::Line(sh, hand, q(14)), pal.second);
    for (float a : {-0.6f, 0.0f, 0.6f}) {
        const Vec tw = hand + Vec{std::cos(kPi + armA + a) * q(16), std::sin(kPi + armA + a) * q(16)};
        q.c.Fill(Shape::Line(hand, tw, q(12)), kInk);
        q.c.Fill(Shape::Line(hand, tw, q(6)), pal.second);
    }
    q.Ink(Shape::Circle(hand + Vec{q(-4), q(-6)}, q(10)), pal.main, 3);
}

void DrawGolem(const Pen& p, const Pose& pose, const Palette& pal) {
    const float bob = pose.attack >= 0 ? 0.0f : -std::fabs(std::sin(pose.phase)) * 3;
    GroundShadow(p.c, p(0, 0), p(60), p(10));
    for (float s : {-1.0f, 1.0f}) {
        const float sw = pose.attack >= 0 ? 0.0f : std::sin(pose.phase) * s * 8;
        // Only the leg that is moving forward rises, by up to 5 units. On attack frames the phase
        // is 0, so both feet stay down without a test of their own.
        const float lift = std::max(0.0f, std::sin(pose.phase) * s) * 5;
        p.Styled(Shape::RoundRect(p(s * 22 - 16 - sw, -50).x, p(0, -50 - lift).y, p(32), p(50), p(8)), Darken(pal.main, 0.1f));
    }
    const Pen q{p.c, p.base + Vec{0, p(bob)}, p.k};
    q.Styled(Shape::Circle(q(40, -118), q(20)), Darken(pal.main, 0.15f));
    q.Styled(Shape::RoundRect(q(40, -110).x - q(14), q(0, -110).y, q(28), q(54), q(10)), Darken(pal.main, 0.2f));
    q.Styled(Shape::RoundRect(q(-52, -160).x, q(0, -160).y, q(104), q(112), q(22)), pal.main);
    // Cracks and moss.
    q.c.Fill(Shape::Polyline({q(-30, -150), q(-20, -130), q(-28, -112)}, q(3)), WithAlpha(Darken(pal.main, 0.5f), 0.7f));
    q.c.Fill(Shape::Polyline({q(30, -80), q(20, -66), q(26, -54)}, q(3)), WithAlpha(Darken(pal.main, 0.5f), 0.7f));
    for (Vec m : {Vec{-40, -158}, Vec{-26, -162}, Vec{36, -60}}) q.c.Fill(Shape::Ellipse(q(m.x, m.y), q(12), q(6)), Hex(0x7ec85a));
    // Rune.
    const Vec r = q(-2, -106);
    q.c.Fill(Shape::Circle(r, q(26)), Paint::Radial(r, q(26), WithAlpha(pal.eyes, 0.6f), WithAlpha(pal.eyes, 0)));
    q.c.Fill(Shape::Polyline(gg::art::StarPoints(r, q(13), q(13), 4, 0), q(4), true), pal.eyes);
    q.Styled(Shape::RoundRect(q(-30, -196).x, q(0, -196).y, q(54), q(40), q(12)), Lighten(pal.main, 0.05f));
    q.c.Fill(Shape::RoundRect(q(-28, -182).x, q(0, -182).y, q(40), q(12), q(6)), Hex(0x2a2038));
    Eyes(q, q(-20, -176), q(-2, -176), q(4.5f), pal.eyes);
    if (pal.boss) {
        // Shoulder plates and a crown of gold set into the stone.
        for (float x : {-40.0f, 40.0f}) q.Styled(Shape::Ellipse(q(x, -150), q(24), q(14)), pal.accent, 3);
        Crown(q.c, q(-3, -198), q.k * 1.2f, 0, pal.accent);
    }
    // Front arm: raised on the wind-up, slammed on the strike.
    Vec fist = q(-66, -66);
    // The fist's place sets the whole arm, since the upper arm is simply a line from shoulder to
    // fist. It goes from 196 above the ground on the wind-up to 28 on the strike, where the
    // block's lower edge is 8 above the ground.
    if (pose.attack == 0) fist = q(-50, -196);
    if (pose.attack == 1) fist = q(-92, -28);
    if (pose.attack == 2) fist = q(-74, -90);
    const Vec sh = q(-44, -134);
    q.c.Fill(Shape::Line(sh, fist, q(36)), kInk);
    q.c.Fill(Shape::Line(sh, fist, q(28)), Darken(pal.main, 0.05f));
    q.Styled(Shape::Circle(sh, q(20)), Lighten(pal.main, 0.05f));
    q.Styled(Shape::RoundRect(fist.x - q(22), fist.y - q(20), q(44), q(40), q(12)), Lighten(pal.main, 0.08f));
    if (pose.attack == 1) {
        // All four angles have a negative sine, so the lines of the blow fly upwards and to the
        // sides, from 30 to 50 units away from the fist.
        for (float a : {-2.6f, -2.0f, -1.2f, -0.6f}) {
            const Vec d{std::cos(a), std::sin(a)};
            q.c.Fill(Shape::Line(fist + d * q(30), fist + d * q(50), q(6)), WithAlpha(kWhite, 0.85f));
        }
    }
}

struct Kind {
    // Picture size in pixels at 144 per unit, like baseY, the row of the feet. MakeEnemy scales
    // all of these and k by one factor, so a boss's numbers are written at full density too.
    int w, h;
    float baseY;  // from the top
    float k;
    void (*draw)(const Pen&, const Pose&, const Palette&);
    Palette pal;
};

// The row is the kind's number, so the rows must stay in the order of EnemyKind and kEnemyNames. A
// row left out at the end would still compile, with a null `draw`. Bosses reuse the common
// drawings at a k of 2.0 to 2.2.
const Kind& KindOf(int kind) {
    static const Kind kinds[kEnemyKinds] = {
        {176, 200, 192, 1.0f, DrawKnight, {Hex(0xc7ccd6), Hex(0xd94a4a), Hex(0xf0524d), Hex(0xffe066), false}},
        {176, 200, 192, 1.0f, DrawArcher, {Hex(0x3f9a8a), Hex(0x5a4a3a), Hex(0xffc531), Hex(0x9cf06a), false}},
        {176, 232, 224, 1.0f, DrawMage, {Hex(0x7a4fc4), Hex(0x5a3a8a), Hex(0xff7bd5), Hex(0xfff3a0), false}},
        {320, 272, 260, 1.0f, DrawDragon, {Hex(0xe0463f), Hex(0xa8323a), Hex(0xffd9a0), Hex(0xffe066), false}},
        {224, 272, 264, 1.0f, DrawTreeEnemy, {Hex(0x4fa83f), Hex(0x8a5a36), Hex(0xff6b6b), Hex(0xffd54a), false}},
        {240, 256, 248, 1.0f, DrawGolem, {Hex(0x8e9ab0), Hex(0x6e7890), Hex(0x7ec85a), Hex(0x6fe0ff), false}},
        {432, 448, 436, 2.2f, DrawKnight, {Hex(0x5e8a3c), Hex(0x3c5a28), Hex(0xb050e0), Hex(0xff5050), true}},  // goblin green
        {640, 544, 520, 2.0f, DrawDragon, {Hex(0xb3172f), Hex(0x6c0c1e), Hex(0xffc531), Hex(0xffe066), true}},  // crimson
        {480, 560, 548, 2.0f, DrawTreeEnemy, {Hex(0xd9822b), Hex(0x5e3c24), Hex(0xffe066), Hex(0xff5050), true}},
        {640, 544, 520, 2.0f, DrawDragon, {Hex(0x6cbce8), Hex(0x2f6aa8), Hex(0xe8f8ff), Hex(0x6fe0ff), true}},
        {480, 560, 548, 2.1f, DrawGolem, {Hex(0xa89c8a), Hex(0x7a6e60), Hex(0xffc531), Hex(0xffa040), true}},
        {320, 272, 260, 1.0f, DrawDragon, {Hex(0x8ccff0), Hex(0x3b7bbf), Hex(0xe8f8ff), Hex(0x6fe0ff), false}},
        {320, 272, 260, 1.0f, DrawDragon, {Hex(0x4a3d6b), Hex(0x2a2140), Hex(0x9b86c9), Hex(0xd070ff), false}},
    };
    return kinds[std::clamp(kind, 0, kEnemyKinds - 1)];
}

// Needs three name parts and a frame ending in one digit, since only the last character is read as
// its number. An unknown kind stays 0 and draws the first row.
gg::Sprite MakeEnemy(const std::string& name) {
    // enemy/<kind>/<frame>
    const std::vector<std::string> parts = SplitName(name);
    int kind = 0;
    for (int i = 0; i < kEnemyKinds; ++i)
        if (parts[1] == kEnemyNames[i]) kind = i;
    const Kind& kd = KindOf(kind);
    // Bosses are big on screen already; drawing them at 96 pixels per unit keeps them sharp
    // at a fraction of the cost.
    const float ppu = kd.pal.boss ? 96.0f : P;
    const float f = ppu / P;
    const std::string& frame = parts[2];
    const int n = frame.back() - '0';
    // Bosses use a factor of 96 / 144. The 640 × 544 dragon becomes 426 × 362 pixels with its feet
    // at row 346.7, and its k of 2 becomes 1.33. Since Make is told 96 pixels per unit, its size
    // in the world stays the same.
    const int iw = int(float(kd.w) * f), ih = int(float(kd.h) * f);
    const float baseY = kd.baseY * f;
    // The pivot is counted from the bottom as a share of the height, and taken from the
    // rounded-down height so that it fits the real picture: (362 - 346.7) / 362 is about 0.04.
    const float pivotY = (float(ih) - baseY) / float(ih);
    if (frame.starts_with("death")) {
        // Death frames are made from the first walk frame: a white flash, then a squash and fade.
        // Enlarged, from the walk frame enlarged alike.
        const std::string walkName = "enemy/" + parts[1] + "/walk0";
        const gg::Sprite src = gg::art::ScaledDrawing::Current() ? DrawSprite(walkName) : GetSprite(walkName);
        static const float sx[4] = {1.0f, 1.12f, 1.28f, 1.45f}, sy[4] = {1.0f, 0.78f, 0.5f, 0.22f};
        static const float white[4] = {0.8f, 0.35f, 0.15f, 0.0f}, alpha[4] = {1.0f, 0.85f, 0.55f, 0.25f};
        gg::Image walk(src->image->width, src->image->height);
        // When only the size is wanted, stops before any pixels are asked for. This gives a death
        // frame the size of the walk frame, so Resampled has to return that same size, or the two
        // ways of making the picture would disagree.
        if (gg::art::SizeOnly::Active()) return Make(name, std::move(walk), ppu, 0.5f, pivotY);
        walk.pixels = src->image->Pixels();  // the walk frame may be kept in a file
        // Frame 0 keeps the walk frame's shape and is only whitened. Later ones grow wider and
        // flatter, up to 1.45 by 0.22, while the white and the opacity go down.
        gg::Image img = n == 0 ? walk : Resampled(walk, sx[n], sy[n]);
        TintTowards(img, kWhite, white[n], alpha[n]);
        return Make(name, std::move(img), ppu, 0.5f, pivotY);
    }
    Pose pose;
    // Four frames a quarter turn apart: 0, pi / 2, pi and 3 pi / 2. The next step would be a full
    // turn, so the loop closes without a jump.
    if (frame.starts_with("walk")) pose.phase = float(n) * kPi / 2;
    else pose.attack = n;
    gg::Image img(iw, ih);
    Canvas c(img);
    const Pen pen{c, {float(iw) * 0.5f, baseY}, kd.k * f};
    if (kd.pal.boss) {
        // Bosses stand in a menacing glow of their own colour that fades out well inside the picture.
        const Vec mid{float(iw) * 0.5f, float(ih) * 0.5f};
        // 0.48 of the shorter side keeps the circle within the picture, so the glow is not cut off
        // at an edge: for the 426 × 362 dragon it is about 174, against 181 from the middle to the
        // edge.
        const float r = float(std::min(iw, ih)) * 0.48f;
        c.Fill(Shape::Circle(mid, r), Paint::Radial(mid, r, WithAlpha(kd.pal.main, 0.3f), WithAlpha(kd.pal.main, 0)));
    }
    kd.draw(pen, pose, kd.pal);
    return Make(name, std::move(img), ppu, 0.5f, pivotY);
}

}  // namespace

// The names made here are the ones that the makers take apart again, so order of parts and
// spelling must match on both sides. With five elements, ranks and poses and thirteen kinds of
// enemy, that gives 125 slimes, the ring and 13 × 11 = 143 enemy frames.
void AddCreatureEntries(std::vector<Entry>& out) {
    static const char* const poses[kSlimePoses] = {"idle", "squash", "stretch", "sleep", "work"};
    for (const char* e : kElementNames)
        for (const char* r : kRankNames)
            for (const char* p : poses) out.push_back({std::string("slime/") + e + "/" + r + "/" + p, MakeSlime});
    // Has only two parts, where MakeSlime reads four, so it needs a maker of its own.
    out.push_back({"slime/ring", MakeRing});
    for (const char* k : kEnemyNames) {
        const std::string base = std::string("enemy/") + k + "/";
        // The counts of 4, 3 and 4 must agree with EnemyFrames, with the tables of four steps for
        // the death frames and with the quarter turns of the walk.
        for (int i = 0; i < 4; ++i) out.push_back({base + "walk" + std::to_string(i), MakeEnemy});
        for (int i = 0; i < 3; ++i) out.push_back({base + "attack" + std::to_string(i), MakeEnemy});
        for (int i = 0; i < 4; ++i) out.push_back({base + "death" + std::to_string(i), MakeEnemy});
    }
}

}  // namespace art::kit
