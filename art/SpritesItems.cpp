// Things: shots, effects, drops, item icons, the creator's machine and the mine's tools.
#include <algorithm>
#include <tuple>

#include "art/SpriteKit.h"

namespace art::kit {

// Builds the coin from back to front: a darkened disc shifted down by a tenth of the radius, then
// the lit face over it, so only a crescent of the lower disc stays visible as the coin's edge. At
// r = 24 that edge is 2.4 pixels deep. The ink line is a fixed 3 pixels, so r has to stay well
// above 3.
void DrawCoin(Canvas& c, Vec o, float r, Color face) {
    c.Fill(Shape::Circle(o + Vec{0, r * 0.1f}, r), kInk);
    c.Fill(Shape::Circle(o + Vec{0, r * 0.1f}, r - 3), Darken(face, 0.4f));
    c.Fill(Shape::Circle(o, r), kInk);
    c.Fill(Shape::Circle(o, r - 3), Paint::Linear(o - Vec{r, r}, o + Vec{r, r}, Lighten(face, 0.45f), Darken(face, 0.2f)));
    // The inner ring scales with the coin but has a floor of 2 pixels. At r = 24 the scaled width
    // is 1.92, so the floor is what applies.
    c.Stroke(Shape::Circle(o, r * 0.7f), std::max(2.0f, r * 0.08f), Darken(face, 0.28f));
    // A little slime emblem.
    std::vector<Vec> blob;
    // Half the width of the emblem. The two curves below run from the lower left over the top to
    // the lower right, and the polygon's closing edge supplies the flat base.
    const float s = r * 0.42f;
    gg::art::AppendCubic(blob, o + Vec{-s, s * 0.6f}, o + Vec{-s, -s * 0.5f}, o + Vec{-s * 0.5f, -s}, o + Vec{0, -s});
    gg::art::AppendCubic(blob, o + Vec{0, -s}, o + Vec{s * 0.5f, -s}, o + Vec{s, -s * 0.5f}, o + Vec{s, s * 0.6f});
    c.Fill(Shape::Polygon(blob), Darken(face, 0.25f));
    // The same outline again, moved a little up and left over the dark copy. The thin dark sliver
    // left at the lower right makes the emblem look raised.
    c.Fill(Shape::Polygon(blob).Translated({-r * 0.03f, -r * 0.04f}), Lighten(face, 0.25f));
    Mask hi = c.Cover(Shape::Ellipse(o + Vec{-r * 0.38f, -r * 0.42f}, r * 0.3f, r * 0.14f, -0.7f));
    c.Fill(hi, WithAlpha(kWhite, 0.7f));
}

// Draws a cut stone that reaches r to either side of o, 0.55 r above it and 0.85 r below, so o is
// not the vertical middle. The coloured drops, rings and the greatsword share it at sizes from 8
// to 24.
void DrawGem(Canvas& c, Vec o, float r, Color face) {
    const std::vector<Vec> outline = {o + Vec{-r * 0.55f, -r * 0.55f}, o + Vec{r * 0.55f, -r * 0.55f}, o + Vec{r, -r * 0.12f},
                                      o + Vec{0, r * 0.85f}, o + Vec{-r, -r * 0.12f}};
    c.Shadow(Shape::Polygon(outline), {0, r * 0.12f}, r * 0.2f, kShadow);
    // The line is centred on the outline and goes down before the fill, so the fill hides its
    // inner half and about half the width shows. Below r = 25 the 3 pixel floor decides the width.
    c.Fill(Shape::Polyline(outline, std::max(3.0f, r * 0.12f), true), InkFor(face));
    // This base coat is also the upper left facet: none of the polygons below covers the triangle
    // between the left corner and the table, so the plain face colour stays visible there.
    c.Fill(Shape::Polygon(outline), face);
    // Facets: table light, crown mid, pavilion shaded.
    c.Fill(Shape::Polygon({o + Vec{-r * 0.55f, -r * 0.55f}, o + Vec{r * 0.55f, -r * 0.55f}, o + Vec{r * 0.3f, -r * 0.12f}, o + Vec{-r * 0.3f, -r * 0.12f}}),
           Lighten(face, 0.45f));
    // The three lower facets meet at the bottom point and share the girdle height of -0.12 r. If a
    // corner moves, it has to move in the outline and in each neighbouring facet, or the base coat
    // shows through the gap.
    c.Fill(Shape::Polygon({o + Vec{-r, -r * 0.12f}, o + Vec{-r * 0.3f, -r * 0.12f}, o + Vec{0, r * 0.85f}}), Lighten(face, 0.15f));
    c.Fill(Shape::Polygon({o + Vec{r, -r * 0.12f}, o + Vec{r * 0.3f, -r * 0.12f}, o + Vec{0, r * 0.85f}}), Darken(face, 0.3f));
    c.Fill(Shape::Polygon({o + Vec{-r * 0.3f, -r * 0.12f}, o + Vec{r * 0.3f, -r * 0.12f}, o + Vec{0, r * 0.85f}}), Darken(face, 0.05f));
    c.Fill(Shape::Polygon({o + Vec{r * 0.55f, -r * 0.55f}, o + Vec{r, -r * 0.12f}, o + Vec{r * 0.3f, -r * 0.12f}}), Darken(face, 0.15f));
    c.Fill(Shape::Line(o + Vec{-r * 0.4f, -r * 0.42f}, o + Vec{-r * 0.1f, -r * 0.42f}, std::max(2.0f, r * 0.09f)), WithAlpha(kWhite, 0.8f));
    Sparkle(c, o + Vec{r * 0.5f, -r * 0.6f}, r * 0.28f, kWhite);
}

namespace {

// Passed to Make for each sprite in this group, so equal pixel sizes mean equal sizes in units
// from one picture to the next.
constexpr float P = kPixelsPerUnit;

// ---- shots and effects --------------------------------------------------------------------

gg::Sprite MakeArrow(const std::string& name) {
    gg::Image img(112, 32);
    Canvas c(img);
    const float y = 16;
    c.Fill(Shape::Line({14, y}, {90, y}, 9), kInk);
    c.Fill(Shape::Line({14, y}, {90, y}, 4), Hex(0xd9a066));
    // The third point sits 4 pixels forward of the barbs and makes a notch in the back of the
    // head. It falls on x = 90, where the shaft ends, so the two join without a gap.
    const std::vector<Vec> head = {{108, y}, {86, y - 9}, {90, y}, {86, y + 9}};
    c.Fill(Shape::Polyline(head, 5, true), kInk);
    c.Fill(Shape::Polygon(head), Paint::Linear({86, 0}, {108, 0}, Hex(0xe8ecf4), Hex(0x9aa0b0)));
    // The factor s mirrors one feather across the shaft: the outer edge lands on y = 5 for -1 and
    // on y = 27 for 1.
    for (float s : {-1.0f, 1.0f}) {
        const std::vector<Vec> f = {{6, y + s * 11}, {26, y + s * 2}, {34, y + s * 2}, {18, y + s * 11}};
        c.Fill(Shape::Polyline(f, 4, true), kInk);
        c.Fill(Shape::Polygon(f), Hex(0xf0524d));
    }
    return Make(name, std::move(img), P);
}

gg::Sprite MakeOrb(const std::string& name) {
    // Stays 0 when the last part of the name matches no element, so an unknown name gives an orb
    // of the first element instead of an error.
    int e = 0;
    for (int i = 0; i < kElements; ++i)
        if (SplitName(name).back() == kElementNames[i]) e = i;
    const Color col = ElementColor(e), glow = ElementGlow(e);
    gg::Image img(72, 72);
    Canvas c(img);
    const Vec o{36, 36};
    // The glow falls to zero alpha at radius 35 around a centre at 36, so it ends inside the 72
    // pixel image and leaves no hard square edge.
    c.Fill(Shape::Circle(o, 35), Paint::Radial(o, 35, {{0, WithAlpha(glow, 0.9f)}, {0.45f, WithAlpha(col, 0.55f)}, {1, WithAlpha(col, 0)}}));
    c.Fill(Shape::Circle(o, 16), Darken(col, 0.35f));
    c.Fill(Shape::Circle(o, 14), Paint::Radial(o - Vec{4, 4}, 18, kWhite, col));
    c.Fill(Shape::Circle(o - Vec{5, 5}, 4), WithAlpha(kWhite, 0.9f));
    Sparkle(c, o + Vec{14, -14}, 7, kWhite, 0.9f);
    return Make(name, std::move(img), P);
}

gg::Sprite MakeRock(const std::string& name) {
    gg::Image img(56, 56);
    Canvas c(img);
    const std::vector<Vec> pts = {{10, 30}, {16, 12}, {34, 8}, {48, 20}, {46, 40}, {28, 48}, {12, 42}};
    c.Styled(Shape::Polygon(SmoothClosed(pts, 5)), Look(Hex(0x9a8a80), 3.5f));
    c.Fill(Shape::Circle({34, 34}, 4), WithAlpha(Darken(Hex(0x9a8a80), 0.4f), 0.6f));
    return Make(name, std::move(img), P);
}

// The ball sits at the left of the image and the flame trails to the right, up to x = 92 of 96.
// The soft tail and the glow go down first so that the solid ball covers their roots.
gg::Sprite MakeFireball(const std::string& name) {
    gg::Image img(96, 64);
    Canvas c(img);
    const Vec o{30, 32};
    std::vector<Vec> tail;
    // Each curve starts where the one before it ended, which keeps the outline in one piece. The
    // straight closing edge runs down through the ball's centre, where the disc painted later
    // hides most of it.
    gg::art::AppendCubic(tail, o + Vec{0, -22}, o + Vec{26, -26}, o + Vec{44, -14}, o + Vec{62, -4});
    gg::art::AppendCubic(tail, o + Vec{62, -4}, o + Vec{50, 2}, o + Vec{56, 10}, o + Vec{50, 16});
    gg::art::AppendCubic(tail, o + Vec{50, 16}, o + Vec{36, 22}, o + Vec{20, 24}, o + Vec{0, 22});
    c.Fill(c.Cover(Shape::Polygon(tail)).Blurred(2), Hex(0xff7b3a, 0.8f));
    c.Fill(Shape::Circle(o, 28), Paint::Radial(o, 28, Hex(0xffb040, 0.8f), Hex(0xff5020, 0)));
    c.Fill(Shape::Circle(o, 17), Hex(0xd9401f));
    c.Fill(Shape::Circle(o, 15), Paint::Radial(o - Vec{4, 4}, 18, Hex(0xfff8d0), Hex(0xff8a30)));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeDarkOrb(const std::string& name) {
    gg::Image img(72, 72);
    Canvas c(img);
    const Vec o{36, 36};
    c.Fill(Shape::Circle(o, 35), Paint::Radial(o, 35, Hex(0x8a3dc9, 0.8f), Hex(0x3a1460, 0)));
    c.Fill(Shape::Circle(o, 17), kInk);
    // The reverse of the element orb: the gradient starts dark and its centre is shifted to the
    // lower right. The upper left rim is farthest from that centre and so gets the brightest
    // purple, next to the arc drawn there.
    c.Fill(Shape::Circle(o, 15), Paint::Radial(o + Vec{4, 4}, 18, Hex(0x1a0a2a), Hex(0x7a3dc0)));
    c.Fill(Shape::Arc(o, 10, kPi * 1.1f, kPi * 1.5f, 3), Hex(0xe0a0ff));
    return Make(name, std::move(img), P);
}

// Draws one frame of a blast from the frame number in the name. Everything derives from t, so the
// ring grows while lines thin out and colours fade. The name must have all four parts, and
// std::stoi throws if the last is not a number.
gg::Sprite MakeExplosion(const std::string& name) {
    // fx/explosion/<element>/<frame>
    const std::vector<std::string> parts = SplitName(name);
    // Taken from the third part and not the last, since the last part is the frame. An unknown
    // element falls back to 0.
    int e = 0;
    for (int i = 0; i < kElements; ++i)
        if (parts[2] == kElementNames[i]) e = i;
    const int f = std::stoi(parts[3]);
    // Needs kExplosionFrames to be at least 2, since the divisor would otherwise be zero.
    const float t = float(f) / float(kExplosionFrames - 1);  // 0..1
    // Element 0 uses two fixed warm colours here, so a change to its entry in ElementColor or
    // ElementGlow does not reach its explosion.
    const Color col = e == 0 ? Hex(0xffb040) : ElementColor(e), glow = e == 0 ? Hex(0xfff3a0) : ElementGlow(e);
    gg::Image img(176, 176);
    Canvas c(img);
    const Vec o{88, 88};
    // The square holds the brightness up at first and drops it late: 1 at the start, 0.8 at t =
    // 0.5 and 0.2 at t = 1.
    const float fade = 1 - 0.8f * t * t;  // the last frame is faint, not gone
    // The square root makes the blast jump out and then slow down. The radius goes from 24 to 80,
    // and at t = 0.25 it is already 52, half of the growth in a quarter of the time.
    const float r = 24 + 56 * std::sqrt(t);
    c.Fill(Shape::Circle(o, r + 12), Paint::Radial(o, r + 12, WithAlpha(glow, 0.9f * fade), WithAlpha(col, 0)));
    // The core is left out from frame 4 on, which leaves an open ring for the later frames.
    if (f < 4) {
        // A puffy core made of overlapping circles.
        Mask puff = c.Cover(Shape::Circle(o, r * 0.6f));
        // The seven circles are joined into one mask and filled once. Filling them one by one with
        // a translucent colour would show a denser patch at each overlap. The 0.4 radians per
        // frame turn the cloud as it grows.
        for (int i = 0; i < 7; ++i) {
            const float a = float(i) * 2 * kPi / 7 + float(f) * 0.4f;
            puff.Unite(c.Cover(Shape::Circle(o + Vec{std::cos(a), std::sin(a)} * (r * 0.55f), r * 0.38f)));
        }
        c.Fill(puff, Paint::Radial(o, r, WithAlpha(kWhite, fade), WithAlpha(col, fade * 0.9f)));
    }
    // The ring thins from 12 pixels towards nothing, but the floor of 2 keeps it visible in the
    // last frame.
    c.Stroke(Shape::Circle(o, r), std::max(2.0f, 12 * (1 - t)), WithAlpha(Lighten(col, 0.3f), fade));
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4 + 0.3f;
        const Vec d{std::cos(a), std::sin(a)};
        // The rays start near the ring and shrink with time. At t = 0 one runs from 27.6 to 49.6,
        // a length of 22; at t = 1 only 4 pixels are left.
        const float d0 = r * 0.9f + 6, d1 = d0 + 18 * (1 - t) + 4;
        c.Fill(Shape::Line(o + d * d0, o + d * d1, 6 * (1 - t) + 2), WithAlpha(glow, fade));
    }
    // Sparkles appear from the third frame on. Subtracting t from 1.2 and not from 1 leaves them a
    // size of 1.6 in the last frame.
    if (f >= 2) {
        for (int i = 0; i < 5; ++i) {
            const float a = float(i) * 1.3f + 0.5f;
            Sparkle(c, o + Vec{std::cos(a), std::sin(a)} * (r + 8), 8 * (1.2f - t), kWhite, fade);
        }
    }
    return Make(name, std::move(img), P);
}

// ---- drops --------------------------------------------------------------------------------

gg::Sprite MakeDrop(const std::string& name) {
    // Only the last part of the name counts. The final branch takes whatever the tests above did
    // not match, and that is how gem_black gets its dark stone. Coins sit 2 pixels higher than
    // gems to leave room for the edge that hangs below them.
    const std::string kind = SplitName(name).back();
    gg::Image img(64, 64);
    Canvas c(img);
    if (kind == "silver") DrawCoin(c, {32, 30}, 24, Hex(0xd9dde6));
    else if (kind == "red") DrawCoin(c, {32, 30}, 24, Hex(0xf0645d));
    else if (kind == "gold") DrawCoin(c, {32, 30}, 24, Hex(0xffc531));
    else if (kind == "gem_red") DrawGem(c, {32, 32}, 24, Hex(0xf0404d));
    else if (kind == "gem_blue") DrawGem(c, {32, 32}, 24, Hex(0x4ea6f2));
    else if (kind == "gem_yellow") DrawGem(c, {32, 32}, 24, Hex(0xffd23a));
    else DrawGem(c, {32, 32}, 24, Hex(0x4a3a62));
    return Make(name, std::move(img), P);
}

// ---- item icons ---------------------------------------------------------------------------

// An outlined fill, as the creatures are drawn.
void InkFill(Canvas& c, const Shape& s, Color col, float ow = 4.0f) {
    // The ink must come first. It is laid from a cover taken with the extra width ow, and the
    // colour on top then leaves only the outer band of it visible.
    c.Fill(c.Cover(s, ow), kInk);
    c.Fill(s, col);
}

// The body's colour when one is set, else the material's own.
Color Own(const Color* body, Color plain) { return body ? *body : plain; }

// Ore: a rock with veins of the rank colour.
void MaterialOre(Canvas& c, int, Color rc, const Color* body) {
    const std::vector<Vec> rock = {{22, 80}, {30, 42}, {58, 26}, {92, 36}, {106, 70}, {90, 100}, {44, 104}};
    // A body colour is mixed into the grey instead of replacing it, so a tinted rock still reads
    // as stone. The veins keep the rank colour either way.
    c.Styled(Shape::Polygon(SmoothClosed(rock, 6)), Look(body ? Mix(Hex(0x8a7f90), *body, 0.7f) : Hex(0x8a7f90)));
    for (Vec p : {Vec{50, 58}, Vec{76, 72}, Vec{58, 86}}) {
        // With both radii equal, StarPoints gives a rounded lump with no spikes, which suits a
        // nugget.
        const std::vector<Vec> g = gg::art::StarPoints(p, 11, 11, 5, 0.3f);
        c.Fill(Shape::Polyline(g, 4, true), InkFor(rc));
        c.Fill(Shape::Polygon(g), Paint::Linear(p - Vec{8, 8}, p + Vec{8, 8}, Lighten(rc, 0.5f), rc));
    }
}

// Herb: three leaves and a flower.
void MaterialHerb(Canvas& c, int, Color rc, const Color* body) {
    const Vec o{64, 66};
    const Color leafCol = body ? Mix(Hex(0x6cc04a), *body, 0.6f) : Hex(0x6cc04a);
    for (float a : {-0.6f, 0.0f, 0.6f}) {
        // A unit vector tilted by a from straight up. The leaf's centre lies 34 along it from the
        // shared root at (64, 96), and the ellipse is rotated by the same angle, so leaf and vein
        // stay in line.
        const Vec d{std::sin(a), -std::cos(a)};
        const Shape leaf = Shape::Ellipse(o + Vec{0, 30} + d * 34, 13, 30, a);
        c.Styled(leaf, Look(leafCol));
        c.Fill(Shape::Line(o + Vec{0, 30} + d * 12, o + Vec{0, 30} + d * 56, 3), Darken(leafCol, 0.35f));
    }
    // Five petals of radius 8 stand 10 pixels from the flower's middle. The yellow disc goes on
    // afterwards to cover the place where they meet.
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 2 * kPi / 5;
        c.Styled(Shape::Circle(o + Vec{24, 8} + Vec{std::cos(a), std::sin(a)} * 10, 8), Look(rc, 3));
    }
    c.Fill(Shape::Circle(o + Vec{24, 8}, 6), Hex(0xffe066));
}

// Crystal cluster.
void MaterialCrystal(Canvas& c, int, Color rc, const Color* body) {
    const Vec o{64, 66};
    // Without a body colour the crystal itself shows the rank. With one it no longer does, so a
    // sparkle in the rank colour is added at the end. Jelly, feather and scale follow the same
    // rule with their own marks.
    const Color col = Own(body, rc);
    for (auto [dx, h, w] : {std::tuple{-22.f, 54.f, 16.f}, std::tuple{20.f, 60.f, 17.f}, std::tuple{0.f, 80.f, 20.f}}) {
        // All three columns stand on y = 104 and peak at h + w above it. The list puts the tallest
        // one last so that it is painted in front: 80 + 20 brings its tip to y = 4.
        const Vec b{o.x + dx, 104};
        const std::vector<Vec> pts = {b + Vec{-w, 0}, b + Vec{-w, -h}, b + Vec{0, -h - w}, b + Vec{w, -h}, b + Vec{w, 0}};
        c.Fill(Shape::Polyline(pts, 5, true), InkFor(col));
        c.Fill(Shape::Polygon(pts), Paint::Linear(b + Vec{-w, 0}, b + Vec{w, 0}, Lighten(col, 0.5f), Darken(col, 0.15f)));
        c.Fill(Shape::Line(b + Vec{-w * 0.4f, -8}, b + Vec{-w * 0.4f, -h + 4}, 4), WithAlpha(kWhite, 0.6f));
    }
    if (body) Sparkle(c, {40, 40}, 9, rc);
}

// Bone.
void MaterialBone(Canvas& c, int, Color rc, const Color* body) {
    const Vec o{64, 66};
    const Color bone = body ? Mix(Hex(0xf4ecd8), *body, 0.55f) : Hex(0xf4ecd8);
    const Vec a{34, 92}, b{94, 36};
    // The ink for the shaft and all four knobs is laid before any bone colour. Outlining piece by
    // piece would leave dark lines across the joints. The differences, 30 to 22 in width and 17 to
    // 13 in radius, both give a 4 pixel border.
    c.Fill(Shape::Line(a, b, 30), InkFor(bone));
    for (Vec e : {a, b})
        for (Vec d : {Vec{-10, -8}, Vec{8, 10}}) c.Fill(Shape::Circle(e + d, 17), InkFor(bone));
    c.Fill(Shape::Line(a, b, 22), bone);
    for (Vec e : {a, b})
        for (Vec d : {Vec{-10, -8}, Vec{8, 10}}) c.Fill(Shape::Circle(e + d, 13), bone);
    c.Fill(Shape::Line(a + Vec{6, -14}, b + Vec{-14, 2}, 5), WithAlpha(kWhite, 0.8f));
    c.Fill(Shape::Circle(o, 8), WithAlpha(rc, 0.8f));
}

// Wood log.
void MaterialWood(Canvas& c, int, Color rc, const Color* body) {
    const Color bark = body ? Mix(Hex(0xb0713c), *body, 0.65f) : Hex(0xb0713c);
    c.Styled(Shape::RoundRect(18, 46, 84, 44, 20), Look(bark));
    // The cut end goes over the right end of the log. Its rings are squashed by 0.75, the same
    // ratio as 18 to 24 here, so they run parallel to its edge.
    c.Styled(Shape::Ellipse({98, 68}, 18, 24), Look(Lighten(bark, 0.45f)));
    for (float r : {14.0f, 8.0f}) c.Stroke(Shape::Ellipse({98, 68}, r * 0.75f, r), 2.5f, bark);
    c.Fill(Shape::Ellipse({50, 44}, 12, 7, -0.3f), Hex(0x6cc04a));
    c.Fill(Shape::Circle({46, 40}, 5), rc);
}

// Jelly.
void MaterialJelly(Canvas& c, int, Color rc, const Color* body) {
    std::vector<Vec> blob;
    gg::art::AppendCubic(blob, {24, 96}, {18, 60}, {44, 30}, {64, 30});
    gg::art::AppendCubic(blob, {64, 30}, {84, 30}, {110, 60}, {104, 96});
    // Closes the outline with a slight sag. The control point at 106 pulls the middle of the base
    // down to y = 101, between corners at 96.
    gg::art::AppendQuad(blob, {104, 96}, {64, 106}, {24, 96});
    Style st = Look(Own(body, rc));
    st.highlight = 0.8f;
    c.Styled(Shape::Polygon(blob), st);
    c.Fill(Shape::Ellipse({70, 88}, 20, 6), WithAlpha(kWhite, 0.3f));
    if (body) Sparkle(c, {92, 40}, 8, rc);
}

// Feather.
void MaterialFeather(Canvas& c, int, Color rc, const Color* body) {
    const Color col = Own(body, rc);
    std::vector<Vec> f;
    gg::art::AppendCubic(f, {30, 104}, {30, 70}, {60, 24}, {100, 18});
    // Runs back from the tip to the point where the first curve began, so the two sides close into
    // one vane.
    gg::art::AppendCubic(f, {100, 18}, {100, 56}, {70, 96}, {30, 104});
    c.Styled(Shape::Polygon(f), Look(col));
    c.Fill(Shape::Line({26, 110}, {92, 28}, 4), Darken(col, 0.5f));
    for (int i = 1; i < 5; ++i) {
        // Walks along the quill at 20, 40, 60 and 80 percent of its length. For i = 2 this gives
        // (52.4, 77.2). The vector must match the quill line above, or the barbs drift off it.
        const Vec p = Vec{26, 110} + Vec{66, -82} * (float(i) * 0.2f);
        c.Fill(Shape::Line(p, p + Vec{-12, -8}, 2.5f), WithAlpha(Darken(col, 0.4f), 0.7f));
    }
    if (body) c.Fill(Shape::Circle({34, 100}, 6), rc);
}

// Scale.
void MaterialScale(Canvas& c, int, Color rc, const Color* body) {
    const Color col = Own(body, rc);
    std::vector<Vec> s;
    gg::art::AppendCubic(s, {64, 106}, {28, 86}, {20, 48}, {30, 26});
    gg::art::AppendQuad(s, {30, 26}, {64, 14}, {98, 26});
    gg::art::AppendCubic(s, {98, 26}, {108, 48}, {100, 86}, {64, 106});
    c.Styled(Shape::Polygon(s), Look(col));
    // The arc's centre lies one radius above y and only its lower quarter is drawn, so the deepest
    // point of each ridge falls on y itself, 46 and 70.
    for (float y : {46.0f, 70.0f}) c.Fill(Shape::Arc({64, y - 28}, 28, kPi * 0.25f, kPi * 0.75f, 4), WithAlpha(Darken(col, 0.4f), 0.6f));
    if (body) c.Fill(Shape::Circle({64, 84}, 6), rc);
}

// Clover: four heart-shaped leaves on a curled stem.
void MaterialClover(Canvas& c, int, Color rc, const Color* body) {
    const Vec o{64, 66};
    const Color leafCol = Own(body, Hex(0x4fb83f));
    std::vector<Vec> stem;
    gg::art::AppendQuad(stem, {64, 64}, {70, 96}, {54, 116});
    c.Fill(Shape::Polyline(stem, 10), kInk);
    c.Fill(Shape::Polyline(stem, 5), Darken(leafCol, 0.3f));
    for (int i = 0; i < 4; ++i) {
        // The quarter-turn offset puts the leaves on the diagonals and leaves the space straight
        // below free for the stem.
        const float a = kPi / 4 + float(i) * kPi / 2;
        const Vec d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        // Two lobes side by side make the heart.
        for (float side : {-1.0f, 1.0f}) c.Styled(Shape::Circle(o + d * 26 + n * (side * 10), 15), Look(leafCol, 4));
        c.Fill(Shape::Line(o + d * 6, o + d * 30, 3), Darken(leafCol, 0.35f));
    }
    // Painted last, since its radius of 8 covers the inner ends of the veins, which start 6 pixels
    // from the centre.
    c.Styled(Shape::Circle(o, 8), Look(rc, 3));
}

// Seed: a brown seed splitting, two sprouts.
void MaterialSeed(Canvas& c, int, Color rc, const Color* body) {
    const Color shell = Own(body, Hex(0xc98a4b));
    // Both sprouts come from one description mirrored about x = 64. The leaf's rotation carries
    // the sign too, otherwise both would lean the same way.
    for (float s : {-1.0f, 1.0f}) {
        std::vector<Vec> sprout;
        gg::art::AppendQuad(sprout, {64, 70}, {64 + s * 6, 44}, {64 + s * 22, 30});
        c.Fill(Shape::Polyline(sprout, 9), kInk);
        c.Fill(Shape::Polyline(sprout, 4), Hex(0x5aa83a));
        c.Styled(Shape::Ellipse({64 + s * 30, 26}, 17, 9, s * 0.5f), Look(Hex(0x7ed957), 3.5f));
    }
    // Painted after the sprouts. The shell's top edge is at y = 66, so it hides their roots at y =
    // 70 and they seem to grow out of it.
    c.Styled(Shape::Ellipse({64, 88}, 30, 22), Look(shell));
    c.Fill(Shape::Line({64, 70}, {64, 104}, 3), Darken(shell, 0.4f));
    c.Fill(Shape::Ellipse({52, 82}, 8, 5, -0.5f), WithAlpha(kWhite, 0.5f));
    c.Fill(Shape::Circle({84, 98}, 5), rc);
}

// Potion: a round flask of coloured liquid, corked in the rank colour.
void MaterialPotion(Canvas& c, int, Color rc, const Color* body) {
    const Color liquid = Own(body, Hex(0x6ad08a));
    c.Styled(Shape::RoundRect(52, 18, 24, 30, 5), Look(Hex(0xe8f4ff)));
    c.Styled(Shape::Circle({64, 78}, 34), Look(Hex(0xe8f4ff)));
    // The liquid is the flask's inner circle cut by a rectangle that starts at y = 60, which makes
    // the flat surface. The rectangle is larger than the circle on the other three sides, so
    // moving its top alone changes the filling level.
    Mask inside = c.Cover(Shape::Circle({64, 78}, 29));
    inside.Intersect(c.Cover(Shape::Rect(20, 60, 88, 60)));
    c.Fill(inside, Paint::Linear({40, 60}, {90, 110}, Lighten(liquid, 0.3f), Darken(liquid, 0.2f)));
    c.Fill(Shape::Ellipse({50, 64}, 7, 12, 0.5f), WithAlpha(kWhite, 0.7f));
    // Placed over the neck, which begins at y = 18, while the cork reaches down to y = 24 and so
    // covers the rim.
    c.Styled(Shape::RoundRect(48, 10, 32, 14, 5), Look(rc, 3.5f));
    for (Vec b : {Vec{70, 90}, Vec{58, 98}}) c.Fill(Shape::Circle(b, 4), WithAlpha(kWhite, 0.6f));
}

// Token: a medallion in the rank colour with as many stars as the rank is high.
void MaterialToken(Canvas& c, int rank, Color rc, const Color* body) {
    const Vec o{64, 66};
    // A body colour takes over the whole medallion. The rank then shows only in the number of
    // stars.
    const Color face = Own(body, rc);
    c.Styled(Shape::Circle(o, 46), Look(Darken(face, 0.25f)));
    c.Fill(Shape::Circle(o, 36), Paint::Linear(o - Vec{36, 36}, o + Vec{36, 36}, Lighten(face, 0.5f), face));
    c.Stroke(Shape::Circle(o, 36), 4, Hex(0xffc531));
    // Rank index 0 is the highest: it gets four stars, 1 gets three, 2 gets two, and the floor
    // gives both 3 and 4 a single star.
    const int stars = std::max(1, 4 - rank);
    for (int i = 0; i < stars; ++i) {
        // Centres the row on the medallion whatever the count. Four stars stand at -27, -9, 9 and
        // 27 from the middle.
        const float x = o.x + (float(i) - float(stars - 1) * 0.5f) * 18;
        const std::vector<Vec> st = gg::art::StarPoints({x, o.y}, stars > 2 ? 10 : 15, stars > 2 ? 4.5f : 6.5f, 5);
        c.Fill(Shape::Polyline(st, 4, true), kInk);
        c.Fill(Shape::Polygon(st), kWhite);
    }
}

// Shard: one long splinter of crystal.
void MaterialShard(Canvas& c, int, Color rc, const Color* body) {
    const Color col = Own(body, rc);
    const std::vector<Vec> pts = {{46, 108}, {34, 60}, {62, 14}, {92, 58}, {78, 108}};
    c.Fill(Shape::Polyline(pts, 5, true), InkFor(col));
    c.Fill(Shape::Polygon(pts), Paint::Linear({34, 60}, {92, 60}, Lighten(col, 0.5f), Darken(col, 0.2f)));
    // Shades the part right of the line from the tip straight down, which turns the flat outline
    // into two faces with a ridge between them.
    c.Fill(Shape::Polygon({{62, 14}, {62, 108}, {78, 108}, {92, 58}}), WithAlpha(Darken(col, 0.25f), 0.6f));
    c.Fill(Shape::Line({48, 92}, {44, 62}, 4), WithAlpha(kWhite, 0.7f));
    Sparkle(c, {88, 28}, 9, rc);
}

// Fang: a curved tooth.
void MaterialFang(Canvas& c, int, Color rc, const Color* body) {
    const Color tooth = Own(body, Hex(0xf4ecd8));
    std::vector<Vec> f;
    gg::art::AppendCubic(f, {30, 28}, {60, 20}, {98, 24}, {102, 30});
    gg::art::AppendCubic(f, {102, 30}, {100, 70}, {80, 100}, {46, 112});
    gg::art::AppendCubic(f, {46, 112}, {62, 88}, {58, 52}, {30, 28});
    c.Styled(Shape::Polygon(f), Look(tooth));
    c.Fill(Shape::Line({80, 36}, {70, 80}, 5), WithAlpha(kWhite, 0.8f));
    // The band lies over the root of the tooth and carries the rank stud, so it has to follow the
    // tooth itself.
    c.Fill(Shape::RoundRect(30, 18, 74, 14, 6), Darken(tooth, 0.3f));
    c.Fill(Shape::Circle({40, 24}, 6), rc);
}

// Crafting materials by variant; the rank colour marks each one. `body` is the item's own colour
// when it has one (see kItemTints), else the look's.
void Material(Canvas& c, int v, int rank, const Color* body) {
    using Draw = void (*)(Canvas&, int, Color, const Color*);
    // The position in this table is the variant number used in item names. Inserting or moving an
    // entry changes the picture behind existing names, and an entry added at the end also becomes
    // the fallback.
    static constexpr Draw kMaterials[] = {MaterialOre,   MaterialHerb,    MaterialCrystal, MaterialBone,  MaterialWood,
                                          MaterialJelly, MaterialFeather, MaterialScale,   MaterialClover, MaterialSeed,
                                          MaterialPotion, MaterialToken,  MaterialShard,   MaterialFang};  // the last for any other
    const int last = int(std::size(kMaterials)) - 1;
    // Numbers below the last index select their own entry. The last index itself, anything above
    // it and negative values all end at the final entry, so the lookup stays inside the table.
    kMaterials[v >= 0 && v < last ? v : last](c, rank, RankColor(rank), body);
}

// Weapons and accessories: `v` picks the shape, `body` (when set) the colour of the part that is
// not the rank's.
void SwordIcon(Canvas& c, int v, Color rc, const Color* body) {
    // The pickaxe shares nothing with the blade geometry below, so it is finished here and returns
    // early.
    if (v == 4) {  // pickaxe
        const Color head = body ? *body : Hex(0xb9bccb);
        c.Fill(Shape::Line({34, 108}, {86, 32}, 16), kInk);
        c.Fill(Shape::Line({34, 108}, {86, 32}, 9), Hex(0x8a5530));
        std::vector<Vec> h;
        gg::art::AppendQuad(h, {30, 34}, {70, 6}, {112, 44}, 12);
        // The head is one thick curve drawn twice, 26 wide in ink and 18 wide in metal, which
        // leaves a 4 pixel border.
        c.Fill(Shape::Polyline(h, 26), kInk);
        c.Fill(Shape::Polyline(h, 18), Paint::Linear({30, 20}, {112, 44}, Lighten(head, 0.4f), Darken(head, 0.15f)));
        InkFill(c, Shape::Circle({80, 30}, 10), rc, 3);
        return;
    }
    const Color steel = body ? Lighten(*body, 0.15f) : Hex(0xe8ecf4);
    const Vec a{32, 98}, tip{104, 24};
    // The unit direction from grip to tip, about (0.70, -0.72). Together with its perpendicular n
    // it forms the sword's own axes, so blade, guard, grip and pommel all follow if a or tip is
    // moved.
    const Vec d = (tip - a) * (1.0f / std::sqrt((tip - a).x * (tip - a).x + (tip - a).y * (tip - a).y));
    const Vec n{-d.y, d.x};
    // Broadsword, rapier, curved sabre, greatsword.
    const float w = v == 0 ? 10.0f : v == 1 ? 5.0f : v == 2 ? 9.0f : 15.0f;
    const Vec g = a + d * 16;
    std::vector<Vec> blade;
    // Both control points lie on the n side of the line to the tip, the outer one at w + 12 = 21
    // and the inner one at 4. The two edges therefore bend the same way and give a curve that
    // narrows to the point.
    if (v == 2) {
        gg::art::AppendQuad(blade, g + n * w, tip - d * 30 + n * (w + 12), tip, 10);
        gg::art::AppendQuad(blade, tip, tip - d * 30 + n * 4, g - n * w, 10);
    } else {
        blade = {g + n * w, tip - d * 14 + n * w, tip, tip - d * 14 - n * w, g - n * w};
    }
    c.Fill(Shape::Polyline(blade, 6, true), kInk);
    // Look gets 0 here because the ink line around the blade has just been drawn as a separate
    // polyline.
    c.Styled(Shape::Polygon(blade), Look(steel, 0));
    c.Fill(Shape::Line(g + d * 4, tip - d * 16, v == 1 ? 1.5f : 2.5f), WithAlpha(kWhite, 0.8f));
    if (v == 3) c.Fill(Shape::Line(g + d * 8, tip - d * 22, 3), WithAlpha(Darken(steel, 0.35f), 0.8f));
    const float gw = v == 0 ? 22.0f : v == 1 ? 12.0f : v == 2 ? 16.0f : 28.0f;
    if (v == 1) {  // a cup guard
        InkFill(c, Shape::Circle(g, 13), Lighten(rc, 0.15f), 3);
    } else {
        c.Fill(Shape::Line(g + n * gw, g - n * gw, 16), kInk);
        c.Fill(Shape::Line(g + n * gw, g - n * gw, 9), Lighten(rc, 0.15f));
    }
    // The grip is laid over the middle of the guard, and the stud or gem at g comes last to cover
    // the crossing.
    c.Fill(Shape::Line(a - d * 8, g, 16), kInk);
    c.Fill(Shape::Line(a - d * 8, g, 9), Hex(0x8a5530));
    c.Fill(Shape::Circle(a - d * 12, 9), kInk);
    c.Fill(Shape::Circle(a - d * 12, 6), rc);
    if (v == 3) DrawGem(c, g, 8, rc);
    else c.Fill(Shape::Circle(g, 5.5f), Lighten(rc, 0.5f));
}

void BowIcon(Canvas& c, int v, Color rc, const Color* body) {
    // With no body colour, even variants are wooden and odd ones metal, so the long bow and the
    // crossbow come out pale.
    const Color wood = body ? Lighten(*body, 0.2f) : v % 2 == 0 ? Hex(0xc98a4b) : Hex(0xb9bccb);
    // The crossbow has its own layout and leaves before the shared arc and arrow are drawn.
    if (v == 3) {  // crossbow
        c.Fill(Shape::Line({22, 100}, {100, 40}, 18), kInk);
        c.Fill(Shape::Line({22, 100}, {100, 40}, 10), Hex(0x8a5530));
        c.Fill(Shape::Arc({96, 44}, 40, kPi * 0.55f, kPi * 1.45f, 14), kInk);
        c.Fill(Shape::Arc({96, 44}, 40, kPi * 0.55f, kPi * 1.45f, 7), wood);
        c.Fill(Shape::Line({89, 5}, {57, 37}, 3), Hex(0xf4ecd8));
        c.Fill(Shape::Line({57, 37}, {66, 82}, 3), Hex(0xf4ecd8));
        InkFill(c, Shape::Circle({60, 70}, 8), rc, 3);
        return;
    }
    // Short bow, long bow, recurve.
    const Vec o{v == 1 ? 34.0f : 40.0f, 64};
    // The long bow has a larger radius but a smaller half angle, which makes it taller and
    // flatter. Its upper tip is near (65, 15), against (60, 20) for the short bow.
    const float r = v == 1 ? 58.0f : 48.0f, span = v == 1 ? 1.0f : 1.15f;
    // The string's ends are computed from the same centre, radius and angle as the limb's arc, so
    // the string keeps meeting the tips when those values change. It is drawn first and the limb
    // covers its ends.
    const Vec top = o + Vec{std::cos(-span), std::sin(-span)} * r, bottom = o + Vec{std::cos(span), std::sin(span)} * r;
    c.Fill(Shape::Line(top, bottom, 3), Hex(0xf4ecd8));
    c.Fill(Shape::Arc(o, r, -span, span, 16), kInk);
    c.Fill(Shape::Arc(o, r, -span, span, 9), wood);
    // The recurve uses the short bow's arc and differs by a knob at each tip, pushed 6 pixels back
    // and 4 away from the middle.
    if (v == 2)
        for (Vec t : {top, bottom}) InkFill(c, Shape::Circle(t + Vec{-6, t.y < 64 ? -4.0f : 4.0f}, 8), wood, 3);
    // A short stretch of the same arc, 0.2 radians either side of the middle, painted over the
    // limb as a grip in the rank colour.
    c.Fill(Shape::Arc(o, r, -0.2f, 0.2f, 12), rc);
    c.Fill(Shape::Line({30, 64}, {104, 64}, 8), kInk);
    c.Fill(Shape::Line({30, 64}, {104, 64}, 3.5f), Hex(0xd9a066));
    c.Fill(Shape::Polygon({{112, 64}, {98, 56}, {98, 72}}), kInk);
    c.Fill(Shape::Polygon({{108, 64}, {100, 59}, {100, 69}}), Hex(0xe8ecf4));
    c.Fill(Shape::Polygon({{24, 56}, {36, 64}, {24, 72}}), rc);
}

void StaffIcon(Canvas& c, int v, Color rc, const Color* body) {
    const Color head = body ? *body : rc;
    c.Fill(Shape::Line({36, 110}, {82, 40}, 14), kInk);
    c.Fill(Shape::Line({36, 110}, {82, 40}, 7), v == 3 ? Hex(0x5a4a6a) : Hex(0x8a5530));
    const Vec top{88, 32};
    // The glow fades out at 38 pixels and must come before the switch, so that the solid head is
    // painted on top of it.
    c.Fill(Shape::Circle(top, 38), Paint::Radial(top, 38, WithAlpha(head, 0.7f), WithAlpha(head, 0)));
    switch (v) {
        case 0: c.Styled(Shape::Circle(top, 18), Look(head, 4)); break;  // an orb
        case 1:                                                           // an orb in a crescent
            c.Fill(Shape::Arc(top, 19, kPi * 0.6f, kPi * 2.1f, 14), kInk);
            c.Fill(Shape::Arc(top, 19, kPi * 0.6f, kPi * 2.1f, 7), Hex(0xffc531));
            c.Styled(Shape::Circle(top, 10), Look(head, 3));
            break;
        case 2: {  // a crystal point
            const std::vector<Vec> cr = {top + Vec{0, -26}, top + Vec{14, 0}, top + Vec{0, 22}, top + Vec{-14, 0}};
            c.Fill(Shape::Polyline(cr, 5, true), InkFor(head));
            c.Fill(Shape::Polygon(cr), Paint::Linear(top - Vec{14, 0}, top + Vec{14, 0}, Lighten(head, 0.5f), Darken(head, 0.2f)));
            break;
        }
        // Takes variant 3 and any other number not listed above.
        default: {  // a star between wings
            for (float s : {-1.0f, 1.0f})
                c.Styled(Shape::Ellipse(top + Vec{s * 20, 10}, 14, 7, s * -0.6f), Look(Hex(0xf4f0ff), 3));
            const std::vector<Vec> st = gg::art::StarPoints(top, 22, 10, 5);
            c.Fill(Shape::Polyline(st, 5, true), kInk);
            c.Fill(Shape::Polygon(st), head);
            break;
        }
    }
    // The rank has to show on each variant. The plain orb does it with the sparkle; the others get
    // a white sparkle and a rank stud at (52, 86), a point on the shaft.
    Sparkle(c, top + Vec{18, -18}, 8, v == 0 ? rc : kWhite);
    if (v != 0) c.Fill(Shape::Circle({52, 86}, 6), rc);
}

void RingIcon(Canvas& c, int v, Color rc, const Color* body) {
    const Vec o{64, 74};
    const Color band = body ? *body : v % 2 == 0 ? Hex(0xffc531) : Hex(0xd9dde6);
    const float thick = v == 2 ? 20.0f : 11.0f;
    // Seven pixels wider than the band above it, which leaves 3.5 pixels of ink on the outside and
    // the same inside the hole.
    c.Stroke(Shape::Ellipse(o, 36, 30), thick + 7, kInk);
    c.Stroke(Shape::Ellipse(o, 36, 30), thick, Paint::Linear(o - Vec{36, 30}, o + Vec{36, 30}, Lighten(band, 0.4f), Darken(band, 0.2f)));
    c.Fill(Shape::Arc(o, 32, kPi * 1.1f, kPi * 1.4f, 3), WithAlpha(kWhite, 0.8f));
    switch (v) {
        case 0: DrawGem(c, o + Vec{0, -38}, 18, rc); break;
        case 1:
            for (float dx : {-14.0f, 14.0f}) DrawGem(c, o + Vec{dx, -36}, 12, rc);
            break;
        case 2:  // a wide band set with a row of small stones
            // The stones use the band's own radii, 36 and 30, so they sit on its centre line. An
            // angle of -1.57 is the top of the ring, and the other two lie 0.83 radians to either
            // side.
            for (float a : {-2.4f, -1.57f, -0.74f}) InkFill(c, Shape::Circle(o + Vec{std::cos(a) * 36, std::sin(a) * 30}, 6), rc, 3);
            break;
        default:  // a signet
            c.Styled(Shape::RoundRect(o.x - 22, o.y - 58, 44, 34, 8), Look(band));
            InkFill(c, Shape::Circle(o + Vec{0, -41}, 9), rc, 3);
            break;
    }
}

void AmuletIcon(Canvas& c, int v, Color rc, const Color* body) {
    std::vector<Vec> chain;
    // The curve's lowest point is y = 55, halfway between the ends at 20 and the control point at
    // 90. The round pendant's top is at 80 - 28 = 52, so it overlaps the chain and looks hung from
    // it.
    gg::art::AppendQuad(chain, {24, 20}, {64, 90}, {104, 20}, 16);
    const Color metal = body ? *body : Hex(0xffc531);
    c.Fill(Shape::Polyline(chain, 7), kInk);
    c.Fill(Shape::Polyline(chain, 3), metal);
    const Vec o{64, 80};
    switch (v) {
        case 0:
            c.Styled(Shape::Circle(o, 28), Look(metal));
            c.Styled(Shape::Circle(o, 15), Look(rc, 3));
            break;
        case 1: {
            std::vector<Vec> drop;
            gg::art::AppendCubic(drop, o + Vec{0, -28}, o + Vec{10, -14}, o + Vec{24, 0}, o + Vec{24, 12});
            gg::art::AppendCubic(drop, o + Vec{24, 12}, o + Vec{24, 40}, o + Vec{-24, 40}, o + Vec{-24, 12});
            gg::art::AppendCubic(drop, o + Vec{-24, 12}, o + Vec{-24, 0}, o + Vec{-10, -14}, o + Vec{0, -28});
            c.Styled(Shape::Polygon(drop), Look(rc));
            // The metal rim is stroked after the fill, since the styled drop would otherwise cover
            // its inner half.
            c.Stroke(Shape::Polygon(drop), 5, metal);
            break;
        }
        case 2: {  // a heart
            std::vector<Vec> h;
            // Goes from the bottom point up the left side to the notch; the next curve returns
            // with mirrored x values. Change both together to keep the heart even.
            gg::art::AppendCubic(h, o + Vec{0, 34}, o + Vec{-40, 6}, o + Vec{-26, -30}, o + Vec{0, -12});
            gg::art::AppendCubic(h, o + Vec{0, -12}, o + Vec{26, -30}, o + Vec{40, 6}, o + Vec{0, 34});
            c.Styled(Shape::Polygon(h), Look(metal));
            c.Styled(Shape::Circle(o + Vec{0, 2}, 9), Look(rc, 3));
            break;
        }
        default: {  // a star
            const std::vector<Vec> st = gg::art::StarPoints(o + Vec{0, 4}, 32, 15, 5);
            c.Fill(Shape::Polyline(st, 6, true), kInk);
            c.Fill(Shape::Polygon(st), metal);
            c.Styled(Shape::Circle(o + Vec{0, 6}, 8), Look(rc, 3));
            break;
        }
    }
}

// Auras and cores: the element gives the colour, the rank the shape (D plainest, S grandest).
void AuraIcon(Canvas& c, int element, int rank) {
    const Color col = ElementColor(element), glow = ElementGlow(element), rc = RankColor(rank);
    const Vec o{64, 64};
    // Rank index 0 is the highest and gets six arms, index 4 gets two.
    const int arms = 6 - rank;
    c.Fill(Shape::Circle(o, 58), Paint::Radial(o, 58, WithAlpha(glow, 0.8f), WithAlpha(col, 0)));
    if (rank <= 2) c.Stroke(Shape::Circle(o, 50), rank == 0 ? 8.0f : 5.0f, WithAlpha(rc, 0.85f));
    for (int arm = 0; arm < arms; ++arm) {
        std::vector<Vec> sp;
        // Arms wind less as their number grows, so they do not run into each other: 2.6 radians
        // for the six arms of rank 0, 4.2 for the two arms of rank 4.
        const float turn = 4.2f - float(4 - rank) * 0.4f;
        // Thirty-one samples, so that t reaches both 0 and 1. The radius runs from 6 to 46, which
        // keeps the arms within the ring at 50, and the white centre drawn afterwards covers their
        // starts.
        for (int i = 0; i <= 30; ++i) {
            const float t = float(i) / 30;
            const float a = float(arm) * 2 * kPi / float(arms) + t * turn;
            sp.push_back(o + Vec{std::cos(a), std::sin(a)} * (6 + t * 40));
        }
        c.Fill(Shape::Polyline(sp, 10), WithAlpha(Darken(col, 0.35f), 0.9f));
        c.Fill(Shape::Polyline(sp, 5), Lighten(col, 0.3f));
    }
    c.Fill(Shape::Circle(o, rank <= 1 ? 13.0f : 9.0f), kWhite);
    Sparkle(c, o + Vec{30, -34}, 10, Lighten(rc, 0.3f));
    Sparkle(c, o + Vec{-36, 28}, 7, kWhite);
}

void CoreIcon(Canvas& c, int element, int rank) {
    const Color rc = RankColor(rank);
    const Vec o{64, 64};
    c.Fill(Shape::Circle(o, 54), Paint::Radial(o, 54, WithAlpha(ElementGlow(element), 0.6f), WithAlpha(ElementColor(element), 0)));
    // Setting in the rank colour, more pointed the higher the rank; gem in the element colour.
    static constexpr int kPoints[kRanks] = {12, 10, 8, 6, 5};
    // The rank indexes kPoints directly and must lie in 0 to kRanks - 1. The two highest ranks
    // also have longer points, 54 against 46, over the same inner radius of 40.
    const std::vector<Vec> setting = gg::art::StarPoints(o, rank <= 1 ? 54.0f : 46.0f, 40, kPoints[rank], kPi / 8);
    c.Fill(Shape::Polyline(setting, 6, true), kInk);
    c.Fill(Shape::Polygon(setting), Paint::Linear(o - Vec{40, 40}, o + Vec{40, 40}, Lighten(rc, 0.4f), Darken(rc, 0.25f)));
    const Color col = ElementColor(element);
    // The cut of the gem changes with the rank. The outline, the shading loop and the table below
    // all use this one number and have to agree on it.
    const int sides = rank == 4 ? 12 : rank == 3 ? 6 : rank == 2 ? 4 : 8;
    const float r = rank == 2 ? 34.0f : 30.0f;
    const std::vector<Vec> gem = gg::art::StarPoints(o, r, r, sides, -kPi / 2);
    c.Fill(Shape::Polyline(gem, 5, true), InkFor(col));
    c.Fill(Shape::Polygon(gem), col);
    // Triangles fan out from the centre, starting at Lighten 0.5 and falling to no change at the
    // halfway mark, then darkening. With eight sides, i = 7 gives t = 0.875 and Darken 0.225. The
    // modulo leads the last triangle back to the first point.
    for (int i = 0; i < sides; ++i) {
        const float t = float(i) / float(sides);
        const Color f = t < 0.5f ? Lighten(col, 0.5f - t) : Darken(col, (t - 0.5f) * 0.6f);
        c.Fill(Shape::Polygon({o, gem[std::size_t(i)], gem[std::size_t((i + 1) % sides)]}), f);
    }
    // Uses the same side count and rotation as the gem, so its corners line up, and it hides the
    // point where the triangles meet.
    const std::vector<Vec> table = gg::art::StarPoints(o, 14, 14, sides, -kPi / 2);
    c.Fill(Shape::Polygon(table), Lighten(col, 0.35f));
    if (rank == 0) {
        const std::vector<Vec> st = gg::art::StarPoints(o, 13, 6, 5);
        c.Fill(Shape::Polygon(st), kWhite);
    }
    Sparkle(c, o + Vec{-12, -14}, 9, kWhite);
}

Color TintColor(int tint) {
    static const Color tints[kItemTints] = {Hex(0xffffff), Hex(0xe8553a), Hex(0x3f8fe0), Hex(0xe0b52a), Hex(0x8a55c8), Hex(0x5cbf4a),
                                            Hex(0xf08a2a), Hex(0x2ab8a8), Hex(0xf07ab0), Hex(0x9a6438), Hex(0xeef0f6), Hex(0x4a4458)};
    // Clamping turns a number outside the list into the first or last colour. The list must keep
    // pace with kItemTints, so a new tint needs its colour here as well.
    return tints[std::clamp(tint, 0, kItemTints - 1)];
}

// Turns an item name into its icon: splits the name, resolves kind, variant, rank and optional
// tint, then hands the canvas to one drawing function. At least four parts are required, and a
// variant or tint that is not a number makes std::stoi throw.
gg::Sprite MakeItem(const std::string& name) {
    // item/<kind>/<variant>/<rank>[/<tint>]
    const std::vector<std::string> parts = SplitName(name);
    // An unknown kind keeps 0 and is drawn as whatever kind has that index.
    int kind = 0;
    for (int i = 0; i < kItemKinds; ++i)
        if (parts[1] == kItemKindNames[i]) kind = i;
    const int v = std::stoi(parts[2]);
    const int tint = parts.size() > 4 ? std::stoi(parts[4]) : 0;
    const int rank = RankIndex(parts[3]);
    const Color rc = RankColor(rank);
    const Color tinted = TintColor(tint);
    // A null pointer means no own colour, and each drawing function then picks its default. The
    // pointer refers to the local above, so it is good for this call only and must not be kept.
    const Color* body = tint > 0 ? &tinted : nullptr;
    gg::Image img(128, 128);
    Canvas c(img);
    // Tints 1 to 4 are used directly as element numbers, so the order of the first tints and the
    // order of the elements have to stay in step. Later tints are plain colours and get no glow.
    if (tint >= 1 && tint <= 4) {
        // An element's colour glows around the thing that holds it.
        const Vec o{64, 64};
        c.Fill(Shape::Circle(o, 62), Paint::Radial(o, 62, WithAlpha(ElementColor(tint), 0.55f), WithAlpha(ElementColor(tint), 0)));
    }
    // Auras and cores read the variant as an element and receive no body colour, as their colour
    // comes from that element.
    switch (ItemKind(kind)) {
        case ItemKind::Material: Material(c, v, rank, body); break;
        case ItemKind::Sword: SwordIcon(c, v, rc, body); break;
        case ItemKind::Bow: BowIcon(c, v, rc, body); break;
        case ItemKind::Staff: StaffIcon(c, v, rc, body); break;
        case ItemKind::Ring: RingIcon(c, v, rc, body); break;
        case ItemKind::Amulet: AmuletIcon(c, v, rc, body); break;
        case ItemKind::Aura: AuraIcon(c, v, rank); break;
        case ItemKind::Core: CoreIcon(c, v, rank); break;
    }
    return Make(name, std::move(img), P);
}

// ---- creator and mine ---------------------------------------------------------------------

gg::Sprite MakeMachine(const std::string& name) {
    gg::Image img(480, 512);
    Canvas c(img);
    const Color brass = Hex(0xe6b85c), teal = Hex(0x4cc9b0), copper = Hex(0xd9824b);
    GroundShadow(c, {240, 500}, 200, 14, 0.35f);
    // Feet and body.
    for (float x : {90.0f, 350.0f}) c.Styled(Shape::RoundRect(x, 440, 44, 56, 12), Look(Darken(brass, 0.2f)));
    c.Styled(Shape::RoundRect(60, 250, 360, 210, 48), Look(teal, 5));
    c.Fill(Shape::RoundRect(80, 420, 320, 16, 8), WithAlpha(Darken(teal, 0.4f), 0.5f));
    // Display window with a little heart-beat line.
    c.Fill(Shape::RoundRect(104, 300, 160, 90, 20), kInk);
    // Six pixels smaller on each side than the ink shape beneath it, which forms the window's
    // frame.
    c.Fill(Shape::RoundRect(110, 306, 148, 78, 16), Paint::Linear({0, 306}, {0, 384}, Hex(0x1e3a44), Hex(0x2c5c66)));
    c.Fill(Shape::Polyline({{120, 350}, {150, 350}, {162, 322}, {176, 372}, {190, 340}, {200, 350}, {248, 350}}, 4), Hex(0x9cf06a));
    c.Fill(Shape::RoundRect(116, 310, 60, 10, 5), WithAlpha(kWhite, 0.25f));
    // Dials.
    for (auto [x, y, col] : {std::tuple{322.f, 320.f, 0xf0524du}, std::tuple{372.f, 320.f, 0xffd54au}}) {
        c.Styled(Shape::Circle({x, y}, 20), Look(Hex(0xf4ecd8), 4));
        c.Fill(Shape::Line({x, y}, {x + 8, y - 10}, 4), kInk);
        c.Fill(Shape::Circle({x, y}, 4), Hex(col));
    }
    for (int i = 0; i < 3; ++i) {
        const float x = 310 + float(i) * 30;
        c.Styled(Shape::RoundRect(x, 364, 22, 22, 6), Look(i == 0 ? Hex(0xf0524d) : (i == 1 ? Hex(0xffd54a) : Hex(0x9cf06a)), 3));
    }
    // Rivets.
    for (float x = 84; x < 410; x += 40) c.Fill(Shape::Circle({x, 270}, 4), Darken(teal, 0.4f));
    // Pipes on the sides.
    for (auto [x0, x1] : {std::pair{60.f, 20.f}, std::pair{420.f, 460.f}}) {
        // The pipe leaves the body at its side edge, x = 60 or 420, goes outwards and then up. The
        // same path is drawn as ink, copper and a thin shine; the brass cap drawn last covers its
        // open end.
        c.Fill(Shape::Polyline({{x0, 300}, {x1, 300}, {x1, 200}}, 24), kInk);
        c.Fill(Shape::Polyline({{x0, 300}, {x1, 300}, {x1, 200}}, 16), copper);
        c.Fill(Shape::Polyline({{x0, 296}, {x1 + 3, 296}, {x1 + 3, 200}}, 4), WithAlpha(kWhite, 0.35f));
        c.Styled(Shape::RoundRect(x1 - 16, 186, 32, 20, 6), Look(brass, 3));
    }
    // Neck and the glass dome where the egg forms.
    c.Styled(Shape::RoundRect(150, 226, 180, 40, 14), Look(brass, 5));
    // The dome's lower edge is at y = 250 and the neck begins at 226, so the dome has to come
    // after the neck to look seated in it.
    const Shape dome = Shape::Ellipse({240, 140}, 120, 110);
    c.Fill(c.Cover(dome, 5), kInk);
    c.Fill(dome, Paint::Radial({240, 170}, 130, Hex(0xe0fbff, 0.55f), Hex(0x9fe8f0, 0.75f)));
    c.Fill(Shape::Ellipse({240, 220}, 80, 14), Hex(0xff9ee0, 0.5f));
    for (int i = 0; i < 6; ++i) {
        // The bubbles are placed by hashing the loop index, not by a random generator, so the same
        // picture comes out on each run. They fall within x 170 to 310 and y 90 to 200, inside the
        // dome.
        const Vec p{170 + gg::art::Hash01(i, 1, 61) * 140, 90 + gg::art::Hash01(i, 2, 61) * 110};
        c.Stroke(Shape::Circle(p, 5 + 6 * gg::art::Hash01(i, 3, 61)), 2.5f, Hex(0xffffff, 0.7f));
    }
    Mask shine = c.Cover(Shape::Arc({240, 140}, 96, kPi * 1.08f, kPi * 1.42f, 16));
    c.Fill(shine, WithAlpha(kWhite, 0.7f));
    c.Fill(Shape::Circle({174, 70}, 7), WithAlpha(kWhite, 0.8f));
    c.Styled(Shape::RoundRect(214, 20, 52, 20, 8), Look(brass, 4));
    c.Fill(Shape::Line({240, 20}, {240, 2}, 8), kInk);
    c.Styled(Shape::Circle({240, 8}, 8), Look(Hex(0xf0524d), 3));
    // The last fraction matches the ground shadow, whose centre is at y = 500, 12 pixels above the
    // lower edge of a 512 pixel image. If one of them moves, the other should follow.
    return Make(name, std::move(img), P, 0.5f, 12.0f / 512.0f);
}

// The creator in parts: a pedestal, two floating halves that clamp around the mixing ball, two
// liquid tubes, the ball itself.
gg::Sprite MakeCreatorBase(const std::string& name) {
    gg::Image img(560, 240);
    Canvas c(img);
    const Color brass = Hex(0xe6b85c), teal = Hex(0x4cc9b0);
    GroundShadow(c, {280, 226}, 250, 12, 0.35f);
    for (float x : {70.0f, 446.0f}) c.Styled(Shape::RoundRect(x, 176, 44, 52, 12), Look(Darken(brass, 0.2f)));
    // Wings that carry the tubes.
    for (float x : {20.0f, 420.0f}) c.Styled(Shape::RoundRect(x, 40, 120, 40, 14), Look(brass, 4));
    // The body comes after the feet and wings and covers their inner ends, so they look attached
    // and need no exact joins.
    c.Styled(Shape::RoundRect(60, 60, 440, 130, 40), Look(teal, 5));
    c.Fill(Shape::RoundRect(80, 168, 400, 12, 6), WithAlpha(Darken(teal, 0.4f), 0.5f));
    // A brass collar where the lower half docks.
    c.Styled(Shape::RoundRect(170, 40, 220, 34, 14), Look(brass, 4));
    // Two round windows: the core and the material inside show through them.
    for (float x : {190.0f, 370.0f}) {
        c.Fill(Shape::Circle({x, 124}, 44), kInk);
        c.Fill(Shape::Circle({x, 124}, 38), Paint::Radial({x - 10, 112}, 50, Hex(0x3a6a74), Hex(0x1e3a44)));
        c.Fill(c.Cover(Shape::Arc({x, 124}, 30, kPi * 1.1f, kPi * 1.45f, 6)), WithAlpha(kWhite, 0.35f));
    }
    c.Fill(Shape::Circle({280, 112}, 14), kInk);
    c.Fill(Shape::Line({270, 112}, {290, 112}, 5), Hex(0xffd54a));
    c.Fill(Shape::Line({280, 102}, {280, 122}, 5), Hex(0xffd54a));
    for (int i = 0; i < 3; ++i) c.Styled(Shape::RoundRect(250 + float(i) * 22, 150, 16, 16, 5), Look(i == 0 ? Hex(0xf0524d) : (i == 1 ? Hex(0xffd54a) : Hex(0x9cf06a)), 3));
    for (float x = 90; x < 480; x += 40) c.Fill(Shape::Circle({x, 78}, 4), Darken(teal, 0.4f));
    // As with the machine, 14 is the shadow's distance from the bottom: 240 - 226.
    return Make(name, std::move(img), P, 0.5f, 14.0f / 240.0f);
}

gg::Sprite MakeCreatorHalf(const std::string& name) {
    // Any name that does not end in "top" is drawn as the lower half.
    const bool top = name.ends_with("top");
    gg::Image img(360, 180);
    Canvas c(img);
    const Color brass = Hex(0xe6b85c), teal = Hex(0x4cc9b0);
    // A half shell: flat side towards the other half.
    const float flatY = top ? 160 : 20, bulge = top ? -140 : 140;
    std::vector<Vec> shell;
    gg::art::AppendCubic(shell, {20, flatY}, {20, flatY + bulge * 0.75f}, {110, flatY + bulge}, {180, flatY + bulge});
    gg::art::AppendCubic(shell, {180, flatY + bulge}, {250, flatY + bulge}, {340, flatY + bulge * 0.75f}, {340, flatY});
    if (top) {
        Style st = Look(Hex(0xbfeff4), 5);
        st.highlight = 0.7f;
        c.Styled(Shape::Polygon(shell), st);
        c.Fill(c.Cover(Shape::Arc({180, flatY}, 120, kPi * 1.12f, kPi * 1.4f, 12)), WithAlpha(kWhite, 0.6f));
        c.Styled(Shape::RoundRect(150, 6, 60, 24, 9), Look(brass, 4));
        c.Styled(Shape::Circle({180, 12}, 10), Look(Hex(0xf0524d), 3));
    } else {
        c.Styled(Shape::Polygon(shell), Look(teal, 5));
        for (float x = 70; x < 300; x += 44) c.Fill(Shape::Circle({x, 70}, 5), Darken(teal, 0.4f));
    }
    // The brass rim where the halves meet.
    c.Styled(Shape::RoundRect(10, top ? 146 : 6, 340, 28, 12), Look(brass, 4));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeCreatorTube(const std::string& name) {
    gg::Image img(120, 400);
    Canvas c(img);
    const Color brass = Hex(0xe6b85c);
    // Filled at an alpha of 0.35, so anything drawn behind the tube shows through the glass.
    c.Fill(Shape::RoundRect(22, 40, 76, 320, 30), Hex(0xe0fbff, 0.35f));
    c.Stroke(Shape::RoundRect(22, 40, 76, 320, 30), 5, kInk);
    c.Fill(Shape::RoundRect(34, 60, 10, 260, 5), WithAlpha(kWhite, 0.55f));
    // The caps come after the glass and overlap it by 10 pixels at either end, which hides its
    // rounded corners.
    for (float y : {10.0f, 350.0f}) c.Styled(Shape::RoundRect(10, y, 100, 40, 12), Look(brass, 4));
    for (float y : {120.0f, 200.0f, 280.0f}) c.Fill(Shape::Rect(80, y, 14, 4), WithAlpha(kInk, 0.5f));
    return Make(name, std::move(img), P, 0.5f, 12.0f / 400.0f);
}

gg::Sprite MakeCreatorLiquid(const std::string& name) {
    gg::Image img(64, 300);
    Canvas c(img);
    // Only white and greys are used, so the liquid has no hue of its own.
    c.Fill(Shape::RoundRect(0, 0, 64, 300, 26), Paint::Linear({0, 0}, {64, 0}, Hex(0xffffff, 0.95f), Hex(0xd0d0d0, 0.95f)));
    c.Fill(Shape::Ellipse({32, 14}, 26, 8), Hex(0xffffff));
    for (int i = 0; i < 7; ++i) c.Stroke(Shape::Circle({14 + gg::art::Hash01(i, 1, 77) * 36, 40 + gg::art::Hash01(i, 2, 77) * 230}, 4 + 4 * gg::art::Hash01(i, 3, 77)), 2.5f, Hex(0xffffff));
    // Unlike the other creator parts that pass these values, this one uses 0 for the last, which
    // is the bottom edge itself with no margin.
    return Make(name, std::move(img), P, 0.5f, 0.0f);
}

gg::Sprite MakeCreatorBall(const std::string& name) {
    gg::Image img(176, 176);
    Canvas c(img);
    const Vec o{88, 88};
    c.Fill(c.Cover(Shape::Circle(o, 80)).Blurred(6), Hex(0xfff3b0, 0.5f));
    c.Styled(Shape::Circle(o, 64), Look(Hex(0xb88cff), 5));
    // A swirl, so the spin reads.
    for (int k = 0; k < 3; ++k) {
        std::vector<Vec> arm;
        for (int i = 0; i <= 24; ++i) {
            // The arms start a third of a turn apart, 2.094 radians, and each winds through 3.2
            // radians, about half a turn. The radius ends at 58, inside the ball's 64.
            const float t = float(i) / 24, a = float(k) * 2.094f + t * 3.2f, r = 8 + t * 50;
            arm.push_back({o.x + std::cos(a) * r, o.y + std::sin(a) * r});
        }
        c.Fill(Shape::Polyline(arm, 10), k == 0 ? Hex(0xff7bd5) : (k == 1 ? Hex(0x6fe0ff) : Hex(0xffd54a)));
    }
    // Covers the inner ends of the arms, which begin 8 pixels from the centre.
    c.Fill(Shape::Circle(o, 10), kWhite);
    c.Fill(Shape::Ellipse({66, 60}, 18, 10, -0.6f), WithAlpha(kWhite, 0.7f));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeLever(const std::string& name) {
    const bool down = name.ends_with("down");
    gg::Image img(176, 176);  // room for the knob at either tilt
    Canvas c(img);
    // The pivot is the same for both positions, so swapping the two sprites moves the stick and
    // leaves the base where it is.
    const Vec pivot{88, 132};
    const float a = down ? 0.5f : -0.5f;  // tilt from vertical
    // The angle is measured from straight up, hence sine for x and a negative cosine for y. At 0.5
    // the knob is about 48 pixels right of the pivot and 88 above it; at -0.5 it is as far to the
    // left.
    const Vec knob = pivot + Vec{std::sin(a) * 100, -std::cos(a) * 100};
    c.Fill(Shape::Line(pivot, knob, 16), kInk);
    c.Fill(Shape::Line(pivot, knob, 8), Paint::Linear(pivot, knob, Hex(0x9aa0b0), Hex(0xe8ecf4)));
    c.Styled(Shape::Circle(knob, 17), Look(Hex(0xf0524d), 4));
    // Painted over the stick, so its lower end disappears into the housing. The housing ends at y
    // = 168, and the 8 passed to Make is the distance from there to the image's edge.
    c.Styled(Shape::RoundRect(48, 124, 80, 44, 14), Look(Hex(0xe6b85c), 4));
    c.Fill(Shape::Circle(pivot, 9), kInk);
    c.Fill(Shape::Circle(pivot, 5), Hex(0xb9bccb));
    return Make(name, std::move(img), P, 0.5f, 8.0f / 176.0f);
}

gg::Sprite MakeEgg(const std::string& name) {
    gg::Image img(104, 128);
    Canvas c(img);
    GroundShadow(c, {52, 118}, 34, 6, 0.3f);
    std::vector<Vec> egg;
    gg::art::AppendCubic(egg, {52, 10}, {80, 10}, {92, 70}, {92, 84});
    gg::art::AppendCubic(egg, {92, 84}, {92, 112}, {12, 112}, {12, 84});
    gg::art::AppendCubic(egg, {12, 84}, {12, 70}, {24, 10}, {52, 10});
    Style st = Look(Hex(0xfff4e0));
    st.highlight = 0.8f;
    c.Styled(Shape::Polygon(egg), st);
    for (auto [x, y, r, col] : {std::tuple{36.f, 56.f, 9.f, 0x7ed957u}, std::tuple{66.f, 44.f, 7.f, 0xff9ec4u},
                                std::tuple{64.f, 84.f, 11.f, 0x7fd3ffu}, std::tuple{34.f, 92.f, 6.f, 0xffd54au}}) {
        // Each spot is cut to the egg's outline, so one that is moved or enlarged cannot paint
        // over the edge into the background.
        Mask m = c.Cover(Shape::Circle({x, y}, r));
        m.Intersect(c.Cover(Shape::Polygon(egg)));
        c.Fill(m, Hex(col));
    }
    return Make(name, std::move(img), P, 0.5f, 10.0f / 128.0f);
}

gg::Sprite MakeMinecart(const std::string& name) {
    gg::Image img(256, 192);
    Canvas c(img);
    GroundShadow(c, {128, 182}, 110, 8, 0.3f);
    // Ore heaped in the cart.
    for (auto [x, y, r, col] : {std::tuple{80.f, 62.f, 26.f, 0x8a7f90u}, std::tuple{128.f, 50.f, 32.f, 0x9a8fa0u},
                                std::tuple{176.f, 64.f, 24.f, 0x8a7f90u}}) {
        // The heap is painted before the tub, which hides its lower part. The stones reach down to
        // about y = 88 while the tub's rim is at 70, so no gap opens between them.
        c.Styled(Shape::Circle({x, y}, r), Look(Hex(col), 4));
    }
    for (auto [x, y, col] : {std::tuple{110.f, 40.f, 0x6fe0ffu}, std::tuple{160.f, 56.f, 0xffd54au}, std::tuple{86.f, 58.f, 0xff7bd5u}}) {
        const std::vector<Vec> g = gg::art::StarPoints({x, y}, 10, 10, 5, 0.2f);
        c.Fill(Shape::Polyline(g, 4, true), kInk);
        c.Fill(Shape::Polygon(g), Hex(col));
    }
    const std::vector<Vec> tub = {{24, 70}, {232, 70}, {210, 150}, {46, 150}};
    c.Styled(Shape::Polygon(tub), Look(Hex(0x9a6238), 5));
    c.Fill(Shape::Rect(20, 66, 216, 14), kInk);
    c.Fill(Shape::Rect(24, 69, 208, 8), Hex(0xb9bccb));
    for (float x : {80.0f, 128.0f, 176.0f}) c.Fill(Shape::Rect(x - 3, 80, 6, 68), WithAlpha(Darken(Hex(0x9a6238), 0.4f), 0.6f));
    // The wheels go on last because they overlap the tub: their tops are at y = 134 and the tub's
    // floor is at 150.
    for (float x : {76.0f, 180.0f}) {
        c.Fill(Shape::Circle({x, 156}, 22), kInk);
        c.Fill(Shape::Circle({x, 156}, 18), Hex(0x6e7890));
        c.Fill(Shape::Circle({x, 156}, 8), Hex(0xb9bccb));
    }
    return Make(name, std::move(img), P, 0.5f, 10.0f / 192.0f);
}

gg::Sprite MakePickaxe(const std::string& name) {
    gg::Image img(144, 144);
    Canvas c(img);
    DrawPickaxe(c, {84, 44}, 1.3f, 2.2f);
    return Make(name, std::move(img), P);
}

}  // namespace

// Appends the name of each sprite with the function that draws it, leaving earlier entries in
// place. Most of the functions with several looks read the name again to choose one, so the name
// formats here and the parsing in the Make functions must change together.
void AddItemEntries(std::vector<Entry>& out) {
    out.push_back({"shot/arrow", MakeArrow});
    // The names come from the same array that MakeOrb searches, so each one registered here finds
    // its element.
    for (const char* e : kElementNames) out.push_back({std::string("shot/orb/") + e, MakeOrb});
    out.push_back({"shot/rock", MakeRock});
    out.push_back({"shot/fireball", MakeFireball});
    out.push_back({"shot/dark_orb", MakeDarkOrb});
    for (const char* e : kElementNames)
        for (int f = 0; f < kExplosionFrames; ++f) out.push_back({std::string("fx/explosion/") + e + "/" + std::to_string(f), MakeExplosion});
    for (const char* d : {"silver", "red", "gold", "gem_red", "gem_blue", "gem_yellow", "gem_black"})
        out.push_back({std::string("drop/") + d, MakeDrop});
    for (int k = 0; k < kItemKinds; ++k)
        for (int v = 0; v < kItemVariants[k]; ++v)
            for (const char* r : kRankNames) {
                // The order of the parts is fixed by MakeItem, which reads kind, variant and rank
                // by position.
                const std::string base = std::string("item/") + kItemKindNames[k] + "/" + std::to_string(v) + "/" + r;
                out.push_back({base, MakeItem});
                // These two ignore the body colour, so tinted names would only add copies of the
                // same picture.
                if (ItemKind(k) == ItemKind::Aura || ItemKind(k) == ItemKind::Core) continue;
                // Starts at 1 because the name without a tint already stands for tint 0. Each
                // variant and rank thus gets kItemTints entries, the plain one included.
                for (int t = 1; t < kItemTints; ++t) out.push_back({base + "/" + std::to_string(t), MakeItem});
            }
    out.push_back({"creator/machine", MakeMachine});
    // The endings matter: MakeLever tests for "down" and MakeCreatorHalf for "top", and other
    // endings select the opposite position or half.
    out.push_back({"creator/lever_up", MakeLever});
    out.push_back({"creator/lever_down", MakeLever});
    out.push_back({"creator/egg", MakeEgg});
    out.push_back({"creator/base", MakeCreatorBase});
    out.push_back({"creator/half_top", MakeCreatorHalf});
    out.push_back({"creator/half_bottom", MakeCreatorHalf});
    out.push_back({"creator/tube", MakeCreatorTube});
    out.push_back({"creator/liquid", MakeCreatorLiquid});
    out.push_back({"creator/ball", MakeCreatorBall});
    out.push_back({"mine/cart", MakeMinecart});
    out.push_back({"mine/pickaxe", MakePickaxe});
}

}  // namespace art::kit
