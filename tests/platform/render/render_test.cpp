/*
 * Exercises the view geometry, the two renderer backends, their texture and text caches and the
 * window's input translation, by drawing into real SDL windows and reading pixels, counters or
 * events back. The geometry tests call pure functions and open no window, while the rest go
 * through a Window and most of them a Renderer built on it. A drawing test runs BeginFrame, its
 * draw calls and EndFrame in that order, then checks the result through ReadView, ReadWindow or a
 * saved PNG. Expected positions are worked out by hand for a 1280x720 view at 72 pixels a world
 * unit, unless a test sets its own camera. Cache tests compare counters before and after, since
 * the renderer's counts run on from frame to frame. Environment variables and the memory limit are
 * shared by the whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/MemoryBudget.h"
#include "tests/TempDir.h"

namespace gg {
namespace {

// ---- pure view geometry ----

TEST(Letterbox, BarsGoWhereTheWindowHasSpareRoom) {
    // Each expected box is x, y, width, height and scale, the scale being the smaller of w/1280
    // and h/720. For the 720x1280 phone that is 0.5625, so the view is 405 high and the spare 875
    // rows halve to 437.5, which is cut down to 437. A window with no usable size gives the
    // default box instead of dividing by nothing.
    struct Case {
        const char* name;
        int w, h;
        Letterbox expected;
    } cases[] = {
        {"16:9 fits exactly", 1280, 720, {0, 0, 1280, 720, 1.0f}},
        {"16:9 larger", 1920, 1080, {0, 0, 1920, 1080, 1.5f}},
        {"2:1 bars left and right", 1440, 720, {80, 0, 1280, 720, 1.0f}},
        {"4:3 bars top and bottom", 960, 720, {0, 90, 960, 540, 0.75f}},
        {"4:3 at full width", 1280, 960, {0, 120, 1280, 720, 1.0f}},
        {"tall phone", 720, 1280, {0, 437, 720, 405, 0.5625f}},
        {"minimised", 0, 0, {}},
        {"negative", -5, 100, {}},
    };
    // The case name goes into the failure message because the loop shares one assertion line;
    // without it a failure would not say which row broke.
    for (const Case& c : cases) EXPECT_EQ(ComputeLetterbox(c.w, c.h), c.expected) << c.name;
}

TEST(Letterbox, WindowPositionsMapToViewPixelsAndBarsAreOutside) {
    const Letterbox wide = ComputeLetterbox(1440, 720);   // bars 80 px left and right
    const Letterbox boxy = ComputeLetterbox(960, 720);    // bars 90 px above and below, scale 0.75
    // The view point is (window − bar offset) / scale. For the bottom bar of the boxy window, (700
    // − 90) / 0.75 = 813.333, which is past 720 and so outside. The range is half open: window x
    // 1360 maps to view x 1280, one past the last column, and counts as outside.
    struct Case {
        const char* name;
        const Letterbox* box;
        Vec2 window;
        Vec2 view;
        bool inside;
    } cases[] = {
        {"wide: view's top-left corner", &wide, {80, 0}, {0, 0}, true},
        {"wide: centre", &wide, {720, 360}, {640, 360}, true},
        {"wide: left bar", &wide, {40, 360}, {-40, 360}, false},
        {"wide: right bar", &wide, {1400, 10}, {1320, 10}, false},
        {"wide: right edge is outside", &wide, {1360, 10}, {1280, 10}, false},
        {"boxy: centre", &boxy, {480, 360}, {640, 360}, true},
        {"boxy: scaled point", &boxy, {96, 180}, {128, 120}, true},
        {"boxy: top bar", &boxy, {480, 45}, {640, -60}, false},
        {"boxy: bottom bar", &boxy, {480, 700}, {640, 813.333f}, false},
    };
    // The view point is checked for outside positions too: a press on a bar must still report
    // where it lies, as −40 for the left bar, rather than be clamped to the edge or left unset.
    for (const Case& c : cases) {
        Vec2 v;
        EXPECT_EQ(WindowToView(*c.box, c.window, v), c.inside) << c.name;
        EXPECT_NEAR(v.x, c.view.x, 1e-3f) << c.name;
        EXPECT_NEAR(v.y, c.view.y, 1e-3f) << c.name;
    }
    Vec2 v;
    EXPECT_FALSE(WindowToView(Letterbox{}, {10, 10}, v)) << "a minimised window has no view";
}

// The window's icon reaches SDL as drawn: each pixel's colour and opacity in its place, whether
// the image holds its pixels or fetches them; an image with none gives no icon.
TEST(WindowIcon, SdlGetsEveryPixelOfTheIconInItsPlace) {
    // Red depends only on x and green only on y, so swapped axes, a flipped row order or a wrong
    // pitch each give a mismatch. Alpha runs from 50 to 230, so opacity that was dropped or forced
    // to full shows up as well.
    gg::Image held(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) held.at(x, y) = {std::uint8_t(40 * x + 1), std::uint8_t(90 * y + 2), std::uint8_t(7 * x + 3), std::uint8_t(60 * (x + y) + 50)};
    gg::Image fetched;
    fetched.width = 3;
    fetched.height = 2;
    // The capture copies the whole image, so the fetched one has its own source of pixels and does
    // not depend on the other staying alive. Its own pixel vector stays empty, which is the case
    // being tested.
    fetched.fetch = [held] { return held.pixels; };
    for (const gg::Image* icon : {&held, &fetched}) {
        // Declared ahead of the surface and still alive when it is freed, so a surface that points
        // into this buffer instead of owning its pixels remains readable through the checks below.
        std::vector<gg::Rgba> keep;
        SDL_Surface* surface = gg::Window::IconSurface(*icon, keep);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(surface->w, 3);
        EXPECT_EQ(surface->h, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                Uint32 value = 0;
                // Rows are stepped by the surface's pitch, which may be larger than width × 4.
                // SDL_GetRGBA then decodes the value through the surface's own format, so the test
                // holds for whichever channel order the surface was given.
                std::memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
                gg::Rgba got;
                SDL_GetRGBA(value, surface->format, &got.r, &got.g, &got.b, &got.a);
                EXPECT_EQ(got, held.at(x, y)) << x << ", " << y;
            }
        SDL_FreeSurface(surface);
    }
    std::vector<gg::Rgba> keep;
    EXPECT_EQ(gg::Window::IconSurface(gg::Image{}, keep), nullptr);
}

TEST(RenderCamera, WorldAndViewPixelsConvertBothWays) {
    // World y points up and screen y down: world (1, 1) lands at 640 + 72 = 712 across and 360 −
    // 72 = 288 down.
    RenderCamera full;  // size 5: 10 units over 720 px, so 72 px a unit
    RenderCamera moved;
    moved.x = 3;
    moved.y = -2;
    // Half the default size doubles the zoom: 5 units over 720 pixels is 144 a unit. World x 4 is
    // one unit right of the camera at 3, hence 640 + 144.
    moved.orthoSize = 2.5f;
    RenderCamera upperRight;  // draws into the upper-right quarter of the view
    // The viewport is in fractions of the view measured from the bottom left, so this one covers x
    // 640 to 1280 and y 0 to 360 on screen. Its 10 units now span 360 pixels, 36 a unit, which
    // puts 5 units at 180 pixels right of its centre.
    upperRight.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        const RenderCamera* cam;
        Vec2 world, screen;
    } cases[] = {
        {"centre", &full, {0, 0}, {640, 360}},
        {"y is up in the world, down on screen", &full, {1, 1}, {712, 288}},
        {"bottom-left corner", &full, {-640.0f / 72, -5}, {0, 720}},
        {"moved and zoomed", &moved, {4, -2}, {640 + 144, 360}},
        {"sub-viewport centre", &upperRight, {0, 0}, {960, 180}},
        {"sub-viewport keeps its own scale", &upperRight, {5, 0}, {960 + 180, 180}},
    };
    // Both directions are checked against the table instead of against each other, as a round trip
    // would also pass if the two functions shared the same error.
    for (const Case& c : cases) {
        const Vec2 s = WorldToScreen(*c.cam, c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.name;
        const Vec2 w = ScreenToWorld(*c.cam, c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f) << c.name;
        EXPECT_NEAR(w.y, c.world.y, 1e-3f) << c.name;
    }
    EXPECT_NEAR(CameraAspect(full), 16.0f / 9.0f, 1e-5f);

    // With size 0 the pixels-per-unit division has no finite answer; the expected fallback is the
    // camera's own position, here (7, 0), whatever screen point is asked for.
    RenderCamera broken;
    broken.orthoSize = 0;
    broken.x = 7;
    const Vec2 w = ScreenToWorld(broken, {100, 100});
    EXPECT_EQ(w, (Vec2{7, 0})) << "a zero-size camera must not produce infinities";
}

// ---- drawing on the offscreen driver ----

struct Gfx {
    // The order of these members matters: they are destroyed in reverse, so the renderer goes
    // before the window it was created on. Moving the struct moves only the pointers, so the
    // window keeps its address when the struct is returned.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

// Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The result may therefore hold null pointers, and callers check the renderer or window
// before use.
Gfx Open(int w, int h, RenderBackend backend = RenderBackend::Auto) {
    Gfx g;
    std::string error;
    WindowOptions options;
    options.width = w;
    options.height = h;
    g.window = Window::Create(options, &error);
    EXPECT_TRUE(g.window) << error;
    if (!g.window) return g;
    g.renderer = Renderer::Create(*g.window, &error, backend);
    EXPECT_TRUE(g.renderer) << error;
    // Empties the queue of whatever opening the window and renderer put there, so that a test
    // starts from a settled window.
    g.window->PollEvents();
    return g;
}

// Pivots are fractions of the picture with 0 at the left and bottom. At the default 100 pixels a
// unit, a 100 pixel picture is one world unit wide and covers 72 view pixels under the default
// camera.
Sprite MakeSprite(Image img, float pivotX, float pivotY, float ppu = 100) {
    auto s = std::make_shared<SpriteAsset>();
    s->image = std::make_shared<const Image>(std::move(img));
    s->pixelsPerUnit = ppu;
    s->pivotX = pivotX;
    s->pivotY = pivotY;
    return s;
}

// Left half green, right half blue; pivot at the middle of the left edge.
Sprite TwoToneSprite() {
    // The picture is 1 by 0.5 units. Having two colours along x and a pivot on one edge lets a
    // single drawing show both that a flip mirrors the pixels and that it mirrors about the pivot
    // rather than the picture's middle.
    Image img(100, 50, {0, 200, 0, 255});
    for (int y = 0; y < 50; ++y)
        for (int x = 50; x < 100; ++x) img.at(x, y) = {0, 0, 255, 255};
    return MakeSprite(std::move(img), 0.0f, 0.5f);
}

// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
std::shared_ptr<const Image> QuadrantImage() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.at(x, y) = y < 32 ? (x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255})
                                  : (x < 32 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255});
    return std::make_shared<const Image>(std::move(img));
}

// At 100 pixels a unit the 10 pixel border is 0.1 units, or 7.2 view pixels, and it should keep
// that width however far the middle is stretched.
Sprite PanelSprite() {  // 10 px white border round a dark blue middle
    Image img(30, 30, {255, 255, 255, 255});
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) img.at(x, y) = {0, 0, 120, 255};
    auto s = MakeSprite(std::move(img), 0.5f, 0.5f);
    // Sprites are handed out as pointers to const, but the asset itself was created non-const in
    // MakeSprite, so writing through this cast is well defined. It is done before the sprite is
    // drawn, as a renderer may keep what it prepared from the earlier values.
    auto p = std::const_pointer_cast<SpriteAsset>(s);
    p->sliceLeft = p->sliceRight = p->sliceTop = p->sliceBottom = 10;
    return s;
}

const Sprite& RedSquare() {  // one world unit, pivot bottom-left
    // Built on first use and kept until the program ends, so the same picture is drawn by several
    // renderers, one after another. Anything a renderer caches for it must not outlive that
    // renderer.
    static const Sprite s = MakeSprite(Image(100, 100, {255, 0, 0, 255}), 0.0f, 0.0f);
    return s;
}

// The red square at world (-3, 0): view pixels x 424..496, y 288..360.
constexpr Vec2 kRedProbe{460, 324};

// A file that cannot be read gives a default image, which the callers catch by checking the size
// before they touch a pixel.
Image LoadPng(const std::string& path) {
    Image out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return out;
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine, which is what copying
    // whole rows into Rgba needs. A PNG may load in another layout, such as 24 bits a pixel, so
    // the conversion cannot be left out.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    out = Image(s->w, s->h);
    // Copied row by row because the surface's rows may be padded, while those of the image follow
    // one another directly.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, std::size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return out;
}

std::string TempPng(const char* name) {
    // One directory serves the whole run, made at the first call. The same name gives the same
    // path each time, which lets a test ask for a path again instead of storing it, but two tests
    // that use one name would share the file.
    static const testdir::TempDir dir{"gg-render"};
    return (dir / (std::string(name) + ".png")).string();
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tol) {
    // Alpha is ignored and each colour channel is judged on its own: with a tolerance of 12, (243,
    // 12, 0) still passes for pure red, while (242, 0, 0) does not.
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// Each test of this suite runs once per backend with the same expected pixels. The accelerated run
// asks for that backend but does not check that it got it.
class RenderBackends : public ::testing::TestWithParam<RenderBackend> {};
INSTANTIATE_TEST_SUITE_P(Both, RenderBackends, ::testing::Values(RenderBackend::Accelerated, RenderBackend::Software),
                         [](const auto& info) { return info.param == RenderBackend::Software ? "software" : "accelerated"; });

TEST_P(RenderBackends, DrawsEveryKindOfPictureWhereTheCameraSaysAndSavesIt) {
    // Under the default camera a world point (x, y) lands at view pixel (640 + 72x, 360 − 72y);
    // the probe positions further down all follow from that.
    Gfx g = Open(1280, 720, GetParam());
    ASSERT_TRUE(g.renderer);
    Renderer& r = *g.renderer;
    const Sprite twoTone = TwoToneSprite();
    const Sprite panel = PanelSprite();
    const Sprite white = MakeSprite(Image(100, 100, {255, 255, 255, 255}), 0.5f, 0.5f);
    const Sprite bar = MakeSprite(Image(20, 100, {255, 220, 0, 255}), 0.5f, 0.0f);
    const auto quadrants = QuadrantImage();
    const std::vector<Vec2> line{{-2, -1}, {2, -1}};

    ASSERT_TRUE(r.BeginFrame());
    r.DrawSprite(*RedSquare(), {-3, 0});
    // The pivot is at pixel (892, 216) and the flipped picture reaches left from it to 820. The
    // blue half, formerly the far right, covers 820 to 856 and the green half 856 to 892, so the
    // probes at 838 and 874 sit in the middle of each.
    r.DrawSprite(*twoTone, {3.5f, 2}, 0, {1, 1}, {255, 255, 255, 255}, /*flipX=*/true);
    // Positive angles turn anticlockwise. The foot is at (640, 576), so the bar covers x 568 to
    // 640 after the turn; unturned it would have covered y 504 to 576, where the probe at (640,
    // 530) now has to find black.
    r.DrawSprite(*bar, {0, -3}, 90);  // a bar standing up from its foot, turned to point left
    // Covers x 244 to 460 and y 108 to 180. With a border of 7.2 pixels the left edge ends near
    // 251, so 248 must be white and 255 already dark. A plain stretch of the 30 pixel picture
    // would make that border 72 pixels wide.
    r.DrawSliced(*panel, {-4, 3}, {3, 1});
    r.DrawImageFilled(*white, {-6, -4, 2, 1}, {255, 255, 255, 255}, FillMethod::Horizontal, 0.5f);
    // The fill starts at the top and goes clockwise round the middle of the rectangle, pixel (928,
    // 612). A quarter is thus the upper right part, which holds the probe at (960, 590); the parts
    // below it and to its left stay black.
    r.DrawImageFilled(*white, {3, -4, 2, 1}, {255, 255, 255, 255}, FillMethod::Radial360, 0.25f);
    // The last argument is the window into the picture, as a start and a size in fractions with v
    // pointing up. Starting at (0.5, 0.5) with size 1 it runs past the right and top edges and has
    // to wrap, so each quadrant appears diagonally opposite its usual place.
    r.DrawRawImage(quadrants, {-1, 1, 2, 2}, {0.5f, 0.5f, 1, 1});
    // Six pixels centred on y 432 reach from 429 to 435, so the probe at 440 tells a line of the
    // right width from one drawn too thick.
    r.DrawLine(line, 6, {0, 255, 255, 255});
    r.DrawRect({5.5f, 1, 2, 2}, {255, 0, 255, 255}, 4);
    r.DrawParticleGlow({-7, -1}, 0.5f, {255, 160, 40, 255});
    r.DrawRect({-6, 3.9f, 12, 1.1f}, {70, 90, 70, 255});  // a band behind the title, so its outline shows
    TextStyle title;
    title.face = FontFace::Bold;
    title.sizePx = 40;
    title.halign = HAlign::Centre;
    title.valign = VAlign::Middle;
    title.outlinePx = 2;
    // Text is placed by a world position but sized in view pixels, so the wanted pixel is turned
    // back into a world point through the current camera.
    r.DrawText("Goo Garrison", title, ScreenToWorld(r.CurrentCamera(), {640, 32}));
    TextStyle body;
    body.sizePx = 18;
    body.maxWidthPx = 260;
    body.halign = HAlign::Right;
    body.colour = {230, 230, 120, 255};
    r.DrawText("A slime that eats enough goo splits in two; keep the walls up until dawn.", body,
               ScreenToWorld(r.CurrentCamera(), {1270, 300}));
    r.EndFrame();

    const std::string path = TempPng("scene");
    std::string error;
    // Saved after EndFrame and read back through SDL_image, so the probes check the written file
    // as well as the drawing, including its row order and channel order.
    ASSERT_TRUE(r.SavePng(path, &error)) << error;
    const Image png = LoadPng(path);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);

    constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
    struct Probe {
        const char* what;
        int x, y;
        Rgba colour;
    } probes[] = {
        {"red square, above its bottom-left pivot", int(kRedProbe.x), int(kRedProbe.y), {255, 0, 0, 255}},
        {"nothing below the pivot", 460, 370, kBlack},
        {"flipped sprite: blue half now on the left", 838, 216, {0, 0, 255, 255}},
        {"flipped sprite: green half next to the pivot", 874, 216, {0, 200, 0, 255}},
        {"flipped sprite extends left of its pivot only", 910, 216, kBlack},
        {"turned bar points left", 600, 576, {255, 220, 0, 255}},
        {"turned bar no longer points up", 640, 530, kBlack},
        {"panel border keeps its width", 248, 144, kWhite},
        {"panel middle stretches", 270, 144, {0, 0, 120, 255}},
        {"panel middle does not blur into the border", 255, 144, {0, 0, 120, 255}},
        {"panel top border", 352, 110, kWhite},
        {"panel middle below the top border", 352, 125, {0, 0, 120, 255}},
        {"horizontal fill: left half drawn", 240, 612, kWhite},
        {"horizontal fill: right half empty", 320, 612, kBlack},
        {"radial fill: first quarter drawn", 960, 590, kWhite},
        {"radial fill: last quarter empty", 896, 590, kBlack},
        {"radial fill: second quarter empty", 960, 635, kBlack},
        {"raw window bottom-left shows image top-right", 604, 252, {0, 255, 0, 255}},
        {"raw window bottom-right wraps to image top-left", 676, 252, {255, 0, 0, 255}},
        {"raw window top-left wraps to image bottom-right", 604, 180, kWhite},
        {"raw window top-right wraps to image bottom-left", 676, 180, {0, 0, 255, 255}},
        {"line", 640, 432, {0, 255, 255, 255}},
        {"line is only as wide as asked", 640, 440, kBlack},
        {"rectangle outline", 1038, 250, {255, 0, 255, 255}},
        {"outlined rectangle is hollow", 1080, 216, kBlack},
    };
    // The tolerance of 12 allows for small differences in blending and rounding between backends.
    // The black and coloured probes differ by far more than that, so a missing or misplaced
    // picture still fails.
    for (const Probe& p : probes) EXPECT_TRUE(Near(png.at(p.x, p.y), p.colour, 12)) << p.what;

    // The glow's centre is world (−7, −1), pixel (136, 432), and its radius of 0.5 units is 36
    // pixels, so 40 pixels away nothing of it may be left.
    const Rgba glow = png.at(136, 432);
    EXPECT_GT(glow.r, 150) << "glow centre is bright";
    EXPECT_TRUE(Near(png.at(136 + 40, 432), kBlack, 2)) << "glow fades out within its radius";

    int lit = 0;  // the title is drawn: plenty of near-white pixels round the top centre
    // Only pixels with both red and blue above 200 count, which leaves out the band behind the
    // title at (70, 90, 70). The exact glyph shapes depend on the font library, hence a count
    // rather than probes.
    for (int y = 12; y < 52; ++y)
        for (int x = 500; x < 780; ++x) lit += png.at(x, y).r > 200 && png.at(x, y).b > 200;
    EXPECT_GT(lit, 300);
    std::filesystem::remove(path);
}

// A soft disc with a dark rim on a transparent square, as most pictures are drawn.
Sprite SoftDisc(int size) {
    Image img(size, size, {0, 0, 0, 0});
    const float c = 0.5f * float(size), r = 0.42f * float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            // Coverage falls from 1 to 0 over one pixel at the rim. For size 48 the radius is
            // 20.16: a pixel centre at exactly that distance gets 0.5, or alpha 127. Pixels beyond
            // the rim keep the colour (40, 80, 200) at alpha 0, so a scaler that mixes colours
            // without regard to alpha leaves visible fringes.
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            const std::uint8_t shade = d > 0.75f * r ? 40 : std::uint8_t(120 + 100 * x / size);
            img.at(x, y) = {shade, std::uint8_t(shade / 2 + 60), 200, std::uint8_t(255 * cover)};
        }
    return MakeSprite(std::move(img), 0.5f, 0.5f);
}

// The disc in the top-left corner of a wider clear picture: GL draws only the part that is not clear.
Sprite CornerDisc() {
    const Sprite disc = SoftDisc(48);
    Image img(120, 80, {0, 0, 0, 0});
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) img.at(x + 4, y + 6) = disc->image->at(x, y);
    // The pivot is given as a fraction of the full 120x80 picture, not of the disc. A renderer
    // that trims the clear part has to shift what is left accordingly, and mirroring, turning and
    // a negative scale each make a wrong shift visible.
    return MakeSprite(std::move(img), 0.3f, 0.4f);
}

// The software flag is written only once a renderer exists, so the caller's starting value stands
// for failure to open. The view is copied out before the window and renderer are destroyed on
// return, so two calls do not have both open at once.
Image DrawMixedScene(RenderBackend backend, bool* software) {
    Gfx g = Open(1280, 720, backend);
    Image view;
    if (!g.renderer) return view;
    *software = g.renderer->Software();
    Renderer& r = *g.renderer;
    const Sprite small = SoftDisc(24), big = SoftDisc(160), corner = CornerDisc();
    r.BeginFrame();
    r.DrawRect({-9, -5, 18, 10}, {150, 170, 120, 255});
    r.DrawSprite(*big, {-5, 1}, 0, {0.5f, 0.5f});                                    // shrunk
    // The 24 pixel disc is drawn 1.2 units, or 86.4 view pixels, wide. At 3.6 times its size, the
    // way each renderer smooths an enlarged picture becomes plain.
    r.DrawSprite(*small, {-2, 1}, 0, {5, 5});                                        // enlarged
    r.DrawSprite(*big, {1, 1}, 33, {0.8f, 0.6f}, {255, 200, 120, 255});              // turned, tinted
    r.DrawSprite(*big, {4.5f, 1}, -71, {0.7f, 0.7f}, {255, 255, 255, 140}, true);    // mirrored, faded
    r.DrawSprite(*corner, {7, 2}, 24, {2, 2}, {255, 255, 255, 255}, true);             // off centre, mirrored, turned
    r.DrawSprite(*corner, {7, -1.5f}, 0, {2, -2});                                   // off centre, upside down
    r.DrawImage(*small, {-6, -4, 2.5f, 2.5f}, {40, 30, 60, 150});                    // a shadow under a button
    r.DrawImageFilled(*small, {-2, -4, 2.5f, 2.5f}, {255, 210, 60, 230}, FillMethod::Radial360, 0.6f);
    r.DrawImageFilled(*big, {1.5f, -4, 3, 1.5f}, {255, 255, 255, 255}, FillMethod::Horizontal, 0.3f, true);
    TextStyle fading;
    fading.sizePx = 30;
    fading.colour = {255, 255, 255, 120};
    fading.outlinePx = 2;
    r.DrawText("Fading 123", fading, {5, -3});
    r.EndFrame();
    std::string error;
    EXPECT_TRUE(r.ReadView(view, &error)) << error;
    return view;
}

// The software renderer draws from its own prepared copies (scaled, turned, tinted, cut for a
// fill); they must look like what GL draws: no fringes, no blocks, no missing parts.
TEST(RenderScene, TheSoftwareRendererDrawsLikeGl) {
    // The starting values make the two failures differ: if no accelerated renderer opens, the flag
    // stays true and the comparison is skipped, whereas a software renderer that does not open
    // leaves its flag false and fails the test.
    bool glSoftware = true, swSoftware = false;
    const Image gl = DrawMixedScene(RenderBackend::Accelerated, &glSoftware);
    const Image sw = DrawMixedScene(RenderBackend::Software, &swSoftware);
    ASSERT_TRUE(swSoftware);
    if (glSoftware) GTEST_SKIP() << "no GL renderer here to compare with";
    ASSERT_EQ(gl.width, sw.width);
    ASSERT_EQ(gl.height, sw.height);
    // A pixel counts as far off when its worst channel differs by more than 48. The share allowed
    // is 0.002 of 921600 pixels, so up to 1843 may differ, room for soft edges but not for a
    // missing picture.
    long far = 0, total = 0;
    int worst = 0;
    for (int y = 0; y < gl.height; ++y)
        for (int x = 0; x < gl.width; ++x) {
            const Rgba a = gl.at(x, y), b = sw.at(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            far += d > 48;
            ++total;
        }
    // Edges may land half a pixel apart (the software renderer puts pivots on whole pixels).
    EXPECT_LT(double(far) / double(total), 0.002) << far << " pixels differ by more than 48; worst " << worst;
}

// Shapes whose sides lie on half pixels (where GL decides a pixel by which side of the edge faces
// it) fill the same rows and columns with either renderer, however GL draws the view.
TEST(RenderScene, ShapesOnHalfPixelsFillTheSameRowsWithEitherRenderer) {
    // Draws one rectangle and one line, then reports which rows and columns came out bright. The
    // rows and columns themselves are compared, not just their number, so a shape shifted by one
    // pixel is noticed. Failures inside are EXPECTs because the lambda returns a value.
    auto filled = [](RenderBackend backend, bool* software) {
        Gfx g = Open(1280, 720, backend);
        std::vector<int> rows, cols;
        if (!g.renderer) return std::pair{rows, cols};
        Renderer& r = *g.renderer;
        *software = r.Software();
        EXPECT_TRUE(r.BeginFrame());
        // Pixel centres lie at .5, so each side of the rectangle runs exactly through a line of
        // centres. Its 3 pixel height from 100.5 to 103.5 touches the centres of rows 100 to 103,
        // of which only three should be filled; the test asks that both renderers choose the same
        // three.
        const Vec2 a = ScreenToWorld(r.CurrentCamera(), {200.5f, 100.5f}), b = ScreenToWorld(r.CurrentCamera(), {300.5f, 103.5f});
        // World y points up, so the corner lower on the screen, b, gives the rectangle's bottom,
        // and the height is a.y − b.y.
        r.DrawRect({a.x, b.y, b.x - a.x, a.y - b.y}, {255, 255, 255, 255});
        const std::vector<Vec2> line{ScreenToWorld(r.CurrentCamera(), {400, 200.5f}), ScreenToWorld(r.CurrentCamera(), {500, 200.5f})};
        r.DrawLine(line, 3, {255, 255, 255, 255});
        r.EndFrame();
        Image view;
        EXPECT_TRUE(r.ReadView(view));
        // Column 250 crosses the rectangle and column 450 the line, so this one scan collects the
        // rows of both. The emptiness check keeps at() from reading a view that ReadView failed to
        // fill.
        for (int y = 90; y < 210 && !view.pixels.empty(); ++y)
            if (view.at(250, y).r > 128 || view.at(450, y).r > 128) rows.push_back(y);
        // Row 102 has its centre at 102.5 and lies inside the rectangle whichever way the tie at
        // its top and bottom edges is settled.
        for (int x = 190; x < 310 && !view.pixels.empty(); ++x)
            if (view.at(x, 102).r > 128) cols.push_back(x);
        return std::pair{rows, cols};
    };
    bool glSoftware = true, swSoftware = false;
    const auto gl = filled(RenderBackend::Accelerated, &glSoftware);
    const auto sw = filled(RenderBackend::Software, &swSoftware);
    ASSERT_TRUE(swSoftware);
    if (glSoftware) GTEST_SKIP() << "no GL renderer here to compare with";
    EXPECT_FALSE(sw.first.empty());
    EXPECT_EQ(gl.first, sw.first) << "rows";
    EXPECT_EQ(gl.second, sw.second) << "columns";
}

// GL puts small pictures, texts and shapes on shared atlas pages and hands a run of draws from
// one page to GL at once. Shapes and texts between pictures stay in the run; a page emptied to
// make room for more pictures than fit gives its pictures back as they were when drawn again.
TEST(RenderAtlas, DrawsFromOnePageGoTogetherAndAnEmptiedPageGivesItsPicturesBack) {
    Gfx g = Open(1280, 720, RenderBackend::Accelerated);
    ASSERT_TRUE(g.renderer);
    Renderer& r = *g.renderer;
    if (r.Software()) GTEST_SKIP() << "no GL renderer here";
    const Sprite probe = MakeSprite(Image(40, 40, {30, 140, 220, 255}), 0.5f, 0.5f);
    TextStyle label;
    label.sizePx = 14;
    // Sixty rounds of picture, shape and text, always in that order, so a renderer that changes
    // texture between kinds would need well over a hundred batches instead of two.
    auto drawProbe = [&] {
        r.DrawRect({-9, -5, 18, 10}, {20, 20, 20, 255});
        for (int i = 0; i < 60; ++i) {
            r.DrawSprite(*probe, {-8.0f + 0.25f * float(i), 0});
            r.DrawRect({-8.0f + 0.25f * float(i), -2, 0.1f, 0.5f}, {200, 60, 60, 255});
            r.DrawText("7", label, {-8.0f + 0.25f * float(i), 2});
        }
    };
    auto frame = [&](const std::function<void()>& draw) {
        EXPECT_TRUE(r.BeginFrame());
        draw();
        r.EndFrame();
    };
    Image before, after;
    frame(drawProbe);
    // The first frame may still be preparing the pictures and texts, so the batch count and the
    // reference view are both taken from the second.
    frame(drawProbe);  // the text and the probe are on a page by now
    ASSERT_TRUE(r.ReadView(before));
    EXPECT_LE(r.Stats().batchesLastFrame, 2) << "shapes and texts between pictures must not break the run";

    // More pictures of the largest atlas size than all pages hold, a few a frame, with room in
    // the budget for every page.
    const std::int64_t limit = MemoryBudget::Limit();
    // The limit is global to the process and must be put back for later tests. Only EXPECTs run
    // between here and that point, as an ASSERT that failed would leave the test with the raised
    // limit still in force.
    MemoryBudget::SetLimit(std::int64_t(1) << 30);
    std::vector<Sprite> many;
    // The vector keeps each sprite alive for the whole loop, so room on the pages cannot come from
    // pictures that have died; only emptying a page can provide it.
    for (int i = 0; i < Renderer::kAtlasMaxPages * 12; ++i)
        many.push_back(MakeSprite(Image(Renderer::kAtlasMaxPiece, Renderer::kAtlasMaxPiece, {std::uint8_t(i), 90, 40, 255}), 0.5f, 0.5f));
    for (std::size_t i = 0; i < many.size(); i += 4)
        frame([&] {
            for (std::size_t k = i; k < std::min(many.size(), i + 4); ++k) r.DrawSprite(*many[k], {0, 0}, 0, {0.1f, 0.1f});
        });
    MemoryBudget::SetLimit(limit);
    EXPECT_GT(r.Stats().atlasResets, 0u) << "the pictures should not all have fitted";
    EXPECT_LE(r.Stats().atlasPages, std::size_t(Renderer::kAtlasMaxPages));
    frame(drawProbe);
    ASSERT_TRUE(r.ReadView(after));
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    // Compared bit for bit, with no tolerance: both views come from the same renderer and the same
    // calls, so any difference means that a picture or text returned altered.
    EXPECT_TRUE(before.pixels == after.pixels) << "the probe, its shapes and its text drawn again must look the same";
}

TEST(RenderBackendChoice, ThePlayersChoiceWins) {
    Gfx g = Open(320, 180);
    ASSERT_TRUE(g.window);
    struct Case {
        const char* gg;
        RenderBackend want;
    } cases[] = {{"software", RenderBackend::Software}, {"accelerated", RenderBackend::Accelerated},
                 {"GL", RenderBackend::Accelerated}};
    const char* before = std::getenv("GG_RENDERER");
    // Copied into a string because setenv may overwrite or move the text that getenv returned.
    // Afterwards the old pointer serves only to tell a variable that was set from one that was
    // not.
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        setenv("GG_RENDERER", c.gg, 1);
        // An EXPECT, so that a failing case still reaches the lines that restore the variable.
        // Otherwise later tests that open a renderer with Auto could get the backend named here.
        EXPECT_EQ(ChooseRenderBackend(*g.window), c.want) << c.gg;
    }
    if (before) setenv("GG_RENDERER", saved.c_str(), 1);
    else unsetenv("GG_RENDERER");
}

TEST(RenderScene, ACameraDrawsOnlyInsideItsViewport) {
    // The view starts 80 pixels into the window. A clip that forgot this would begin at view x 560
    // instead of 640 and let green through at the probe (600, 300).
    Gfx g = Open(1440, 720);  // letterboxed, so the clip must be relative to the view, not the window
    ASSERT_TRUE(g.renderer);
    Renderer& r = *g.renderer;
    ASSERT_TRUE(r.BeginFrame());
    RenderCamera upperRight;
    upperRight.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    r.SetCamera(upperRight);
    // Far larger than the camera shows, so only the viewport's clip can keep it off the rest of
    // the view.
    r.DrawRect({-50, -50, 100, 100}, {0, 200, 0, 255});
    r.DrawSprite(*RedSquare(), {0, 0});  // world origin is the viewport's centre (960, 180)
    // Changing the camera in the middle of a frame must also lift the earlier clip; otherwise the
    // blue square, at x 6.4 to 42.4 and y 684 to 720, would be cut away entirely.
    r.SetCamera(RenderCamera{});
    r.DrawRect({-8.8f, -5, 0.5f, 0.5f}, {0, 0, 255, 255});  // back to the full view: bottom-left corner
    r.EndFrame();
    Image view;
    std::string error;
    ASSERT_TRUE(r.ReadView(view, &error)) << error;
    struct Probe {
        int x, y;
        Rgba colour;
    } probes[] = {{700, 300, {0, 200, 0, 255}}, {600, 300, {0, 0, 0, 255}}, {700, 400, {0, 0, 0, 255}},
                  {970, 170, {255, 0, 0, 255}}, {950, 170, {0, 200, 0, 255}}, {20, 710, {0, 0, 255, 255}}};
    for (const Probe& p : probes) EXPECT_TRUE(Near(view.at(p.x, p.y), p.colour, 12)) << p.x << "," << p.y;
}

// A faded label is blended by each glyph pixel's alpha faded as (a × fade + 127) / 255, every
// pixel of a row alike, whether it falls in a run the vector loop takes or in the rest.
TEST(RenderScene, AFadedLabelOnTheSoftwareRendererBlendsByItsFadedAlpha) {
    Gfx g = Open(1280, 720, RenderBackend::Software);
    ASSERT_TRUE(g.renderer);
    Renderer& r = *g.renderer;
    TextStyle white;
    white.sizePx = 40;
    // Without an outline a pixel's brightness on black comes from the white glyphs alone, which is
    // what lets the first frame serve as a map of their alpha.
    white.outlinePx = 0;
    const Vec2 at{-4, 1};
    // On black, white glyphs show their own alpha.
    ASSERT_TRUE(r.BeginFrame());
    r.DrawText("Resisted 1234", white, at);
    r.EndFrame();
    Image coverage, faded;
    ASSERT_TRUE(r.ReadView(coverage));
    const Rgba ground{90, 160, 30, 255};
    // The ends of the range show up rounding: at fade 1 a glyph alpha of 128 gives (128 + 127) /
    // 255 = 1, but 127 gives 0 and leaves the ground untouched. Fade 254 checks that nearly opaque
    // is not treated as opaque.
    for (int fade : {1, 100, 254}) {
        TextStyle st = white;
        st.colour.a = std::uint8_t(fade);
        ASSERT_TRUE(r.BeginFrame());
        r.DrawRect({-9, -5, 18, 10}, ground);
        r.DrawText("Resisted 1234", st, at);
        r.EndFrame();
        ASSERT_TRUE(r.ReadView(faded));
        long wrong = 0, covered = 0;
        for (int y = 0; y < coverage.height; ++y)
            for (int x = 0; x < coverage.width; ++x) {
                const int a = (coverage.at(x, y).r * fade + 127) / 255;
                covered += coverage.at(x, y).r > 0;
                auto over = [a](int s, int d) {
                    // Divides by 255 with rounding, using shifts only. For glyph alpha 200 and
                    // fade 100, a is 20127 / 255 = 78; red over the ground's 90 is then t = 255 ×
                    // 78 + 90 × 177 + 128 = 35948, and (35948 + 140) >> 8 = 140.
                    const int t = s * a + d * (255 - a) + 128;
                    return (t + (t >> 8)) >> 8;
                };
                const Rgba got = faded.at(x, y);
                wrong += got.r != over(255, ground.r) || got.g != over(255, ground.g) || got.b != over(255, ground.b);
            }
        // Makes sure there was text to compare, since a label that drew nothing in either frame
        // would leave no wrong pixels.
        EXPECT_GT(covered, 200);
        EXPECT_EQ(wrong, 0) << "at fade " << fade;
    }
}

TEST(RenderScene, ScreenshotFailuresAreReported) {
    Gfx g = Open(1280, 720);
    ASSERT_TRUE(g.renderer);
    std::string error;
    // No frame has been drawn yet, so there is no view to save. The call has to give a message and
    // must not leave a file behind.
    EXPECT_FALSE(g.renderer->SavePng(TempPng("early"), &error));
    EXPECT_FALSE(error.empty()) << "nothing drawn yet";
    EXPECT_FALSE(std::filesystem::exists(TempPng("early")));

    ASSERT_TRUE(g.renderer->BeginFrame());
    g.renderer->EndFrame();
    // Cleared so that the message from the first failure cannot satisfy the check on the second,
    // which has to name the path that could not be written.
    error.clear();
    EXPECT_FALSE(g.renderer->SavePng("/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

// ---- letterboxing in differently shaped windows ----

struct WindowCase {
    // Names both the test instance and its PNG file, so it may hold only letters, digits and
    // underscores and must differ between the cases.
    const char* name;
    int w, h;
    std::vector<SDL_Point> bars;  // window pixels that must stay black
};

class Letterboxed : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Letterboxed, ScreenshotIsViewSizedAndBarsAreBlack) {
    const WindowCase& c = GetParam();
    Gfx g = Open(c.w, c.h);
    ASSERT_TRUE(g.renderer);
    Renderer& r = *g.renderer;
    ASSERT_TRUE(r.BeginFrame());
    // Fill the whole view, so that anything outside it showing colour is a misplaced view.
    r.DrawRect({-20, -20, 40, 40}, {40, 40, 90, 255});
    // Drawn after the fill, so it is on top, and probed both in the saved view and in the window,
    // which ties the two coordinate systems together.
    r.DrawSprite(*RedSquare(), {-3, 0});
    r.EndFrame();

    const std::string path = TempPng(c.name);
    std::string error;
    ASSERT_TRUE(r.SavePng(path, &error)) << error;
    const Image png = LoadPng(path);
    std::filesystem::remove(path);
    // The screenshot has the size of the view whatever the window's shape: its pixels do not
    // shrink with a small window, and the bars are not part of it.
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);
    EXPECT_TRUE(Near(png.at(int(kRedProbe.x), int(kRedProbe.y)), {255, 0, 0, 255}, 12));
    EXPECT_TRUE(Near(png.at(2, 2), {40, 40, 90, 255}, 12)) << "the view reaches its corners";

    Image win;
    ASSERT_TRUE(r.ReadWindow(win, &error)) << error;
    ASSERT_EQ(win.width, c.w);
    ASSERT_EQ(win.height, c.h);
    // Tolerance 0, because nothing may be drawn on a bar, not even a blended edge. Several of the
    // points are the bar pixels right next to the view, such as column 79 and column 1360 of the
    // 2:1 window, to catch a box that is off by one.
    for (const SDL_Point& p : c.bars) EXPECT_TRUE(Near(win.at(p.x, p.y), {0, 0, 0, 255}, 0)) << p.x << "," << p.y;
    const Letterbox box = ComputeLetterbox(c.w, c.h);
    // Goes from view to window pixels, the reverse of WindowToView. In the 960x720 window, with
    // scale 0.75 and a top bar of 90, the probe (460, 324) becomes (345, 333).
    const int rx = box.x + int(kRedProbe.x * box.scale), ry = box.y + int(kRedProbe.y * box.scale);
    EXPECT_TRUE(Near(win.at(rx, ry), {255, 0, 0, 255}, 12)) << "red square inside the letterboxed view";
}

INSTANTIATE_TEST_SUITE_P(Shapes, Letterboxed,
                         ::testing::Values(WindowCase{"wide_2_1", 1440, 720, {{10, 360}, {79, 0}, {1360, 719}}},
                                           WindowCase{"boxy_4_3", 1280, 960, {{640, 10}, {0, 119}, {1279, 840}}},
                                           WindowCase{"small_4_3", 960, 720, {{480, 45}, {480, 680}}},
                                           WindowCase{"exact_16_9", 1280, 720, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- caches ----

class Caches : public ::testing::Test {
protected:
    void SetUp() override {
        // Uses the backend chosen automatically, so the tests here hold for either kind, and those
        // about glow shapes check which one they got. A failed ASSERT in SetUp makes gtest skip
        // the test body, so the bodies can use the renderer unchecked.
        g = Open(1280, 720);
        ASSERT_TRUE(g.renderer);
    }
    // Called without a drawing function it runs empty frames, which is how a test lets time pass
    // for caches that count in frames.
    void Frames(int n, const std::function<void(Renderer&)>& draw = {}) {
        for (int i = 0; i < n; ++i) {
            g.renderer->BeginFrame();
            if (draw) draw(*g.renderer);
            g.renderer->EndFrame();
        }
    }
    std::uint64_t Renders() { return g.renderer->Stats().textRenders; }
    Gfx g;
    TextStyle style;
};

TEST_F(Caches, UnchangedTextIsRasterisedOnce) {
    const std::uint64_t before = Renders();
    Frames(3, [&](Renderer& r) {
        r.DrawText("Wave 3", style, {0, 0});
        r.DrawText("Wave 3", style, {1, 1});  // position is not part of the picture
    });
    // Six draws over three frames add up to one rendering, so it must be reused both within a
    // frame and from one frame to the next.
    EXPECT_EQ(Renders() - before, 1u);

    TextStyle faded = style;
    faded.colour.a = 60;
    Frames(1, [&](Renderer& r) { r.DrawText("Wave 3", faded, {0, 0}); });
    EXPECT_EQ(Renders() - before, 1u) << "fading only changes alpha, which is applied at draw time";

    struct Variant {
        const char* what;
        void (*change)(TextStyle&);
    } variants[] = {
        {"colour", [](TextStyle& s) { s.colour = {255, 0, 0, 255}; }},
        {"size", [](TextStyle& s) { s.sizePx = 30; }},
        {"font", [](TextStyle& s) { s.face = FontFace::Bold; }},
        {"wrap width", [](TextStyle& s) { s.maxWidthPx = 50; }},
        {"outline", [](TextStyle& s) { s.outlinePx = 2; }},
    };
    for (const Variant& v : variants) {
        TextStyle s = style;
        v.change(s);
        const std::uint64_t n = Renders();
        // Two frames tell the two faults apart: a count of 0 would mean that the changed style
        // wrongly shares the old picture, and 2 that the new one is not kept.
        Frames(2, [&](Renderer& r) { r.DrawText("Wave 3", s, {0, 0}); });
        EXPECT_EQ(Renders() - n, 1u) << v.what << " makes a new picture, once";
    }
}

TEST_F(Caches, TextsNotDrawnForAWhileAreReleased) {
    Frames(1, [&](Renderer& r) {
        r.DrawText("gone soon", style, {0, 0});
        r.DrawText("kept", style, {0, 0});
    });
    const std::size_t both = g.renderer->Stats().cachedTexts;
    // The 40 frames beyond the keeping time leave room for a clean-up that does not run on every
    // frame. Drawing the other text all along shows that use, not age, decides what is released.
    Frames(int(Renderer::kTextKeepFrames) + 40, [&](Renderer& r) { r.DrawText("kept", style, {0, 0}); });
    EXPECT_EQ(g.renderer->Stats().cachedTexts, both - 1);
    const std::uint64_t n = Renders();
    Frames(1, [&](Renderer& r) { r.DrawText("gone soon", style, {0, 0}); });
    EXPECT_EQ(Renders() - n, 1u) << "a released text is drawn again when it comes back";
}

// A zoom draws glows at a new size each frame: the shapes kept for them stay within their bound
// and count against the memory budget; a glow off screen makes none.
TEST_F(Caches, GlowShapesOfAZoomStayWithinTheirBound) {
    if (!g.renderer->Software()) GTEST_SKIP() << "glow shapes are the software renderer's";
    const std::int64_t before = MemoryBudget::Held(MemoryBudget::Prepared);
    // At world x 40 with radius 2 the glow lies well beyond the right edge, near 8.9, so nothing
    // may be prepared for it.
    Frames(1, [&](Renderer& r) { r.DrawParticleGlow({40, 0}, 2, {255, 200, 100, 255}); });
    EXPECT_EQ(MemoryBudget::Held(MemoryBudget::Prepared), before) << "off screen";
    std::int64_t most = 0;
    for (int f = 0; f < 300; ++f) {
        Frames(1, [&](Renderer& r) {
            // The radius grows by 0.004 units, or 0.288 pixels, from one glow to the next. That is
            // more than a quarter of a pixel, so rounding to quarters still gives each of the 900
            // glows a shape of its own, with radii from 36 to about 295 pixels.
            for (int k = 0; k < 3; ++k) r.DrawParticleGlow({0, 0}, 0.5f + 0.004f * float(3 * f + k), {255, 200, 100, 255});
        });
        // The peak is taken after each frame, as a total read at the end would miss a bound that
        // was broken in between and then restored.
        most = std::max(most, MemoryBudget::Held(MemoryBudget::Prepared) - before);
    }
    // Without the bound they would hold about 30 MB. The last frame's three shapes (a quarter of
    // each kept, up to 296 pixels a side) may stay on top of it.
    EXPECT_GT(most, 0) << "counted";
    EXPECT_LE(most, std::int64_t(Renderer::kGlowMaskBytes) + 3 * 296 * 296);
    // No frames may follow this in the test, because the Frames helper uses the renderer without
    // checking it. The window stays until the fixture is destroyed.
    g.renderer.reset();
    EXPECT_EQ(MemoryBudget::Held(MemoryBudget::Prepared), before) << "and given back with the renderer";
}

// White on black, a glow shows its own shape: every pixel of the square, each quarter alike, is
// 255 × t² for t = 1 − (distance of the pixel's centre from the middle) / radius.
TEST_F(Caches, AGlowIsDrawnByItsShapeInEveryQuarter) {
    if (!g.renderer->Software()) GTEST_SKIP() << "glow shapes are the software renderer's";
    // Each radius is a whole number of quarter pixels, so rounding to quarters leaves it
    // unchanged, while the fractions make the square wider than the glow itself.
    for (float radiusPx : {3.25f, 10.0f, 37.75f}) {
        Frames(1, [&](Renderer& r) { r.DrawParticleGlow({0, 0}, radiusPx / 72, {255, 255, 255, 255}); });
        Image view;
        ASSERT_TRUE(g.renderer->ReadView(view));
        // The radius is rounded to quarter pixels and the square to a whole number of pixels on
        // each side of the middle. Radius 3.25 gives r4 = 13 and side = 8, placed on columns 636
        // to 643 and rows 356 to 363.
        const int r4 = int(std::lround(radiusPx / 72 * 72 * 4)), side = 2 * int(std::ceil(float(r4) / 4));
        const float R = float(r4) / 4, half = 0.5f * float(side);
        long wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // For radius 3.25 the pixel (3, 3) is 0.707 from the middle, so t = 1 − 0.707 /
                // 3.25 = 0.782 and the expected red is 255 × 0.612, rounded to 156. The clamp
                // gives 0 in the square's corners, which lie outside the radius.
                const float t = std::clamp(1.0f - std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / R, 0.0f, 1.0f);
                wrong += view.at(640 - side / 2 + x, 360 - side / 2 + y).r != int(std::lround(255.0f * t * t));
            }
        EXPECT_EQ(wrong, 0) << "radius " << radiusPx;
    }
}

TEST_F(Caches, ImagesUploadOnceAndTheirTexturesDieWithThem) {
    Sprite s = MakeSprite(Image(8, 8, {255, 255, 255, 255}), 0.5f, 0.5f);
    const std::uint64_t before = g.renderer->Stats().textureUploads;
    Frames(3, [&](Renderer& r) {
        r.DrawSprite(*s, {0, 0});
        // Slicing cuts up the same picture, so it has to share the texture made for the plain
        // sprite instead of uploading its own.
        r.DrawSliced(*s, {1, 1}, {2, 2});
    });
    EXPECT_EQ(g.renderer->Stats().textureUploads - before, 1u);
    const std::size_t cached = g.renderer->Stats().cachedTextures;
    // Drops the last reference to the sprite and through it the image. The renderer must not keep
    // the image alive itself, and the empty frames that follow give it the chance to notice and
    // free the texture.
    s.reset();
    Frames(40);
    EXPECT_EQ(g.renderer->Stats().cachedTextures, cached - 1);
}

// Pictures wholly outside what the camera shows are neither drawn nor made into textures (views
// off screen cost nothing); one that only reaches in, turned or stretched, is.
TEST_F(Caches, PicturesOutsideTheCameraAreNotUploaded) {
    struct Case {
        const char* name;
        std::function<void(Renderer&, const SpriteAsset&)> draw;
        bool uploads;
    } cases[] = {
        {"sprite far right", [](Renderer& r, const SpriteAsset& s) { r.DrawSprite(s, {40, 0}); }, false},
        {"sprite just past the left edge", [](Renderer& r, const SpriteAsset& s) { r.DrawSprite(s, {-9.8f, 0}); }, false},
        {"sprite whose corner reaches in", [](Renderer& r, const SpriteAsset& s) { r.DrawSprite(s, {-9.2f, 0}, 0, {2, 2}); }, true},
        {"sprite turned so a corner reaches in", [](Renderer& r, const SpriteAsset& s) { r.DrawSprite(s, {-9.5f, 0}, 45); }, true},
        {"sliced far below", [](Renderer& r, const SpriteAsset& s) { r.DrawSliced(s, {0, -30}, {4, 2}); }, false},
        {"image far above", [](Renderer& r, const SpriteAsset& s) { r.DrawImage(s, {0, 30, 2, 2}); }, false},
        {"filled image off screen", [](Renderer& r, const SpriteAsset& s) { r.DrawImageFilled(s, {30, 0, 2, 2}, {255, 255, 255, 255}, FillMethod::Radial360, 0.5f); }, false},
        {"image on screen", [](Renderer& r, const SpriteAsset& s) { r.DrawImage(s, {0, 0, 2, 2}); }, true},
    };
    for (const Case& c : cases) {
        // A new picture for each case, since one already uploaded by an earlier case would add
        // nothing to the count and hide a wrong answer.
        Sprite s = MakeSprite(Image(72, 72, {255, 255, 255, 255}), 0.5f, 0.5f, 72);  // one unit square; the view is 17.8 wide
        const std::uint64_t before = g.renderer->Stats().textureUploads;
        Frames(1, [&](Renderer& r) { c.draw(r, *s); });
        EXPECT_EQ(g.renderer->Stats().textureUploads - before, c.uploads ? 1u : 0u) << c.name;
    }
}

// A picture kept elsewhere holds no pixels: they are fetched once, for the texture, and let go.
TEST_F(Caches, FetchedPixelsAreReadOnceForTheTexture) {
    int fetches = 0;
    Image kept;
    kept.width = kept.height = 8;
    kept.fetch = [&] {
        // Counts the calls through a reference to the local variable. The 64 pixels returned match
        // the 8x8 size claimed above, as the vector has to hold width × height entries.
        ++fetches;
        return std::vector<Rgba>(64, {255, 0, 0, 255});
    };
    auto s = std::make_shared<SpriteAsset>();
    s->image = std::make_shared<const Image>(std::move(kept));
    s->pixelsPerUnit = 8;
    Frames(3, [&](Renderer& r) { r.DrawSprite(*s, {0, 0}); });
    EXPECT_EQ(fetches, 1);
    // The image is shared and const, so the fetched pixels have to go to the texture without being
    // stored in it; keeping them would defeat holding the picture elsewhere.
    EXPECT_TRUE(s->image->pixels.empty());
    Image view;
    ASSERT_TRUE(g.renderer->ReadView(view));
    EXPECT_TRUE(Near(view.at(640, 360), {255, 0, 0, 255}, 12));
}

TEST_F(Caches, MalformedImagesAreSkippedNotRead) {
    Image bad(64, 64);
    // The constructor made 4096 pixels and 10 are left, so an upload that trusted the width and
    // height would read far past the end of the vector.
    bad.pixels.resize(10);  // claims 64x64
    auto s = std::make_shared<SpriteAsset>();
    s->image = std::make_shared<const Image>(std::move(bad));
    const std::uint64_t before = g.renderer->Stats().textureUploads;
    Frames(2, [&](Renderer& r) { r.DrawSprite(*s, {0, 0}); });
    EXPECT_EQ(g.renderer->Stats().textureUploads, before);
}

// ---- input ----

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 1440;  // 2:1, so the view has 80 px bars left and right
        o.height = 720;
        std::string error;
        window = Window::Create(o, &error);
        ASSERT_TRUE(window) << error;
        // Events from opening the window, such as being shown or gaining focus, would otherwise
        // turn up at the front of the lists that the tests compare entry by entry.
        window->PollEvents();  // whatever creating the window queued
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    // Positions are window pixels, as SDL reports them, so the bars are still included. The device
    // id tells a real mouse, 0 here, from the mouse events SDL makes up for touches.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.windowID = SDL_GetWindowID(window->Native());
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, not pixels: (0.5, 0.25) in the
    // 1440x720 window is pixel (720, 180), and view pixel (640, 180) once the 80 pixel bar is
    // taken off.
    void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        Push(e);
    }
    // Carries the window's own id, as SDL's real window events do, so that the event can be
    // matched to the window under test.
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window->Native());
        Push(e);
    }
    std::unique_ptr<Window> window;
};

TEST_F(Input, MouseAndTouchBecomePointersInViewPixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 720, 360);
    Mouse(SDL_MOUSEBUTTONUP, 720, 360, SDL_TOUCH_MOUSEID);  // the copy SDL makes of a touch
    // A press on a bar is delivered all the same, with x = 40 − 80 = −40 and marked as outside the
    // view, so it is for the receiver to decide what to do with it.
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 100);                    // on the left bar
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    // SDL's finger ids are mapped to small pointer numbers: 77 becomes 1 and 78 becomes 2, and
    // once 77 is lifted the next finger gets 1 again, while 2 keeps its number.
    Finger(SDL_FINGERDOWN, 79, 0.25f, 0.5f);  // takes the freed id
    Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // never pressed: ignored
    const std::vector<InputEvent> ev = window->PollEvents();

    struct Want {
        InputKind kind;
        int pointer;
        float x, y;
        bool inView;
    } want[] = {
        {InputKind::PointerDown, kMousePointer, 640, 360, true},
        {InputKind::PointerDown, kMousePointer, -40, 100, false},
        {InputKind::PointerDown, 1, 640, 180, true},
        {InputKind::PointerDown, 2, 1000, 360, true},
        {InputKind::PointerUp, 1, 640, 180, true},
        {InputKind::PointerDown, 1, 280, 360, true},
    };
    // Eight events went in and six are expected, the touch's mouse copy and the unknown finger
    // being dropped. This has to be an ASSERT, because the loop indexes the expected list by the
    // size of the other.
    ASSERT_EQ(ev.size(), std::size(want));
    for (std::size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].kind, want[i].kind) << i;
        EXPECT_EQ(ev[i].pointer, want[i].pointer) << i;
        EXPECT_NEAR(ev[i].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(ev[i].y, want[i].y, 1e-3f) << i;
        EXPECT_EQ(ev[i].inView, want[i].inView) << i;
    }
}

// SDL can announce one change through several events: losing focus and minimising give a single
// FocusLost, their opposites a single FocusGained, and a window close followed by a quit a single
// Quit.
TEST_F(Input, WindowStateChangesAreReportedOnce) {
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const std::vector<InputEvent> ev = window->PollEvents();
    const InputKind want[] = {InputKind::FocusLost, InputKind::FocusGained, InputKind::Quit};
    ASSERT_EQ(ev.size(), std::size(want));
    for (std::size_t i = 0; i < ev.size(); ++i) EXPECT_EQ(ev[i].kind, want[i]) << i;
    // The request is also remembered by the window, so code that does not look through the event
    // list can still find it.
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(Input, KeysPassThroughExceptTheFullscreenToggle) {
    auto key = [&](Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(window->Native());
        Push(e);
    };
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    // F11 switches to fullscreen and both its press and its release are kept from the caller; a
    // release let through alone would be a key going up that never went down.
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    key(SDL_KEYUP, SDLK_ESCAPE);
    std::vector<InputEvent> ev;
    for (const InputEvent& e : window->PollEvents())
        if (e.kind == InputKind::Key) ev.push_back(e);  // going fullscreen may also resize
    // One press and release must switch exactly once. A toggle that acted on both events would be
    // back in windowed mode by now.
    EXPECT_TRUE(window->IsFullscreen());
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].key, keys::Escape);
    EXPECT_TRUE(ev[0].down);
    EXPECT_EQ(ev[1].key, keys::Escape);
    EXPECT_FALSE(ev[1].down);
}

}  // namespace
}  // namespace gg
