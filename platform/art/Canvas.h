#pragma once
#include <cstdint>
#include <vector>

#include "platform/util/Image.h"

// A small anti-aliased painter for drawing the game's pictures in code.
//
// Shapes are turned into coverage masks (0..1 per pixel) and masks are painted with a solid
// colour or a gradient, source-over onto a gg::Image. Round shapes use signed distances, so
// their edges get exact one-pixel ramps; polygons are scan-converted with exact horizontal
// coverage and four sub-scanlines per row. Coordinates are in pixels, y downwards, and a
// pixel's centre is at (x + 0.5, y + 0.5). Everything is deterministic.
namespace gg::art {

// A point on a canvas, in design pixels.
struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }

// Straight-alpha colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color Hex(std::uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float t);  // towards white
Color Darken(Color c, float t);   // towards black, keeping some saturation
Color WithAlpha(Color c, float a);

// One colour of a gradient, at `t` along it (0..1).
struct GradientStop {
    float t;
    Color color;
};

// What a mask is painted with.
class Paint {
public:
    Paint(Color c = {});  // solid; implicit so that a colour can be passed where a paint is wanted
    static Paint Solid(Color c) { return Paint(c); }
    static Paint Linear(Vec from, Vec to, std::vector<GradientStop> stops);
    static Paint Radial(Vec centre, float radius, std::vector<GradientStop> stops);
    // Two-colour shorthands.
    static Paint Linear(Vec from, Vec to, Color a, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }
    static Paint Radial(Vec centre, float radius, Color a, Color b) { return Radial(centre, radius, {{0, a}, {1, b}}); }

    Color At(float x, float y) const;
    bool IsSolid() const { return kind_ == Kind::Solid; }
    // The same paint on a picture whose design point p lies at (p − origin) × scale.
    Paint Mapped(float scale, Vec origin) const;
    // A linear gradient that only changes from top to bottom.
    bool IsVertical() const { return kind_ == Kind::Linear && a_.x == b_.x; }

private:
    enum class Kind { Solid, Linear, Radial };
    Kind kind_ = Kind::Solid;
    Color solid_;
    Vec a_, b_;
    float radius_ = 1;
    std::vector<GradientStop> stops_;
    Color Sample(float t) const;
};

// Coverage over a rectangle of pixels; outside the rectangle coverage is 0.
class Mask {
public:
    Mask() = default;
    Mask(int x0, int y0, int w, int h);
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> a;
    // Pixels of this mask per pixel of the picture's design: a canvas that draws its picture
    // enlarged makes masks with a unit above 1, so that offsets and blur radii given in design
    // pixels keep their look.
    float unit = 1;

    bool Empty() const { return w <= 0 || h <= 0; }
    float At(int x, int y) const;  // canvas pixel coordinates
    float& Ref(int x, int y) { return a[std::size_t(y - y0) * std::size_t(w) + std::size_t(x - x0)]; }

    Mask& Intersect(const Mask& other);  // this × other
    Mask& Subtract(const Mask& other);   // this × (1 − other)
    Mask& Unite(const Mask& other);      // max(this, other); grows the rectangle
    Mask& Scale(float s);                // every coverage × s
    Mask Offset(int dx, int dy) const;   // design pixels (see unit)
    Mask Blurred(int radius) const;      // two box-blur passes; grows by 2 × radius each way (design pixels)
};

enum class FillRule { NonZero, EvenOdd };

// A shape to fill or stroke. Built by the factory functions; plain value type.
class Shape {
public:
    static Shape Circle(Vec c, float r);
    static Shape Ellipse(Vec c, float rx, float ry, float rotation = 0);  // rotation in radians
    static Shape RoundRect(float x, float y, float w, float h, float radius);
    static Shape Rect(float x, float y, float w, float h) { return RoundRect(x, y, w, h, 0); }
    static Shape Polygon(std::vector<Vec> points, FillRule rule = FillRule::NonZero);
    // A thick line through the points with round caps and joins; `closed` joins last to first.
    static Shape Polyline(std::vector<Vec> points, float width, bool closed = false);
    static Shape Line(Vec a, Vec b, float width) { return Polyline({a, b}, width); }
    // A thick circular arc from angle a0 to a1 (radians, clockwise on screen since y is down).
    static Shape Arc(Vec c, float r, float a0, float a1, float width);

    // Coverage of the shape grown outwards by `grow` pixels (negative shrinks round shapes;
    // polygons and lines only grow), clipped to a width × height canvas.
    Mask Cover(int width, int height, float grow = 0) const;
    // Coverage of a band of `width` pixels centred on the outline.
    Mask StrokeCover(int width, int height, float strokeWidth) const;

    Shape Translated(Vec d) const;
    // The same shape on a picture whose design point p lies at (p − origin) × scale.
    Shape Mapped(float scale, Vec origin) const;
    // Bounds: min x, min y, max x, max y (before any grow).
    void Bounds(float& x0, float& y0, float& x1, float& y1) const;

private:
    enum class Kind { Circle, Ellipse, RoundRect, Polygon, Polyline, Arc };
    Kind kind_ = Kind::Circle;
    Vec c_;            // centre (circle, ellipse, arc) or top-left (rect)
    float p0_ = 0, p1_ = 0, p2_ = 0, p3_ = 0;
    std::vector<Vec> pts_;
    FillRule rule_ = FillRule::NonZero;
    bool closed_ = false;
    float Distance(float x, float y) const;  // signed, negative inside (round shapes and lines)
    Mask PolygonCover(int width, int height) const;
    Mask PolylineCover(int width, int height, float grow) const;
    Mask SdfCover(int width, int height, float grow, float band) const;
};

// Points of curves, for building polygons and polylines.
void AppendQuad(std::vector<Vec>& out, Vec p0, Vec c, Vec p1, int steps = 12);
void AppendCubic(std::vector<Vec>& out, Vec p0, Vec c0, Vec c1, Vec p1, int steps = 16);
// A regular star or polygon (inner == outer radius) starting at angle `start`.
std::vector<Vec> StarPoints(Vec c, float outer, float inner, int points, float start = -1.5707963f);

// Look of the game's standard shape: a dark outline, a body with a soft top-left light and a
// darker bottom, a crescent of shade along the lower edge and a highlight blob at the top-left.
struct Style {
    Color fill;
    Color outline = Hex(0x2b1d2e);
    float outlineWidth = 4;  // pixels outside the shape
    float light = 0.25f;     // how much the top-left is lightened
    float shade = 0.22f;     // how much the bottom-right is darkened
    float rim = 0.18f;       // strength of the lower shade crescent
    float highlight = 0.55f; // opacity of the highlight blob; 0 = none
};

// Deterministic hash noise for texture: 0..1 from integer lattice coordinates and a seed.
float Hash01(int x, int y, std::uint32_t seed);
// Smooth value noise, 0..1, with features about `scale` pixels wide.
float ValueNoise(float x, float y, float scale, std::uint32_t seed);

// While one lives on a thread, pictures drawn there come out enlarged: every Canvas made on a
// new image takes the image's size as its design size, makes it `scale` times larger (or only
// the part `region` of the design, in design pixels, enlarged) and draws the design into it.
// Drawing code keeps its design coordinates; Canvas::Width and Height stay the design size.
// Scopes nest; a Plain one turns enlarging off for what is drawn inside it (a picture drawn for
// a cache, say).
class ScaledDrawing {
public:
    using Region = PictureRect;  // w or h 0: the whole design
    explicit ScaledDrawing(float scale, Region region = {});
    ~ScaledDrawing();
    ScaledDrawing(const ScaledDrawing&) = delete;
    ScaledDrawing& operator=(const ScaledDrawing&) = delete;
    static ScaledDrawing Plain() { return ScaledDrawing(); }
    // The innermost enlarging scope of this thread, or null.
    static const ScaledDrawing* Current();

    float scale() const { return scale_; }
    // The region of a design of w × h pixels (the whole of it when none was given), clamped.
    Region RegionOf(int w, int h) const;
    // The design size of the first picture drawn in this scope (0 × 0 before).
    int designWidth() const { return designW_; }
    int designHeight() const { return designH_; }

private:
    ScaledDrawing();
    friend class Canvas;
    bool plain_ = true;
    float scale_ = 1;
    Region region_;
    int designW_ = 0, designH_ = 0;
    ScaledDrawing* outer_ = nullptr;
    struct Mapped {
        const Image* image;
        int designW, designH;
        Vec origin;
    };
    std::vector<Mapped> mapped_;  // images enlarged already, drawn on again by later canvases
};

// While one lives on a thread (and no inner one says otherwise), canvases made there paint
// nothing: a picture's code runs for its size, pivot and borders alone, which is far quicker
// than drawing it. Scopes nest; SizeOnly(false) draws for real inside one.
class SizeOnly {
public:
    explicit SizeOnly(bool on = true);
    ~SizeOnly();
    SizeOnly(const SizeOnly&) = delete;
    SizeOnly& operator=(const SizeOnly&) = delete;
    static bool Active();

private:
    bool outer_;
};

// Responsible for drawing shapes onto an image at its design size: fills, strokes and styled,
// outlined shapes, as every generated picture is made.
class Canvas {
public:
    explicit Canvas(Image& target);
    int Width() const { return designW_; }
    int Height() const { return designH_; }
    Image& Target() { return img_; }

    void Fill(const Shape& s, const Paint& p, float opacity = 1);
    void Fill(const Mask& m, const Paint& p, float opacity = 1);
    void Stroke(const Shape& s, float width, const Paint& p, float opacity = 1);
    // A blurred, offset copy of the shape's coverage in `color`.
    void Shadow(const Shape& s, Vec offset, float blur, Color color);
    // Outline, gradient body, lower shade and highlight in one call (see Style).
    void Styled(const Shape& s, const Style& st);
    // Whole-canvas fill, e.g. for a background gradient.
    void Clear(const Paint& p);

    // Coverage of a shape given in design pixels, in the picture's pixels.
    Mask Cover(const Shape& s, float grow = 0) const;

    // From now on no canvas, on any thread, paints: for a program that ends while pictures are
    // being drawn that it will throw away, so that it need not wait for them.
    static void StopEverywhere();
    static bool Stopped();

private:
    Image& img_;
    int designW_ = 0, designH_ = 0;
    float scale_ = 1;
    Vec origin_;
    bool sizeOnly_ = false;
    bool painting() const;
    bool plain() const { return scale_ == 1 && origin_.x == 0 && origin_.y == 0; }
};

}  // namespace gg::art
