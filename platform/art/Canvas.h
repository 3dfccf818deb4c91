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

    bool Empty() const { return w <= 0 || h <= 0; }
    float At(int x, int y) const;  // canvas pixel coordinates
    float& Ref(int x, int y) { return a[std::size_t(y - y0) * std::size_t(w) + std::size_t(x - x0)]; }

    Mask& Intersect(const Mask& other);  // this × other
    Mask& Subtract(const Mask& other);   // this × (1 − other)
    Mask& Unite(const Mask& other);      // max(this, other); grows the rectangle
    Mask& Scale(float s);                // every coverage × s
    Mask Offset(int dx, int dy) const;
    Mask Blurred(int radius) const;      // two box-blur passes; grows by 2 × radius each way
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
    // Bounds: min x, min y, max x, max y (before any grow).
    void Bounds(float& x0, float& y0, float& x1, float& y1) const;

private:
    enum class Kind { Circle, Ellipse, RoundRect, Polygon, Polyline, Arc };
    Kind kind_ = Kind::Circle;
    Vec c_;            // centre (circle, ellipse, arc) or top-left (rect)
    float p0_ = 0, p1_ = 0, p2_ = 0, p3_ = 0, p4_ = 0;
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

class Canvas {
public:
    explicit Canvas(Image& target) : img_(target) {}
    int Width() const { return img_.width; }
    int Height() const { return img_.height; }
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

    Mask Cover(const Shape& s, float grow = 0) const { return s.Cover(Width(), Height(), grow); }

private:
    Image& img_;
};

}  // namespace gg::art
