#include <gtest/gtest.h>

#include <cmath>

#include "platform/art/Canvas.h"

using namespace gg;
using namespace gg::art;

namespace {

float AlphaAt(const Image& img, int x, int y) { return float(img.at(x, y).a) / 255.0f; }

}  // namespace

TEST(Canvas, FilledCircleCoversInsideOnlyWithSoftEdge) {
    Image img(64, 64);
    Canvas c(img);
    c.Fill(Shape::Circle({32, 32}, 20), Hex(0xff0000));
    int partial = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(float(x) + 0.5f - 32, float(y) + 0.5f - 32);
            const float a = AlphaAt(img, x, y);
            if (d < 19) {
                EXPECT_EQ(img.at(x, y).a, 255) << x << "," << y;
            }
            if (d > 21) {
                EXPECT_EQ(img.at(x, y).a, 0) << x << "," << y;
            }
            if (a > 0.05f && a < 0.95f) ++partial;
        }
    }
    // A smooth edge has a ring of partly covered pixels; the coverage there follows the distance.
    EXPECT_GT(partial, 60);
    EXPECT_NEAR(AlphaAt(img, 52, 32), 0.0f, 0.02f);  // centre 52.5: 0.5 px outside
    EXPECT_EQ(img.at(32, 32), (Rgba{255, 0, 0, 255}));
}

// Every shape kind filled in the same box: pixels well inside are covered, far outside are not,
// and the edge is anti-aliased.
TEST(Canvas, EveryShapeKindFillsItsInteriorWithAntiAliasedEdge) {
    struct Case {
        const char* name;
        Shape shape;
        Vec inside;
        Vec outside;
    };
    const std::vector<Vec> tri = {{10, 50}, {32, 8}, {54, 50}};
    const Case cases[] = {
        {"ellipse", Shape::Ellipse({32, 32}, 24, 12), {32, 32}, {32, 10}},
        {"rotated ellipse", Shape::Ellipse({32, 32}, 24, 6, 0.785f), {40, 40}, {40, 24}},
        {"round rect", Shape::RoundRect(8, 16, 48, 32, 10), {12, 32}, {9, 17}},
        {"triangle", Shape::Polygon(tri), {32, 40}, {14, 14}},
        {"line", Shape::Line({8, 8}, {56, 56}, 6), {32, 32}, {32, 48}},
        {"arc", Shape::Arc({32, 32}, 20, 0, 3.14159f, 4), {32, 52}, {32, 12}},
    };
    for (const Case& k : cases) {
        Image img(64, 64);
        Canvas c(img);
        c.Fill(k.shape, Hex(0x00ff00));
        EXPECT_EQ(img.at(int(k.inside.x), int(k.inside.y)).a, 255) << k.name;
        EXPECT_EQ(img.at(int(k.outside.x), int(k.outside.y)).a, 0) << k.name;
        int partial = 0;
        for (const Rgba& p : img.pixels) partial += (p.a > 10 && p.a < 245) ? 1 : 0;
        EXPECT_GT(partial, 8) << k.name;
    }
}

TEST(Canvas, ConcavePolygonFillRules) {
    // A pentagram: its centre is wound twice, so non-zero fills it and even-odd leaves a hole.
    const std::vector<Vec> star = StarPoints({32, 32}, 28, 28, 5);
    const std::vector<Vec> pentagram = {star[0], star[2], star[4], star[1], star[3]};
    Image nz(64, 64), eo(64, 64);
    Canvas(nz).Fill(Shape::Polygon(pentagram, FillRule::NonZero), Hex(0xffffff));
    Canvas(eo).Fill(Shape::Polygon(pentagram, FillRule::EvenOdd), Hex(0xffffff));
    EXPECT_EQ(nz.at(32, 33).a, 255);
    EXPECT_EQ(eo.at(32, 33).a, 0);
    // A point of the star is filled under both rules.
    EXPECT_EQ(nz.at(32, 8).a, 255);
    EXPECT_EQ(eo.at(32, 8).a, 255);
}

TEST(Canvas, SourceOverBlendsStraightAlpha) {
    Image img(4, 4, Rgba{0, 0, 255, 255});
    Canvas c(img);
    c.Fill(Shape::Rect(0, 0, 4, 4), Color{1, 0, 0, 0.5f});
    EXPECT_NEAR(img.at(1, 1).r, 128, 1);
    EXPECT_NEAR(img.at(1, 1).b, 127, 1);
    EXPECT_EQ(img.at(1, 1).a, 255);
    // Over a transparent pixel the colour stays pure and only the alpha is partial.
    Image clear(4, 4);
    Canvas(clear).Fill(Shape::Rect(0, 0, 4, 4), Color{1, 0, 0, 0.5f});
    EXPECT_EQ(clear.at(2, 2).r, 255);
    EXPECT_NEAR(clear.at(2, 2).a, 128, 1);
}

TEST(Canvas, GradientsRunBetweenTheirStops) {
    Image img(100, 10);
    Canvas c(img);
    c.Clear(Paint::Linear({0, 0}, {100, 0}, Hex(0x000000), Hex(0xffffff)));
    EXPECT_LT(img.at(2, 5).r, 10);
    EXPECT_GT(img.at(97, 5).r, 245);
    EXPECT_NEAR(img.at(50, 5).r, 128, 3);
    const Paint radial = Paint::Radial({0, 0}, 10, Hex(0xff0000), Hex(0x0000ff));
    EXPECT_NEAR(radial.At(0, 0).r, 1.0f, 1e-5f);
    EXPECT_NEAR(radial.At(30, 0).b, 1.0f, 1e-5f);  // clamps past the last stop
}

TEST(Canvas, OutlineAndShadowSitOutsideTheShape) {
    Image img(80, 80);
    Canvas c(img);
    const Shape s = Shape::Circle({40, 40}, 20);
    c.Shadow(s, {0, 6}, 6, Color{0, 0, 0, 0.5f});
    Style st;
    st.fill = Hex(0x55cc55);
    st.outline = Hex(0x102010);
    st.outlineWidth = 4;
    c.Styled(s, st);
    const Rgba ring = img.at(40, 40 - 22);  // inside the outline band, outside the body
    EXPECT_EQ(ring.a, 255);
    EXPECT_LT(ring.g, 0x30);
    const Rgba below = img.at(40, 40 + 26);  // beyond the outline at the bottom: only the shadow
    EXPECT_GT(below.a, 0);
    EXPECT_LT(below.a, 200);
    EXPECT_EQ(img.at(40, 2).a, 0);
    // The top-left of the body is lighter than the bottom-right.
    const Rgba tl = img.at(32, 30), br = img.at(50, 52);
    EXPECT_GT(int(tl.r) + tl.g + tl.b, int(br.r) + br.g + br.b);
}

TEST(Mask, BlurSpreadsCoverageAndKeepsItsTotal) {
    Mask m(10, 10, 5, 5);
    for (float& v : m.a) v = 1;
    const Mask b = m.Blurred(2);
    EXPECT_EQ(b.x0, 6);
    EXPECT_EQ(b.w, 13);
    float before = 0, after = 0;
    for (float v : m.a) before += v;
    for (float v : b.a) after += v;
    EXPECT_NEAR(before, after, 1e-3f);
    EXPECT_GT(b.At(8, 12), 0.0f);
    EXPECT_LT(b.At(12, 12), 1.0f);
}
