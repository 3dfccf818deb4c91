// Interface pictures: panels, buttons, gauges, slots, markers, banners, icons.
#include <algorithm>

#include "art/SpriteKit.h"

namespace art::kit {

namespace {

// Paints the interface pictures in code and offers them by name. AddUiEntries pairs names with
// maker functions, and a maker gets the name back as its argument, so one function can serve
// several pictures by testing parts of that name. Each maker creates an image, binds a Canvas to
// it, paints from back to front in pixel coordinates with y growing downwards, and moves the image
// into Make as its last step, so all drawing has to be done before that. Makers whose pictures get
// stretched pass the result through Sliced, and the border sizes given there must enclose the
// rounded corners drawn above. Apart from constants there is no shared state.
constexpr float P = kPixelsPerUnit;

// Sets the borders on a copy of the asset, so whoever else holds the sprite passed in sees no
// change. The order is left, right, top, bottom, in pixels of the picture. The two borders along
// an axis must leave some middle to stretch: the 144 pixel panel with 44 on each side keeps 56.
gg::Sprite Sliced(gg::Sprite s, int l, int r, int t, int b) {
    auto copy = std::make_shared<gg::SpriteAsset>(*s);
    copy->sliceLeft = l;
    copy->sliceRight = r;
    copy->sliceTop = t;
    copy->sliceBottom = b;
    return copy;
}

const Color kCream = Hex(0xfff4dd);
const Color kCaramel = Hex(0xe9a55a);
const Color kSlate = Hex(0x3d3552);

// Glossy band over the top half of a rounded box.
void Gloss(Canvas& c, float x, float y, float w, float h, float r, float alpha) {
    Mask m = c.Cover(Shape::RoundRect(x, y, w, h, r));
    // Cutting the rounded box with a plain rectangle keeps the round upper corners but gives the
    // band a straight lower edge. The rectangle stops at 48% of the height, just before the
    // gradient reaches its weaker end at 50%.
    m.Intersect(c.Cover(Shape::Rect(x, y, w, h * 0.48f)));
    c.Fill(m, Paint::Linear({0, y}, {0, y + h * 0.5f}, WithAlpha(kWhite, alpha), WithAlpha(kWhite, alpha * 0.3f)));
}

gg::Sprite MakePanel(const std::string& name) {
    gg::Image img(144, 144);
    Canvas c(img);
    c.Fill(Shape::RoundRect(2, 2, 140, 140, 34), kInk);
    c.Fill(Shape::RoundRect(6, 6, 132, 132, 30),
           Paint::Linear({0, 6}, {0, 138}, Lighten(kCaramel, 0.25f), Darken(kCaramel, 0.18f)));
    c.Stroke(Shape::RoundRect(9, 9, 126, 126, 27), 2, WithAlpha(kWhite, 0.45f));
    c.Fill(Shape::RoundRect(19, 19, 106, 106, 20), Darken(kCaramel, 0.45f));
    c.Fill(Shape::RoundRect(21, 22, 102, 102, 18), Paint::Linear({0, 22}, {0, 124}, kCream, Hex(0xf6e3c0)));
    // Four rivets, one per corner. They reach at most 13 + 4.2 = 17.2 pixels in from the edge,
    // well within the 44 pixel borders set below, so stretching the panel neither moves them from
    // the corners nor distorts them.
    for (Vec v : {Vec{13, 13}, Vec{131, 13}, Vec{13, 131}, Vec{131, 131}}) {
        c.Fill(Shape::Circle(v, 4.2f), Darken(kCaramel, 0.5f));
        c.Fill(Shape::Circle(v - Vec{0.8f, 0.8f}, 2.4f), Lighten(kCaramel, 0.6f));
    }
    return Sliced(Make(name, std::move(img), P), 44, 44, 44, 44);
}

// Draws a raised key: ink outline, dark side, then the face over it. The face slides down when
// pressed while the outline stays, so both states fill the same area and can be swapped without a
// jump. For the 88 pixel high button the side covers y 16 to 82. The raised face covers 8 to 74
// and shows 8 pixels of side; the pressed face covers 14 to 80 and shows only 2.
void DrawButton(Canvas& c, Color col, bool pressed) {
    const float w = float(c.Width()), h = float(c.Height());
    const float lip = 8, top = pressed ? 4 + lip - 2 : 4;
    c.Fill(Shape::RoundRect(2, 4, w - 4, h - 6, 26), kInk);
    c.Fill(Shape::RoundRect(6, 8 + lip, w - 12, h - 14 - lip, 22), Darken(col, 0.4f));
    const float bh = h - 14 - lip;
    c.Fill(Shape::RoundRect(6, top + 4, w - 12, bh, 22), Paint::Linear({0, top}, {0, top + bh}, Lighten(col, 0.18f), col));
    // The raised face gets a gloss, the pressed one a dark veil of exactly the face's shape, so
    // the two states differ in light as well as in position.
    if (!pressed) Gloss(c, 12, top + 8, w - 24, bh - 8, 16, 0.45f);
    else c.Fill(Shape::RoundRect(6, top + 4, w - 12, bh, 22), WithAlpha(Darken(col, 0.5f), 0.18f));
}

gg::Sprite MakeButton(const std::string& name) {
    gg::Image img(192, 88);
    Canvas c(img);
    // The state comes from the end of the name, so the suffixes registered in AddUiEntries must
    // match these tests. A plain name matches neither and gives the raised orange button. The
    // disabled grey replaces the colour outright and does not build on it.
    const bool pressed = name.ends_with("pressed");
    const bool disabled = name.ends_with("disabled");
    Color col = Hex(0xffa63c);
    if (pressed) col = Darken(col, 0.16f);
    if (disabled) col = Hex(0xb4b0b8);
    DrawButton(c, col, pressed);
    // The outline's corner ends at 2 + 26 = 28 pixels and the face's at 6 + 22 = 28, so borders of
    // 34 hold all the curves. A larger radius above needs larger borders here.
    return Sliced(Make(name, std::move(img), P), 34, 34, 34, 34);
}

// Draws a round key whose side is the same disc moved 4 pixels down. With the 4 pixel ink rim it
// reaches r + 4 to the left, right and top of ctr but r + 8 below it. Callers size their images
// for that: radius 48 at (56, 54) covers x 4 to 108 and y 2 to 110 of a 112 by 116 picture.
void RoundBadge(Canvas& c, Vec ctr, float r, Color col) {
    c.Fill(Shape::Circle(ctr + Vec{0, 4}, r + 4), kInk);
    c.Fill(Shape::Circle(ctr + Vec{0, 4}, r), Darken(col, 0.4f));
    c.Fill(Shape::Circle(ctr, r + 4), kInk);
    c.Fill(Shape::Circle(ctr, r), Paint::Linear(ctr - Vec{0, r}, ctr + Vec{0, r}, Lighten(col, 0.25f), Darken(col, 0.08f)));
    // The highlight runs from 0.84 r above the centre down to the centre itself, so it stays on
    // the upper half of the face.
    Mask g = c.Cover(Shape::Ellipse(ctr - Vec{0, r * 0.42f}, r * 0.72f, r * 0.42f));
    c.Fill(g, WithAlpha(kWhite, 0.28f));
}

void Cross(Canvas& c, Vec ctr, float r, float wdt, Color col) {
    // Both ink strokes go down before either coloured one. In a single loop the second stroke's
    // ink would cut across the first stroke's colour at the crossing. The extra width of 8 leaves
    // a 4 pixel edge on each side.
    for (float s : {1.0f, -1.0f}) c.Fill(Shape::Line(ctr + Vec{-r, -r * s}, ctr + Vec{r, r * s}, wdt + 8), kInk);
    for (float s : {1.0f, -1.0f}) c.Fill(Shape::Line(ctr + Vec{-r, -r * s}, ctr + Vec{r, r * s}, wdt), col);
}

gg::Sprite MakeRoundButton(const std::string& name) {
    gg::Image img(112, 116);
    Canvas c(img);
    RoundBadge(c, {56, 54}, 48, Hex(0x59b7ff));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeClose(const std::string& name) {
    gg::Image img(88, 92);
    Canvas c(img);
    RoundBadge(c, {44, 42}, 36, Hex(0xf0524d));
    Cross(c, {44, 42}, 14, 9, kWhite);
    return Make(name, std::move(img), P);
}

gg::Sprite MakeTab(const std::string& name) {
    gg::Image img(160, 72);
    Canvas c(img);
    const bool active = name.ends_with("active");
    const Color col = active ? kCream : Darken(kCaramel, 0.05f);
    // The boxes are deliberately taller than the picture: this one runs from y = 2 to 98 while the
    // image ends at 72. Its lower corners would begin to curve at 98 - 24 = 74, so the sides stay
    // straight down to the bottom edge and the tab has no outline there.
    c.Fill(Shape::RoundRect(2, 2, 156, 96, 24), kInk);
    c.Fill(Shape::RoundRect(6, 6, 148, 96, 20), Paint::Linear({0, 6}, {0, 72}, Lighten(col, 0.2f), col));
    if (active) c.Fill(Shape::RoundRect(14, 10, 132, 12, 6), WithAlpha(kWhite, 0.6f));
    else c.Fill(Shape::Rect(0, 64, 160, 8), WithAlpha(kInk, 0.25f));
    // The bottom border of 10 covers y 62 to 72 and so holds the whole 8 pixel shade of an
    // inactive tab, which keeps its thickness when the tab is made taller.
    return Sliced(Make(name, std::move(img), P), 30, 30, 30, 10);
}

gg::Sprite MakeGaugeFrame(const std::string& name) {
    // Looks for the letters anywhere in the name, not just at its end. A name with "hp" gets a
    // silver trim, others the caramel one.
    const bool hp = name.find("hp") != std::string::npos;
    gg::Image img(256, 44);
    Canvas c(img);
    c.Fill(Shape::RoundRect(1, 1, 254, 42, 21), kInk);
    const Color trim = hp ? Hex(0xd9dde6) : kCaramel;
    c.Fill(Shape::RoundRect(4, 4, 248, 36, 18), Paint::Linear({0, 4}, {0, 40}, Lighten(trim, 0.3f), Darken(trim, 0.2f)));
    // This trough is 240 by 28 with radius 14, the same size and rounding as the picture
    // MakeGaugeFill draws. Change one and the other has to follow.
    c.Fill(Shape::RoundRect(8, 8, 240, 28, 14), Paint::Linear({0, 8}, {0, 36}, Darken(kSlate, 0.3f), kSlate));
    // The round ends finish at 1 + 21 = 22 pixels, hence the side borders. Top and bottom borders
    // of 20 leave only 4 of the 44 rows to stretch.
    return Sliced(Make(name, std::move(img), P), 22, 22, 20, 20);
}

gg::Sprite MakeGaugeFill(const std::string& name) {
    // Green is the colour for a name that matches none of the tests. The tests are independent, so
    // if a name contained more than one of these words, the last match would win.
    Color col = Hex(0xa6e04a);
    if (name.find("hp") != std::string::npos) col = Hex(0xff5d6c);
    if (name.find("mp") != std::string::npos) col = Hex(0x58a8ff);
    if (name.find("time") != std::string::npos) col = Hex(0x6fe0ff);
    gg::Image img(240, 28);
    Canvas c(img);
    c.Fill(Shape::RoundRect(0, 0, 240, 28, 14), Paint::Linear({0, 0}, {0, 28}, {{0, Lighten(col, 0.35f)}, {0.5f, col}, {1, Darken(col, 0.25f)}}));
    c.Fill(Shape::RoundRect(10, 4, 220, 7, 3.5f), WithAlpha(kWhite, 0.5f));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeTimeGauge(const std::string& name) {
    gg::Image img(320, 64);
    Canvas c(img);
    // The bar starts at x = 30, beneath the clock painted afterwards. The clock's rim reaches x =
    // 62 and hides the bar's left end, so the two look joined; painting them the other way round
    // would cut the bar into the clock.
    c.Fill(Shape::RoundRect(30, 11, 288, 42, 21), kInk);
    c.Fill(Shape::RoundRect(33, 14, 282, 36, 18), Paint::Linear({0, 14}, {0, 50}, Lighten(kCaramel, 0.3f), Darken(kCaramel, 0.2f)));
    c.Fill(Shape::RoundRect(60, 18, 250, 28, 14), Paint::Linear({0, 18}, {0, 46}, Darken(kSlate, 0.3f), kSlate));
    // Clock face.
    const Vec o{32, 32};
    c.Fill(Shape::Circle(o, 30), kInk);
    c.Fill(Shape::Circle(o, 26.5f), Paint::Linear({0, 6}, {0, 58}, Lighten(Hex(0x59b7ff), 0.2f), Hex(0x3d86d8)));
    c.Fill(Shape::Circle(o, 19), kCream);
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees, starting on the right at three o'clock. Every third dot
        // falls on an axis and is larger, which marks twelve, three, six and nine.
        const float a = float(i) * kPi / 6;
        c.Fill(Shape::Circle(o + Vec{std::cos(a) * 15, std::sin(a) * 15}, i % 3 == 0 ? 2.0f : 1.2f), kInk);
    }
    c.Fill(Shape::Line(o, o + Vec{0, -12}, 3.5f), kInk);
    c.Fill(Shape::Line(o, o + Vec{8, 4}, 3.5f), kInk);
    c.Fill(Shape::Circle(o, 3), Hex(0xf0524d));
    // The left border of 66 takes in the whole clock, which ends at x = 62, so a longer bar does
    // not widen the dial. The other side needs only 24 for its round end.
    return Sliced(Make(name, std::move(img), P), 66, 24, 24, 24);
}

gg::Sprite MakeSlot(const std::string& name) {
    // The rank is the last part of the name, which AddUiEntries takes from kRankNames. It sets the
    // frame colour, and index 0 also gets sparkles on its four corners.
    const int rank = RankIndex(SplitName(name).back());
    const Color rc = RankColor(rank);
    gg::Image img(120, 120);
    Canvas c(img);
    c.Fill(Shape::RoundRect(2, 2, 116, 116, 22), kInk);
    c.Fill(Shape::RoundRect(5, 5, 110, 110, 19), Paint::Linear({5, 5}, {115, 115}, Lighten(rc, 0.35f), Darken(rc, 0.25f)));
    c.Fill(Shape::RoundRect(14, 14, 92, 92, 13), Darken(rc, 0.6f));
    c.Fill(Shape::RoundRect(16, 16, 88, 88, 11), Paint::Linear({0, 16}, {0, 104}, Hex(0x4a4262), Hex(0x5e5679)));
    c.Stroke(Shape::RoundRect(7, 7, 106, 106, 17), 2, WithAlpha(kWhite, 0.4f));
    if (rank == 0) {
        for (Vec v : {Vec{10, 10}, Vec{110, 10}, Vec{10, 110}, Vec{110, 110}}) Sparkle(c, v, 9, kWhite);
    }
    // The deepest corner curve ends at 14 + 13 = 27 pixels, so borders of 30 leave the frame's
    // corners unstretched.
    return Sliced(Make(name, std::move(img), P), 30, 30, 30, 30);
}

gg::Sprite MakeArrowMarker(const std::string& name) {
    gg::Image img(96, 96);
    Canvas c(img);
    // The angle starts at 0 for right, so a name ending in "right" needs no test of its own. With
    // y growing downwards, up is the negative quarter turn.
    float ang = 0;  // right
    if (name.ends_with("left")) ang = kPi;
    if (name.ends_with("up")) ang = -kPi / 2;
    if (name.ends_with("down")) ang = kPi / 2;
    // Turns a point given for the right-pointing arrow about the origin, then moves it to the
    // picture's centre at (48, 48). For up, cos is 0 and sin is -1, so the tip (30, 0) lands at
    // (48, 18).
    auto rot = [&](Vec p) {
        const float cs = std::cos(ang), sn = std::sin(ang);
        return Vec{48 + p.x * cs - p.y * sn, 48 + p.x * sn + p.y * cs};
    };
    const std::vector<Vec> tri = {rot({30, 0}), rot({-22, -32}), rot({-22, 32})};
    c.Shadow(Shape::Polygon(tri), {0, 4}, 6, kShadow);
    // Closed outlines thicken the triangle: 24 wide adds 12 pixels outside the edge in ink, and 14
    // wide then adds 7 in yellow, leaving a 5 pixel dark rim. The gradient below is not turned
    // with the arrow, so the light comes from above in all four directions.
    c.Fill(Shape::Polyline(tri, 24, true), kInk);
    c.Fill(Shape::Polygon(tri), kInk);
    c.Fill(Shape::Polyline(tri, 14, true), Hex(0xffd54a));
    c.Fill(Shape::Polygon(tri), Paint::Linear({0, 16}, {0, 80}, Hex(0xffe98a), Hex(0xffb52e)));
    c.Fill(Shape::Circle(rot({-10, -14}), 5), WithAlpha(kWhite, 0.7f));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeMoneyIcon(const std::string& name) {
    gg::Image img(96, 96);
    Canvas c(img);
    DrawCoin(c, {48, 48}, 40, Hex(0xffc531));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeDiamondIcon(const std::string& name) {
    gg::Image img(96, 96);
    Canvas c(img);
    DrawGem(c, {48, 50}, 40, Hex(0x5ee0ff));
    return Make(name, std::move(img), P);
}

// A round badge with a play mark and a small gem: watch a video, get diamonds.
gg::Sprite MakeAdvertIcon(const std::string& name) {
    gg::Image img(112, 116);
    Canvas c(img);
    RoundBadge(c, {56, 54}, 48, Hex(0xb374ff));
    std::vector<Vec> play{{42, 30}, {42, 78}, {80, 54}};
    c.Fill(Shape::Polygon(play), kInk);
    c.Fill(Shape::Polygon({{47, 38}, {47, 70}, {72, 54}}), kWhite);
    // Painted last so that the gem lies over the lower right rim of the badge.
    DrawGem(c, {86, 86}, 18, Hex(0x5ee0ff));
    return Make(name, std::move(img), P);
}

// A shop bag with a gem on it.
gg::Sprite MakeShopIcon(const std::string& name) {
    gg::Image img(112, 116);
    Canvas c(img);
    RoundBadge(c, {56, 54}, 48, Hex(0x38c9a0));
    // The bag's handle. With y growing downwards, angles from 3.3 to 6.1 radians trace nearly the
    // whole upper half circle. Its ends come down to about y = 38, where the bag painted next
    // begins.
    c.Fill(Shape::Arc({56, 40}, 14, 3.3f, 6.1f, 6), kInk);
    c.Fill(Shape::RoundRect(30, 38, 52, 44, 8), kInk);
    c.Fill(Shape::RoundRect(34, 42, 44, 36, 6), Paint::Linear({0, 42}, {0, 78}, Hex(0xfff4dd), Hex(0xf1d6a8)));
    DrawGem(c, {56, 61}, 13, Hex(0x5ee0ff));
    return Make(name, std::move(img), P);
}

// A round badge with a cog: the settings.
gg::Sprite MakeGearIcon(const std::string& name) {
    gg::Image img(112, 116);
    Canvas c(img);
    RoundBadge(c, {56, 54}, 48, Hex(0x8a94b8));
    // Builds the outline of a toothed wheel with four points per tooth: up at -0.30 and -0.17
    // radians, down at 0.17 and 0.30. The points must go round in rising angle or the outline
    // would cross itself, so the half width of 0.30 has to stay below half the tooth spacing,
    // which is pi / 8 or about 0.39 for eight teeth.
    auto cog = [](Vec ctr, float inner, float outer) {
        std::vector<Vec> pts;
        constexpr int kTeeth = 8;
        for (int k = 0; k < kTeeth; ++k) {
            const float a = 2 * kPi * float(k) / kTeeth;
            for (auto [da, r] : {std::pair{-0.30f, inner}, std::pair{-0.17f, outer}, std::pair{0.17f, outer}, std::pair{0.30f, inner}})
                pts.push_back(ctr + Vec{std::cos(a + da) * r, std::sin(a + da) * r});
        }
        return Shape::Polygon(pts);
    };
    c.Fill(cog({56, 54}, 25, 34), kInk);
    c.Fill(cog({56, 54}, 21, 29), Paint::Linear({0, 24}, {0, 84}, kWhite, Hex(0xdfe3f0)));
    c.Fill(Shape::Circle({56, 54}, 12), kInk);
    // Repeats the badge's base colour so that the middle looks like a hole through the cog. Change
    // it together with the colour given to RoundBadge.
    c.Fill(Shape::Circle({56, 54}, 8), Hex(0x8a94b8));
    return Make(name, std::move(img), P);
}

// Element marks: one plain shape each, white on a dark edge so that it reads over any colour:
// a triangle for fire, a six-armed flake for ice, a star for light, a crescent for dark.
gg::Sprite MakeElementMark(const std::string& name) {
    gg::Image img(64, 64);
    Canvas c(img);
    // Chooses the mark by the last part of the name. "dark" is not tested: the final branch draws
    // the crescent for whatever is not fire, ice or light.
    const std::string e = SplitName(name).back();
    const Vec o{32, 32};
    auto both = [&](const Shape& edge, const Shape& face) {
        c.Fill(edge, kInk);
        c.Fill(face, kWhite);
    };
    if (e == "fire") {
        // An upward triangle: a drop would read as water.
        auto tri = [&](float k) { return Shape::Polygon({o + Vec{0, -26 * k}, o + Vec{25 * k, 19 * k}, o + Vec{-25 * k, 19 * k}}); };
        // Both triangles are scaled about the same centre, so the difference between the factors
        // becomes the dark edge. At 1.12 the tip stands 29 pixels above the centre at y = 32, just
        // inside the 64 pixel picture.
        both(tri(1.12f), tri(0.8f));
    } else if (e == "ice") {
        // Three lines through the centre, 60 degrees apart, give the six arms, the first of them
        // upright. All the ink is laid before any white, since otherwise the ink of a later line
        // would cross the white of an earlier one.
        for (int k = 0; k < 3; ++k) {
            const float a = kPi * float(k) / 3 + kPi / 2;
            const Vec d{std::cos(a) * 24, std::sin(a) * 24};
            c.Fill(Shape::Line(o - d, o + d, 13), kInk);
        }
        for (int k = 0; k < 3; ++k) {
            const float a = kPi * float(k) / 3 + kPi / 2;
            const Vec d{std::cos(a) * 22, std::sin(a) * 22};
            c.Fill(Shape::Line(o - d, o + d, 6), kWhite);
        }
    } else if (e == "light") {
        both(Shape::Polygon(StarPoints(o, 30, 13, 5)), Shape::Polygon(StarPoints(o, 23, 10, 5)));
    } else {
        // A disc with a bite out of its upper right: the outer arc, then the bite's edge back.
        auto crescent = [&](float R, float r) {
            const Vec bite = o + Vec{11, -8};
            // The direction from the disc's centre to the bite. The numbers repeat the offset in
            // the line above and have to change with it.
            const float beta = std::atan2(-8.0f, 11.0f);
            std::vector<Vec> pts;
            auto dist = [](Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y); };
            for (int k = -90; k <= 90; ++k) {
                // Goes once round the circle in steps of 2 degrees, starting and ending in the
                // direction of the bite. The points dropped for lying inside the bite are thus at
                // the two ends of the run, and those kept form one unbroken arc.
                const float t = beta + kPi + kPi * float(k) / 90;
                const Vec q = o + Vec{std::cos(t) * R, std::sin(t) * R};
                if (dist(q, bite) > r) pts.push_back(q);
            }
            // Runs backwards so that it begins at the horn where the outer arc stopped and returns
            // to the other one. In forward order the outline would jump across and cross itself.
            // Only the part of the bite's edge inside the disc is kept.
            for (int k = 90; k >= -90; --k) {
                const float t = beta + kPi + kPi * float(k) / 90;
                const Vec q = bite + Vec{std::cos(t) * r, std::sin(t) * r};
                if (dist(q, o) < R) pts.push_back(q);
            }
            return Shape::Polygon(pts);
        };
        // The white face has a smaller disc but a larger bite than the ink shape, 24 and 21
        // against 28 and 17, which leaves 4 pixels of dark edge on both the outer and the inner
        // curve.
        both(crescent(28, 17), crescent(24, 21));
    }
    return Make(name, std::move(img), P);
}

gg::Sprite MakeBanner(const std::string& name) {
    gg::Image img(720, 200);
    Canvas c(img);
    Color col = Hex(0x4ea6f2);
    if (name.ends_with("victory")) col = Hex(0xffbf2e);
    if (name.ends_with("defeat")) col = Hex(0x8d80a6);
    const bool defeat = name.ends_with("defeat");
    const float sag = defeat ? 26.0f : -14.0f;  // a defeat banner droops, the others lift
    // Tails behind the band.
    for (int side : {-1, 1}) {
        const float x0 = side < 0 ? 8.0f : 712.0f, x1 = side < 0 ? 120.0f : 600.0f;
        const float n = side < 0 ? 48.0f : 672.0f;
        // A ribbon end with a notch. On the left it runs from x = 120 out to 8, with the notch cut
        // in to 48; the right one is its mirror image. The inner end lies beyond x = 80, where the
        // band starts, so the band painted later covers it.
        std::vector<Vec> tail = {{x1, 70}, {x0, 70}, {n, 112}, {x0, 154}, {x1, 154}};
        c.Styled(Shape::Polygon(tail), Look(Darken(col, 0.25f)));
        const float fx = side < 0 ? 120.0f : 600.0f;
        // The dark fold that seems to join tail and band. On the left it narrows from x = 80 to a
        // point at x = 120 along the tail's lower edge, and the band painted later hides its upper
        // part.
        c.Fill(Shape::Polygon({{fx, 154}, {fx + float(side) * -0.0f, 154}, {fx + float(side) * 40, 128}, {fx + float(side) * 40, 154}}), Darken(col, 0.55f));
    }
    // The band: a gentle arch.
    std::vector<Vec> band;
    // The middle control point moves by twice the sag because a quadratic curve's midpoint moves
    // only half as far as its control point. A sag of 26 brings the middle of the top edge from y
    // = 44 to 70, and -14 lifts it to 30.
    gg::art::AppendQuad(band, {80, 44}, {360, 44 + sag * 2}, {640, 44});
    std::vector<Vec> lower;
    // The lower edge is traced from right to left, so that appending it to the upper edge closes
    // the band without crossing. Both edges use the same sag, which keeps the band equally high
    // along its length.
    gg::art::AppendQuad(lower, {640, 134}, {360, 134 + sag * 2}, {80, 134});
    band.insert(band.end(), lower.begin(), lower.end());
    c.Shadow(Shape::Polygon(band), {0, 10}, 14, kShadow);
    Style st = Look(col, 5);
    st.highlight = 0;
    c.Styled(Shape::Polygon(band), st);
    std::vector<Vec> stripe;
    // Uses the band's own sag, so the stripe follows the upper edge 14 pixels below it. The second
    // stripe does the same 12 pixels above the lower edge.
    gg::art::AppendQuad(stripe, {96, 58}, {360, 58 + sag * 2}, {624, 58});
    c.Fill(Shape::Polyline(stripe, 4), WithAlpha(kWhite, 0.45f));
    std::vector<Vec> stripe2;
    gg::art::AppendQuad(stripe2, {96, 122}, {360, 122 + sag * 2}, {624, 122});
    c.Fill(Shape::Polyline(stripe2, 4), WithAlpha(Darken(col, 0.5f), 0.5f));
    if (name.ends_with("victory")) {
        for (float x : {140.0f, 580.0f}) {
            std::vector<Vec> star = gg::art::StarPoints({x, 90 + sag * 0.9f}, 24, 11, 5);
            c.Fill(Shape::Polygon(star), kInk);
            c.Fill(Shape::Polyline(star, 6, true), kInk);
            c.Fill(Shape::Polygon(star), Hex(0xfff3a0));
        }
        Sparkle(c, {60, 30}, 16, kWhite);
        Sparkle(c, {670, 34}, 12, kWhite);
    }
    return Make(name, std::move(img), P);
}

gg::Sprite MakeBubble(const std::string& name) {
    gg::Image img(192, 128);
    Canvas c(img);
    c.Shadow(Shape::RoundRect(6, 8, 180, 112, 36), {0, 5}, 8, kShadow);
    c.Fill(Shape::RoundRect(4, 4, 184, 112, 38), kInk);
    c.Fill(Shape::RoundRect(8, 8, 176, 104, 34), Paint::Linear({0, 8}, {0, 112}, kWhite, Hex(0xf1eefa)));
    // The glint stays inside the corner: the top edge is stretched along wide messages and rows.
    c.Fill(Shape::RoundRect(20, 14, 22, 9, 4.5f), WithAlpha(Hex(0xdcd7ee), 0.9f));
    // The ink corner ends at 4 + 38 = 42 pixels and the glint at x = 42, so both fit inside the
    // borders of 44.
    return Sliced(Make(name, std::move(img), P), 44, 44, 44, 44);
}

gg::Sprite MakeLaunch(const std::string& name) {
    const bool pressed = name.ends_with("pressed");
    gg::Image img(240, 248);
    Canvas c(img);
    // Nearly all of the button is placed relative to this centre, so pressing moves face, fork and
    // band down together by 6 pixels. Only the raised state draws the blue side, which is centred
    // at y = 128 and shows below the face; the pressed state has a soft yellow glow instead.
    const Vec o{120, pressed ? 126.0f : 120.0f};
    if (!pressed) {
        c.Fill(Shape::Circle({120, 128}, 112), kInk);
        c.Fill(Shape::Circle({120, 128}, 108), Hex(0x2c5d9e));
    } else {
        c.Fill(c.Cover(Shape::Circle(o, 118)).Blurred(6), WithAlpha(Hex(0xfff0a0), 0.7f));
    }
    c.Fill(Shape::Circle(o, 112), kInk);
    c.Fill(Shape::Circle(o, 108), Paint::Linear(o - Vec{0, 108}, o + Vec{0, 108}, Hex(0xffe27a), Hex(0xe59a2c)));
    const Color plate = pressed ? Hex(0x3c83d6) : Hex(0x58a8ff);
    c.Fill(Shape::Circle(o, 90), Darken(plate, 0.5f));
    c.Fill(Shape::Circle(o, 87), Paint::Radial(o - Vec{30, 40}, 140, Lighten(plate, 0.3f), Darken(plate, 0.25f)));
    // The slingshot: a wooden fork with a red band.
    const Color wood = Hex(0xb0713c);
    const Vec l = o + Vec{-34, -38}, r = o + Vec{34, -38}, fork = o + Vec{0, 8}, foot = o + Vec{0, 62};
    // One pass in ink at width 30, then one in wood at 20, which leaves a 5 pixel edge. Drawing
    // all three limbs within each pass keeps ink lines out of the place where they meet.
    for (float wdt : {30.0f, 20.0f}) {
        const Color col = wdt > 25 ? kInk : wood;
        c.Fill(Shape::Line(fork, foot, wdt), col);
        c.Fill(Shape::Line(fork, l, wdt), col);
        c.Fill(Shape::Line(fork, r, wdt), col);
    }
    c.Fill(Shape::Line(fork + Vec{-4, 12}, foot + Vec{-4, -6}, 5), Lighten(wood, 0.35f));
    c.Fill(Shape::Line(fork + Vec{-6, -6}, l + Vec{-2, 6}, 5), Lighten(wood, 0.35f));
    // The middle of the band sits 12 pixels above the centre at rest and 4 below it when pressed.
    // With the 6 pixel shift of the whole face, it travels from y = 108 to 130. The ball below
    // uses the same two offsets, and its glint sits 3 pixels higher, so these values must change
    // together.
    std::vector<Vec> band = {l, o + Vec{0, pressed ? 4.0f : -12.0f}, r};
    c.Fill(Shape::Polyline(band, 10), kInk);
    c.Fill(Shape::Polyline(band, 5), Hex(0xf0524d));
    c.Fill(Shape::Circle(o + Vec{0, pressed ? 4.0f : -12.0f}, 13), kInk);
    c.Fill(Shape::Circle(o + Vec{0, pressed ? 4.0f : -12.0f}, 9.5f), Hex(0x7ed957));
    c.Fill(Shape::Circle(o + Vec{-3, pressed ? 1.0f : -15.0f}, 3), WithAlpha(kWhite, 0.8f));
    Mask g = c.Cover(Shape::Ellipse(o + Vec{-36, -52}, 34, 16, -0.5f));
    // Clips the slanted highlight to the plate's radius of 87 so that it does not spill over the
    // golden rim.
    g.Intersect(c.Cover(Shape::Circle(o, 87)));
    c.Fill(g, WithAlpha(kWhite, 0.35f));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeAimArrow(const std::string& name) {
    gg::Image img(96, 64);
    Canvas c(img);
    // The arrow points right, with a notch at x = 42 in the back of its head. The shaft drawn
    // later runs to x = 44, so the two overlap and no gap shows.
    const std::vector<Vec> head = {{86, 32}, {30, 6}, {42, 32}, {30, 58}};
    c.Fill(Shape::Polyline(head, 12, true), kInk);
    c.Fill(Shape::Polygon(head), kInk);
    c.Fill(Shape::Polygon(head), Paint::Linear({0, 6}, {0, 58}, kWhite, Hex(0xffe27a)));
    c.Fill(Shape::Line({8, 32}, {44, 32}, 16), kInk);
    c.Fill(Shape::Line({8, 32}, {44, 32}, 8), Hex(0xfff3c0));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeAimDot(const std::string& name) {
    gg::Image img(32, 32);
    Canvas c(img);
    c.Fill(Shape::Circle({16, 16}, 12), WithAlpha(kInk, 0.8f));
    c.Fill(Shape::Circle({16, 16}, 9), kWhite);
    c.Fill(Shape::Circle({13.5f, 13.5f}, 3), Hex(0xfff3a0));
    return Make(name, std::move(img), P);
}

gg::Sprite MakePadlock(const std::string& name) {
    gg::Image img(96, 112);
    Canvas c(img);
    // The shackle is an upper half circle with two straight legs. All three parts are inked at
    // width 20 before any metal is laid at 11, so no dark seams appear at the joints. The legs run
    // to y = 56 and the body, painted afterwards from y = 52, covers their ends.
    c.Fill(Shape::Arc({48, 44}, 24, kPi, 2 * kPi, 20), kInk);
    c.Fill(Shape::Line({24, 44}, {24, 56}, 20), kInk);
    c.Fill(Shape::Line({72, 44}, {72, 56}, 20), kInk);
    c.Fill(Shape::Arc({48, 44}, 24, kPi, 2 * kPi, 11), Hex(0xc7ccd6));
    c.Fill(Shape::Line({24, 44}, {24, 56}, 11), Hex(0xc7ccd6));
    c.Fill(Shape::Line({72, 44}, {72, 56}, 11), Hex(0xc7ccd6));
    c.Styled(Shape::RoundRect(14, 52, 68, 52, 12), Look(Hex(0xffbf2e)));
    c.Fill(Shape::Circle({48, 72}, 8), kInk);
    c.Fill(Shape::Polygon({{44, 74}, {52, 74}, {55, 92}, {41, 92}}), kInk);
    return Make(name, std::move(img), P);
}

// Skill badges: a round plate in the skill's colour with its symbol.
gg::Sprite MakeSkill(const std::string& name) {
    // The last part of the name must be a number, as std::stoi throws otherwise, and it indexes
    // cols without a check, so it has to lie between 0 and kSkills - 1. The loop in AddUiEntries
    // produces just those names. A new skill needs a colour here and a case below, since ids from
    // 6 upwards share the final symbol.
    const int id = std::stoi(SplitName(name).back());
    static const std::uint32_t cols[kSkills] = {0xff8a3d, 0x7ed957, 0x58a8ff, 0xf0524d, 0xa86ae6, 0x3dd6c6, 0x6fb8ff};
    gg::Image img(128, 132);
    Canvas c(img);
    const Vec o{64, 62};
    RoundBadge(c, o, 54, Hex(cols[id]));
    auto outlined = [&](const Shape& s, Color col) {
        c.Fill(c.Cover(s, 4), kInk);
        c.Fill(s, col);
    };
    // Draws an arrow whose tip goes 6 pixels past the end point. For a level arrow ending at (100,
    // 50) the tip is (106, 50), the head's back corners are (86, 62) and (86, 38), and the shaft
    // stops at x = 92, inside the head. The two points must differ, because the direction is
    // divided by their distance.
    auto arrow = [&](Vec from, Vec to, Color col) {
        const Vec d = to - from;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        const Vec u = d * (1.0f / len), n{-u.y, u.x};
        const std::vector<Vec> head = {to + u * 6, to - u * 14 + n * 12, to - u * 14 - n * 12};
        c.Fill(Shape::Line(from, to - u * 8, 14), kInk);
        c.Fill(Shape::Polyline(head, 8, true), kInk);
        c.Fill(Shape::Polygon(head), kInk);
        c.Fill(Shape::Line(from, to - u * 8, 6), col);
        c.Fill(Shape::Polygon(head), col);
    };
    const Color wh = kWhite;
    switch (id) {
        case 0:  // multi-shot: a fan of three arrows
            // Each arrow lays its own ink before its white, so where the shafts meet, a later
            // arrow keeps a dark edge against the earlier ones. The order decides which lies on
            // top.
            arrow(o + Vec{-26, 26}, o + Vec{22, -30}, wh);
            arrow(o + Vec{-30, 18}, o + Vec{32, -8}, wh);
            arrow(o + Vec{-22, 30}, o + Vec{6, -36}, wh);
            break;
        case 1: {  // repair: a hammer
            c.Fill(Shape::Line(o + Vec{-22, 26}, o + Vec{10, -6}, 18), kInk);
            c.Fill(Shape::Line(o + Vec{-22, 26}, o + Vec{10, -6}, 9), Hex(0xc98a4b));
            const std::vector<Vec> head = {o + Vec{-4, -22}, o + Vec{14, -40}, o + Vec{36, -18}, o + Vec{18, 0}};
            c.Fill(Shape::Polyline(head, 8, true), kInk);
            c.Styled(Shape::Polygon(head), Look(Hex(0xd9dde6), 0));
            break;
        }
        case 2: {  // mana amplify: a drop with a plus
            std::vector<Vec> drop;
            // Three curves, each starting where the last one ended, go from the tip down the right
            // side, round the bottom and back up to the tip, so the outline closes by itself.
            gg::art::AppendCubic(drop, o + Vec{0, -38}, o + Vec{10, -22}, o + Vec{28, -2}, o + Vec{28, 12});
            gg::art::AppendCubic(drop, o + Vec{28, 12}, o + Vec{28, 44}, o + Vec{-28, 44}, o + Vec{-28, 12});
            gg::art::AppendCubic(drop, o + Vec{-28, 12}, o + Vec{-28, -2}, o + Vec{-10, -22}, o + Vec{0, -38});
            c.Styled(Shape::Polygon(drop), Look(Hex(0xbfe4ff)));
            outlined(Shape::RoundRect(o.x - 4, o.y + 0, 8, 28, 3), Hex(0x2e6fd0));
            // This bar has no ink of its own, since an outline here would cut through the upright
            // bar just drawn. Both are centred 14 pixels below the badge's centre.
            c.Fill(Shape::RoundRect(o.x - 14, o.y + 10, 28, 8, 3), Hex(0x2e6fd0));
            break;
        }
        case 3: {  // strengthen: a sword pointing up
            const std::vector<Vec> blade = {o + Vec{0, -40}, o + Vec{9, -28}, o + Vec{9, 14}, o + Vec{-9, 14}, o + Vec{-9, -28}};
            c.Fill(Shape::Polyline(blade, 8, true), kInk);
            c.Styled(Shape::Polygon(blade), Look(Hex(0xe8ecf4), 0));
            // The guard starts 2 pixels above the blade's lower end and is painted after it, which
            // hides the join.
            outlined(Shape::RoundRect(o.x - 24, o.y + 12, 48, 10, 5), Hex(0xffc531));
            outlined(Shape::RoundRect(o.x - 5, o.y + 22, 10, 18, 4), Hex(0x8a5a33));
            break;
        }
        case 4:  // focus: a target
            for (float r : {36.0f, 22.0f}) {
                c.Fill(Shape::Arc(o, r, 0, 2 * kPi, 12), kInk);
                c.Fill(Shape::Arc(o, r, 0, 2 * kPi, 6), wh);
            }
            outlined(Shape::Circle(o, 8), Hex(0xf0524d));
            for (Vec d : {Vec{1, 0}, Vec{-1, 0}, Vec{0, 1}, Vec{0, -1}}) {
                c.Fill(Shape::Line(o + d * 40, o + d * 48, 12), kInk);
                c.Fill(Shape::Line(o + d * 40, o + d * 48, 5), wh);
            }
            break;
        case 5: {  // haste: a lightning bolt with speed lines
            const std::vector<Vec> bolt = {o + Vec{8, -40}, o + Vec{-18, 4}, o + Vec{0, 4}, o + Vec{-8, 40}, o + Vec{20, -8}, o + Vec{2, -8}};
            c.Fill(Shape::Polyline(bolt, 8, true), kInk);
            c.Fill(Shape::Polygon(bolt), kInk);
            c.Fill(Shape::Polygon(bolt), Paint::Linear(o - Vec{0, 40}, o + Vec{0, 40}, Hex(0xfff7b0), Hex(0xffc531)));
            for (float y : {-14.0f, 2.0f, 18.0f}) {
                c.Fill(Shape::Line(o + Vec{-42, y}, o + Vec{-28, y}, 9), kInk);
                c.Fill(Shape::Line(o + Vec{-42, y}, o + Vec{-28, y}, 3.5f), wh);
            }
            break;
        }
        default: {  // magic shield
            std::vector<Vec> sh;
            gg::art::AppendQuad(sh, o + Vec{-30, -30}, o + Vec{0, -42}, o + Vec{30, -30});
            gg::art::AppendCubic(sh, o + Vec{30, -30}, o + Vec{32, 10}, o + Vec{16, 30}, o + Vec{0, 40});
            gg::art::AppendCubic(sh, o + Vec{0, 40}, o + Vec{-16, 30}, o + Vec{-32, 10}, o + Vec{-30, -30});
            c.Styled(Shape::Polygon(sh), Look(Hex(0xd6ecff)));
            const std::vector<Vec> star = gg::art::StarPoints(o + Vec{0, -2}, 17, 7, 4, -kPi / 2);
            c.Fill(Shape::Polygon(star), Hex(0x3a7fe0));
            break;
        }
    }
    return Make(name, std::move(img), P);
}

gg::Sprite MakeCastleLevel(const std::string& name) {
    // Reads only the last character, so ids are limited to the single digits 0 to 9. Ids from 5
    // upwards fall to the default picture.
    const int id = name.back() - '0';
    gg::Image img(112, 112);
    Canvas c(img);
    const Vec o{56, 56};
    c.Fill(Shape::RoundRect(4, 4, 104, 104, 26), kInk);
    c.Fill(Shape::RoundRect(8, 8, 96, 96, 22), Paint::Linear({0, 8}, {0, 104}, Hex(0x5e5679), Hex(0x3d3552)));
    // The heart is two mirrored curves, from the bottom point up the left side to the notch and
    // back down the right. The factor s scales it about h without moving that point.
    auto heart = [&](Vec h, float s, Color col) {
        std::vector<Vec> pts;
        gg::art::AppendCubic(pts, h + Vec{0, 26 * s}, h + Vec{-36 * s, 0}, h + Vec{-30 * s, -30 * s}, h + Vec{0, -14 * s});
        gg::art::AppendCubic(pts, h + Vec{0, -14 * s}, h + Vec{30 * s, -30 * s}, h + Vec{36 * s, 0}, h + Vec{0, 26 * s});
        c.Styled(Shape::Polygon(pts), Look(col));
    };
    auto drop = [&](Vec d, float s, Color col) {
        std::vector<Vec> pts;
        gg::art::AppendCubic(pts, d + Vec{0, -34 * s}, d + Vec{10 * s, -18 * s}, d + Vec{26 * s, -2 * s}, d + Vec{26 * s, 12 * s});
        gg::art::AppendCubic(pts, d + Vec{26 * s, 12 * s}, d + Vec{26 * s, 40 * s}, d + Vec{-26 * s, 40 * s}, d + Vec{-26 * s, 12 * s});
        gg::art::AppendCubic(pts, d + Vec{-26 * s, 12 * s}, d + Vec{-26 * s, -2 * s}, d + Vec{-10 * s, -18 * s}, d + Vec{0, -34 * s});
        c.Styled(Shape::Polygon(pts), Look(col));
    };
    auto shield = [&](Vec p, Color col) {
        std::vector<Vec> sh;
        gg::art::AppendQuad(sh, p + Vec{-28, -28}, p + Vec{0, -38}, p + Vec{28, -28});
        gg::art::AppendCubic(sh, p + Vec{28, -28}, p + Vec{30, 8}, p + Vec{14, 28}, p + Vec{0, 36});
        gg::art::AppendCubic(sh, p + Vec{0, 36}, p + Vec{-14, 28}, p + Vec{-30, 8}, p + Vec{-28, -28});
        c.Styled(Shape::Polygon(sh), Look(col));
    };
    // Both dark bars come before both green ones, so the green cross is not broken by ink. Placed
    // at o + (24, 24), which is (80, 80), it reaches 98 and stays within the inner tile, which
    // ends at 104.
    auto plus = [&](Vec p) {
        c.Fill(Shape::RoundRect(p.x - 8, p.y - 18, 16, 36, 5), kInk);
        c.Fill(Shape::RoundRect(p.x - 18, p.y - 8, 36, 16, 5), kInk);
        c.Fill(Shape::RoundRect(p.x - 4, p.y - 14, 8, 28, 3), Hex(0x9cf06a));
        c.Fill(Shape::RoundRect(p.x - 14, p.y - 4, 28, 8, 3), Hex(0x9cf06a));
    };
    switch (id) {
        case 0: heart(o + Vec{0, 2}, 1.15f, Hex(0xff5d6c)); break;
        case 1: drop(o + Vec{0, -2}, 1.0f, Hex(0x58a8ff)); break;
        case 2: shield(o, Hex(0xc7ccd6)); break;
        case 3:
            shield(o, Hex(0xa86ae6));
            Sparkle(c, o + Vec{0, -2}, 16, kWhite);
            break;
        case 4:
            heart(o + Vec{-6, 4}, 0.95f, Hex(0xff5d6c));
            plus(o + Vec{24, 24});
            break;
        default:
            drop(o + Vec{-6, 0}, 0.85f, Hex(0x58a8ff));
            plus(o + Vec{24, 24});
            break;
    }
    return Make(name, std::move(img), P);
}

gg::Sprite MakeShieldBubble(const std::string& name) {
    gg::Image img(440, 520);
    Canvas c(img);
    const Vec o{220, 270};
    const Shape dome = Shape::Ellipse(o, 212, 246);
    c.Fill(dome, Paint::Radial(o + Vec{-40, -60}, 260,
                               {{0, Hex(0xbfe8ff, 0.08f)}, {0.75f, Hex(0x7fc8ff, 0.2f)}, {1, Hex(0x9fdcff, 0.55f)}}));
    // Hexagon lattice, faint, clipped to the dome.
    Mask lattice = c.Cover(Shape::Rect(0, 0, 440, 520));  // the whole picture, empty
    // Scaling by zero clears the coverage, so that the loop can gather the outlines into it one by
    // one. Collecting them in one mask and filling it once keeps the lines evenly faint: filled
    // separately, the spots where neighbours overlap would come out brighter.
    lattice.Scale(0);
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 12; ++col) {
            // Cells are 42 pixels apart, and odd rows are shifted by half of that, 21, so that
            // they sit between the cells of the row above. The grid starts left of the picture at
            // x = -10 and its last column lies beyond the dome's right edge at 432, so the dome is
            // covered from side to side.
            const Vec h{float(col) * 42 + (row % 2) * 21 - 10, float(row) * 38};
            lattice.Unite(c.Cover(Shape::Polyline(gg::art::StarPoints(h, 22, 22, 6, 0), 2, true)));
        }
    }
    lattice.Intersect(c.Cover(Shape::Ellipse(o, 204, 238)));
    c.Fill(lattice, Hex(0xdff4ff), 0.28f);
    c.Stroke(dome, 6, Hex(0xcdefff, 0.85f));
    c.Stroke(Shape::Ellipse(o, 200, 234), 3, Hex(0xffffff, 0.35f));
    c.Fill(Shape::Arc(o, 180, kPi * 1.1f, kPi * 1.4f, 14), WithAlpha(kWhite, 0.6f));
    c.Fill(Shape::Circle(o + Vec{-150, -110}, 8), WithAlpha(kWhite, 0.7f));
    // Scaled by kBackgroundPixelsPerUnit, unlike the other pictures here, which use P. Its pixel
    // sizes therefore can't be compared directly with theirs.
    return Make(name, std::move(img), kBackgroundPixelsPerUnit, 0.5f, 0.04f);
}

gg::Sprite MakeGlow(const std::string& name) {
    gg::Image img(64, 64);
    Canvas c(img);
    // The gradient reaches zero opacity at radius 31, exactly where the circle ends, so the glow
    // fades out with no visible rim. Changing one radius alone would bring an edge back or cut the
    // fade short.
    c.Fill(Shape::Circle({32, 32}, 31), Paint::Radial({32, 32}, 31, {{0, kWhite}, {0.25f, Hex(0xffffff, 0.8f)}, {1, Hex(0xffffff, 0)}}));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeTrail(const std::string& name) {
    gg::Image img(24, 24);
    Canvas c(img);
    c.Fill(Shape::Circle({12, 12}, 11), Paint::Radial({12, 12}, 11, {{0, kWhite}, {0.5f, Hex(0xffffff, 0.7f)}, {1, Hex(0xffffff, 0)}}));
    return Make(name, std::move(img), P);
}

gg::Sprite MakeTitlePlate(const std::string& name) {
    gg::Image img(960, 340);
    Canvas c(img);
    // A wooden sign with a gold rim, hung from a ribbon, with a slime peeking over its edge.
    DrawSlime(c, {820, 120}, 0.9f, SlimeLook{2, 4, 1, 1, 2, false});
    DrawSlime(c, {140, 118}, 0.75f, SlimeLook{1, 4, 1.05f, 0.95f, 0, false});
    const Shape outer = Shape::RoundRect(40, 100, 880, 200, 70);
    c.Shadow(outer, {0, 14}, 18, kShadow);
    c.Fill(c.Cover(outer, 6), kInk);
    c.Fill(outer, Paint::Linear({0, 100}, {0, 300}, Hex(0xffe27a), Hex(0xe08a26)));
    c.Fill(Shape::RoundRect(62, 120, 836, 160, 54), Darken(Hex(0xb0713c), 0.45f));
    c.Fill(Shape::RoundRect(66, 124, 828, 152, 50), Paint::Linear({0, 124}, {0, 276}, Hex(0xc98a4b), Hex(0x8e5530)));
    for (int i = 0; i < 4; ++i) {
        // Grain lines at y = 150, 184, 218 and 252, tilted by 3 pixels up and down in turn. The
        // gloss is laid over them, while the two bolts come after it and keep their full colour.
        const float y = 150 + float(i) * 34;
        c.Fill(Shape::Line({96, y}, {864, y + (i % 2 ? 3.0f : -3.0f)}, 3), WithAlpha(Darken(Hex(0x8e5530), 0.4f), 0.35f));
    }
    Gloss(c, 48, 106, 864, 188, 64, 0.3f);
    for (Vec v : {Vec{92, 200}, Vec{868, 200}}) {
        c.Fill(Shape::Circle(v, 11), kInk);
        c.Fill(Shape::Circle(v, 8), Hex(0xffe9a0));
    }
    Sparkle(c, {70, 100}, 20, kWhite);
    Sparkle(c, {905, 280}, 14, kWhite);
    return Make(name, std::move(img), P);
}

gg::Sprite MakeCreationBarFrame(const std::string& name) {
    gg::Image img(320, 56);
    Canvas c(img);
    c.Fill(Shape::RoundRect(1, 1, 318, 54, 27), kInk);
    c.Fill(Shape::RoundRect(5, 5, 310, 46, 23), Paint::Linear({0, 5}, {0, 51}, Hex(0xd9dde6), Hex(0x8e93a3)));
    // The trough is 298 by 34, which leaves a 1 pixel margin on each side of the 296 by 32 picture
    // from MakeCreationBarFill.
    c.Fill(Shape::RoundRect(11, 11, 298, 34, 17), Paint::Linear({0, 11}, {0, 45}, Hex(0x221c30), kSlate));
    for (float x : {80.0f, 160.0f, 240.0f}) c.Fill(Shape::Rect(x - 1, 11, 2, 34), WithAlpha(kWhite, 0.12f));
    return Sliced(Make(name, std::move(img), P), 28, 28, 24, 24);
}

gg::Sprite MakeCreationBarFill(const std::string& name) {
    gg::Image img(296, 32);
    Canvas c(img);
    c.Fill(Shape::RoundRect(0, 0, 296, 32, 16), Paint::Linear({0, 0}, {296, 0}, {{0, Hex(0xff7bd5)}, {0.5f, Hex(0xb88cff)}, {1, Hex(0x6fe0ff)}}));
    // A second layer over the left to right colours, light at the top and dark at the bottom,
    // rounds the bar without a separate gradient for each colour.
    c.Fill(Shape::RoundRect(0, 0, 296, 32, 16), Paint::Linear({0, 0}, {0, 32}, Hex(0xffffff, 0.35f), Hex(0x000000, 0.12f)));
    // Ten bubbles 29 pixels apart, from x = 20 to 281. The remainder by 3 moves them through y =
    // 11, 16 and 21 in turn.
    for (int i = 0; i < 10; ++i) c.Fill(Shape::Circle({20 + float(i) * 29, 16 + float(i % 3 - 1) * 5}, 3), WithAlpha(kWhite, 0.6f));
    return Make(name, std::move(img), P);
}

}  // namespace

// Appends to the list without clearing it and paints nothing itself; it stores only names and
// functions. Where one maker appears under several names, the name selects the variant, so
// renaming an entry means checking the tests inside its maker too.
void AddUiEntries(std::vector<Entry>& out) {
    out.push_back({"ui/panel", MakePanel});
    out.push_back({"ui/button", MakeButton});
    out.push_back({"ui/button_pressed", MakeButton});
    out.push_back({"ui/button_disabled", MakeButton});
    out.push_back({"ui/button_round", MakeRoundButton});
    out.push_back({"ui/close", MakeClose});
    out.push_back({"ui/tab", MakeTab});
    out.push_back({"ui/tab_active", MakeTab});
    out.push_back({"ui/gauge_frame", MakeGaugeFrame});
    out.push_back({"ui/gauge_fill", MakeGaugeFill});
    out.push_back({"ui/hp_frame", MakeGaugeFrame});
    out.push_back({"ui/hp_fill", MakeGaugeFill});
    out.push_back({"ui/mp_fill", MakeGaugeFill});
    out.push_back({"ui/time_gauge", MakeTimeGauge});
    out.push_back({"ui/time_fill", MakeGaugeFill});
    for (const char* r : kRankNames) out.push_back({std::string("ui/slot/") + r, MakeSlot});
    for (const char* d : {"left", "right", "up", "down"}) out.push_back({std::string("ui/arrow_") + d, MakeArrowMarker});
    out.push_back({"ui/money", MakeMoneyIcon});
    out.push_back({"ui/diamond", MakeDiamondIcon});
    out.push_back({"ui/advert", MakeAdvertIcon});
    out.push_back({"ui/shop", MakeShopIcon});
    out.push_back({"ui/gear", MakeGearIcon});
    for (const char* e : {"fire", "ice", "light", "dark"}) out.push_back({std::string("ui/element/") + e, MakeElementMark});
    out.push_back({"ui/banner_start", MakeBanner});
    out.push_back({"ui/banner_victory", MakeBanner});
    out.push_back({"ui/banner_defeat", MakeBanner});
    out.push_back({"ui/bubble", MakeBubble});
    out.push_back({"ui/launch", MakeLaunch});
    out.push_back({"ui/launch_pressed", MakeLaunch});
    out.push_back({"ui/aim_arrow", MakeAimArrow});
    out.push_back({"ui/aim_dot", MakeAimDot});
    out.push_back({"ui/lock", MakePadlock});
    // Both counts bound the numbers that MakeSkill and MakeCastleLevel read back from the name, so
    // raising either one calls for a matching picture there.
    for (int i = 0; i < kSkills; ++i) out.push_back({"skill/" + std::to_string(i), MakeSkill});
    for (int i = 0; i < kCastleLevels; ++i) out.push_back({"castle/level" + std::to_string(i), MakeCastleLevel});
    out.push_back({"fx/shield", MakeShieldBubble});
    out.push_back({"fx/glow", MakeGlow});
    out.push_back({"fx/trail", MakeTrail});
    out.push_back({"title/plate", MakeTitlePlate});
    out.push_back({"creator/bar_frame", MakeCreationBarFrame});
    out.push_back({"creator/bar_fill", MakeCreationBarFill});
}

}  // namespace art::kit
