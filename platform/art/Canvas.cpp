/*
 * Rasterises vector shapes in software: a shape becomes a mask of coverage values, and a paint is
 * blended through that mask into an image. Shape::Cover picks the method by kind: a distance
 * function, a scanline walk for polygons, or a per-segment pass for polylines. Masks can be moved,
 * blurred and combined before Canvas::Fill blends them. Callers work in design units; inside a
 * ScaledDrawing the Canvas constructor resizes the image, and shapes, paints and mask offsets are
 * mapped to it. These scopes are per thread and must close in reverse order, while one stop flag
 * shared by all threads turns painting off.
 */
#include "platform/art/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace gg::art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
// Rows sampled per pixel in PolygonCover. Vertical coverage of a polygon therefore comes in
// quarters, while horizontal coverage is exact.
constexpr int kSubScanlines = 4;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects p onto the line and clamps to the segment, which is what gives strokes round ends. A
// zero-length segment takes t as 0 and yields the distance to a; PolylineCover relies on this for
// single points.
float SegmentDistance(Vec p, Vec a, Vec b) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2 : 0;
    t = Clamp01(t);
    return Len(p.x - a.x - ex * t, p.y - a.y - ey * t);
}

// Rounds to nearest, so 0.5 becomes 128.
std::uint8_t ToByte(float v) { return std::uint8_t(Clamp01(v) * 255.0f + 0.5f); }

// Box blur of one line of `n` values with stride; `tmp` holds a copy.
void BoxBlurLine(float* data, int n, int stride, int radius, std::vector<float>& tmp) {
    // data is overwritten as the loop goes, so the window has to read the original values from
    // this copy.
    tmp.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) tmp[std::size_t(i)] = data[std::size_t(i) * std::size_t(stride)];
    // Always the full window, also at the ends, where samples beyond the line count as zero.
    // Coverage thus fades out there.
    const float inv = 1.0f / float(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < n) ? tmp[std::size_t(i)] : 0;
    for (int i = 0; i < n; ++i) {
        data[std::size_t(i) * std::size_t(stride)] = sum * inv;
        // Moves the window on to i + 1 at constant cost whatever the radius: with radius 1 and i
        // at 3, value 5 enters and value 2 leaves, giving 3 to 5 for i = 4.
        const int add = i + radius + 1, drop = i - radius;
        if (add < n) sum += tmp[std::size_t(add)];
        if (drop >= 0) sum -= tmp[std::size_t(drop)];
    }
}

}  // namespace

// ---- colours ------------------------------------------------------------------------------

Color Hex(std::uint32_t rgb, float alpha) {
    // Reads 0xRRGGBB; any bits above the lowest 24 are ignored, and alpha comes only from its own
    // argument.
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            alpha};
}

// t is not limited here, so values outside 0..1 run past the two colours.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White takes on the alpha of c, so mixing changes the colour but not the opacity.
Color Lighten(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }

Color Darken(Color c, float t) {
    // Plain scaling towards black looks muddy; pull a little towards a deep violet instead,
    // which keeps shadows lively.
    const Color deep{0.10f, 0.05f, 0.18f, c.a};
    return Mix(c, deep, t);
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// ---- paints -------------------------------------------------------------------------------

Paint::Paint(Color c) : solid_(c) {}

// Stops must be in rising order of t, as Sample scans them once from the front. An empty list gets
// one stop, because Sample reads the first without checking.
Paint Paint::Linear(Vec from, Vec to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.a_ = from;
    p.b_ = to;
    p.stops_ = std::move(stops);
    if (p.stops_.empty()) p.stops_.push_back({0, {}});
    return p;
}

Paint Paint::Radial(Vec centre, float radius, std::vector<GradientStop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.a_ = centre;
    // At divides by the radius, so zero or less is replaced by 1.
    p.radius_ = radius > 0 ? radius : 1;
    p.stops_ = std::move(stops);
    if (p.stops_.empty()) p.stops_.push_back({0, {}});
    return p;
}

Color Paint::Sample(float t) const {
    if (t <= stops_.front().t) return stops_.front().color;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].t) {
            const float span = stops_[i].t - stops_[i - 1].t;
            const float u = span > 0 ? (t - stops_[i - 1].t) / span : 1;
            return Mix(stops_[i - 1].color, stops_[i].color, u);
        }
    }
    return stops_.back().color;
}

// Takes design units to pixels by subtracting the origin and then scaling: with origin 10 and
// scale 2, 30 becomes 40. Stops stay as they are, since t is a ratio.
Paint Paint::Mapped(float scale, Vec origin) const {
    Paint p = *this;
    p.a_ = (a_ - origin) * scale;
    p.b_ = (b_ - origin) * scale;
    p.radius_ = radius_ * scale;
    return p;
}

Color Paint::At(float x, float y) const {
    switch (kind_) {
        case Kind::Solid: return solid_;
        case Kind::Linear: {
            const float ex = b_.x - a_.x, ey = b_.y - a_.y;
            const float len2 = ex * ex + ey * ey;
            // Position along the line from a_ to b_, 0 at the start and 1 at the end. If both
            // points coincide, the first colour is used everywhere.
            const float t = len2 > 0 ? ((x - a_.x) * ex + (y - a_.y) * ey) / len2 : 0;
            return Sample(t);
        }
        case Kind::Radial: return Sample(Len(x - a_.x, y - a_.y) / radius_);
    }
    return solid_;
}

// ---- masks --------------------------------------------------------------------------------

Mask::Mask(int x0_, int y0_, int w_, int h_)
    : x0(x0_), y0(y0_), w(std::max(0, w_)), h(std::max(0, h_)), a(std::size_t(w) * std::size_t(h), 0.0f) {}

// Zero outside the rectangle, which lets masks of different place and size be combined without
// aligning them first.
float Mask::At(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return 0;
    return a[std::size_t(y - y0) * std::size_t(w) + std::size_t(x - x0)];
}

// Keeps its own rectangle; pixels that o does not reach are multiplied by 0.
Mask& Mask::Intersect(const Mask& o) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Ref(x, y) *= o.At(x, y);
    return *this;
}

Mask& Mask::Subtract(const Mask& o) {
    // Only the overlap needs work: elsewhere o is 0 and the factor would be 1.
    const int ox0 = std::max(x0, o.x0), ox1 = std::min(x0 + w, o.x0 + o.w);
    const int oy0 = std::max(y0, o.y0), oy1 = std::min(y0 + h, o.y0 + o.h);
    for (int y = oy0; y < oy1; ++y)
        for (int x = ox0; x < ox1; ++x) Ref(x, y) *= 1.0f - o.At(x, y);
    return *this;
}

// Takes the larger coverage, not the sum, so overlapping shapes do not build up: 0.6 and 0.5 give
// 0.6. An empty mask becomes a copy of o, with its unit.
Mask& Mask::Unite(const Mask& o) {
    if (o.Empty()) return *this;
    if (Empty()) return *this = o;
    if (o.x0 >= x0 && o.y0 >= y0 && o.x0 + o.w <= x0 + w && o.y0 + o.h <= y0 + h) {
        // Common case when collecting many small shapes into one big mask: no reallocation.
        for (int y = o.y0; y < o.y0 + o.h; ++y)
            for (int x = o.x0; x < o.x0 + o.w; ++x) Ref(x, y) = std::max(Ref(x, y), o.At(x, y));
        return *this;
    }
    // o sticks out of the current rectangle, so a mask spanning both is built. It has to carry
    // unit over, because Offset and Blurred scale by it.
    const int nx0 = std::min(x0, o.x0), ny0 = std::min(y0, o.y0);
    const int nx1 = std::max(x0 + w, o.x0 + o.w), ny1 = std::max(y0 + h, o.y0 + o.h);
    Mask m(nx0, ny0, nx1 - nx0, ny1 - ny0);
    m.unit = unit;
    for (int y = ny0; y < ny1; ++y)
        for (int x = nx0; x < nx1; ++x) m.Ref(x, y) = std::max(At(x, y), o.At(x, y));
    return *this = std::move(m);
}

// A factor above 1 may push coverage past 1; Fill clamps the final opacity.
Mask& Mask::Scale(float s) {
    for (float& v : a) v *= s;
    return *this;
}

// Moves only the rectangle's corner, so its cost is the copy. dx and dy are design pixels: with
// unit 2.5, a shift of 3 becomes 7.5 and rounds to 8. The result may lie partly outside the image,
// where Fill clips it.
Mask Mask::Offset(int dx, int dy) const {
    Mask m = *this;
    m.x0 += unit == 1 ? dx : int(std::lround(float(dx) * unit));
    m.y0 += unit == 1 ? dy : int(std::lround(float(dy) * unit));
    return m;
}

Mask Mask::Blurred(int designRadius) const {
    const int radius = unit == 1 ? designRadius : int(std::lround(float(designRadius) * unit));
    // A small radius can round to 0 in a reduced drawing; the mask then comes back unblurred.
    if (radius <= 0 || Empty()) return *this;
    // Two passes each spread coverage by the radius, so the mask needs twice that on every side:
    // radius 3 adds 6. Less would cut the soft edge off.
    const int g = 2 * radius;
    Mask m(x0 - g, y0 - g, w + 2 * g, h + 2 * g);
    m.unit = unit;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.a[std::size_t(y + g) * std::size_t(m.w) + std::size_t(x + g)] = a[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    std::vector<float> tmp;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < m.h; ++y) BoxBlurLine(&m.a[std::size_t(y) * std::size_t(m.w)], m.w, 1, radius, tmp);
        // Columns use the mask width as stride. Running the box twice turns its flat profile into
        // a rounder, tent-like one.
        for (int x = 0; x < m.w; ++x) BoxBlurLine(&m.a[std::size_t(x)], m.h, m.w, radius, tmp);
    }
    return m;
}

// ---- shapes -------------------------------------------------------------------------------

Shape Shape::Circle(Vec c, float r) {
    Shape s;
    s.kind_ = Kind::Circle;
    s.c_ = c;
    s.p0_ = std::max(0.0f, r);
    return s;
}

Shape Shape::Ellipse(Vec c, float rx, float ry, float rotation) {
    Shape s;
    s.kind_ = Kind::Ellipse;
    s.c_ = c;
    // Kept above zero because Distance divides by both radii and their squares.
    s.p0_ = std::max(0.01f, rx);
    s.p1_ = std::max(0.01f, ry);
    s.p2_ = rotation;
    return s;
}

// c_ holds the corner with the smallest x and y here, not the centre as in the other kinds that
// use it. The radius is held to half the shorter side: 190 by 20 with radius 30 gets 10, so
// opposite corners cannot overlap.
Shape Shape::RoundRect(float x, float y, float w, float h, float radius) {
    Shape s;
    s.kind_ = Kind::RoundRect;
    s.c_ = {x, y};
    s.p0_ = std::max(0.0f, w);
    s.p1_ = std::max(0.0f, h);
    s.p2_ = std::clamp(radius, 0.0f, std::min(s.p0_, s.p1_) * 0.5f);
    return s;
}

Shape Shape::Polygon(std::vector<Vec> points, FillRule rule) {
    Shape s;
    s.kind_ = Kind::Polygon;
    s.pts_ = std::move(points);
    s.rule_ = rule;
    return s;
}

Shape Shape::Polyline(std::vector<Vec> points, float width, bool closed) {
    Shape s;
    s.kind_ = Kind::Polyline;
    s.pts_ = std::move(points);
    s.p0_ = std::max(0.0f, width);
    s.closed_ = closed;
    return s;
}

Shape Shape::Arc(Vec c, float r, float a0, float a1, float width) {
    Shape s;
    s.kind_ = Kind::Arc;
    s.c_ = c;
    s.p0_ = r;
    // An arc is kept as start and sweep and runs from the smaller angle to the larger: 2.8 to 0.3
    // becomes start 0.3 with sweep 2.5. To pass through angle 0, give an end angle beyond a full
    // turn or a negative start.
    if (a1 < a0) std::swap(a0, a1);
    s.p1_ = a0;
    s.p2_ = std::min(a1 - a0, kTwoPi);
    s.p3_ = std::max(0.0f, width);
    return s;
}

Shape Shape::Translated(Vec d) const {
    Shape s = *this;
    // Moves both the centre and the points without asking the kind, since each kind reads just one
    // of them.
    s.c_ = s.c_ + d;
    for (Vec& p : s.pts_) p = p + d;
    return s;
}

Shape Shape::Mapped(float scale, Vec origin) const {
    Shape s = *this;
    s.c_ = (c_ - origin) * scale;
    for (Vec& p : s.pts_) p = (p - origin) * scale;
    // p0_ to p3_ mean different things per kind, so lengths are scaled and angles left alone case
    // by case. A new kind that stores a length needs its own case here, or it keeps its design
    // size in enlarged drawings.
    switch (kind_) {
        case Kind::Circle: s.p0_ *= scale; break;
        case Kind::Ellipse: s.p0_ *= scale; s.p1_ *= scale; break;  // p2: rotation
        case Kind::RoundRect: s.p0_ *= scale; s.p1_ *= scale; s.p2_ *= scale; break;
        case Kind::Polygon: break;
        case Kind::Polyline: s.p0_ *= scale; break;
        case Kind::Arc: s.p0_ *= scale; s.p3_ *= scale; break;  // p1, p2: angles
    }
    return s;
}

// The box includes a line's own width but not the extra grow or stroke width, which the Cover
// methods add themselves.
void Shape::Bounds(float& x0, float& y0, float& x1, float& y1) const {
    switch (kind_) {
        case Kind::Circle: x0 = c_.x - p0_; y0 = c_.y - p0_; x1 = c_.x + p0_; y1 = c_.y + p0_; return;
        case Kind::Ellipse: {
            const float cs = std::cos(p2_), sn = std::sin(p2_);
            // Half extents of a turned ellipse: with radii 16 and 9 and a quarter turn, ex is 9
            // and ey is 16.
            const float ex = std::sqrt(p0_ * p0_ * cs * cs + p1_ * p1_ * sn * sn);
            const float ey = std::sqrt(p0_ * p0_ * sn * sn + p1_ * p1_ * cs * cs);
            x0 = c_.x - ex; y0 = c_.y - ey; x1 = c_.x + ex; y1 = c_.y + ey;
            return;
        }
        case Kind::RoundRect: x0 = c_.x; y0 = c_.y; x1 = c_.x + p0_; y1 = c_.y + p1_; return;
        case Kind::Arc: {
            // Uses the full circle whatever the sweep; larger than needed for a short arc, but
            // never too small.
            const float e = p0_ + p3_ * 0.5f;
            x0 = c_.x - e; y0 = c_.y - e; x1 = c_.x + e; y1 = c_.y + e;
            return;
        }
        case Kind::Polygon:
        case Kind::Polyline: {
            if (pts_.empty()) { x0 = y0 = x1 = y1 = 0; return; }
            x0 = x1 = pts_[0].x;
            y0 = y1 = pts_[0].y;
            for (const Vec& p : pts_) {
                x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
            }
            const float e = kind_ == Kind::Polyline ? p0_ * 0.5f : 0.0f;
            x0 -= e; y0 -= e; x1 += e; y1 += e;
            return;
        }
    }
}

// Signed distance in the shape's own units: negative inside, 0 on the edge. SdfCover turns it into
// coverage, so near the edge it has to change by about 1 per pixel.
float Shape::Distance(float x, float y) const {
    switch (kind_) {
        case Kind::Circle: return Len(x - c_.x, y - c_.y) - p0_;
        case Kind::Ellipse: {
            float dx = x - c_.x, dy = y - c_.y;
            if (p2_ != 0) {
                // Turns the point back by the rotation, so the rest can treat the ellipse as
                // upright.
                const float cs = std::cos(-p2_), sn = std::sin(-p2_);
                const float rx = dx * cs - dy * sn, ry = dx * sn + dy * cs;
                dx = rx;
                dy = ry;
            }
            // An estimate that is best near the edge, where coverage is decided. With radii 10 and
            // 5, a point 12 along the long axis has k0 1.2 and k1 0.12, giving 2. At the centre k1
            // tends to 0, hence the fixed answer there.
            const float k0 = Len(dx / p0_, dy / p1_);
            const float k1 = Len(dx / (p0_ * p0_), dy / (p1_ * p1_));
            if (k1 <= 1e-6f) return -std::min(p0_, p1_);
            return k0 * (k0 - 1.0f) / k1;
        }
        case Kind::RoundRect: {
            const float hx = p0_ * 0.5f, hy = p1_ * 0.5f, r = p2_;
            // Folds the point into one quadrant around the centre. For a 20 by 10 box with radius
            // 2, a point 3 beyond the right side at mid-height has qx 5 and qy -3, so the result
            // is 5 + 0 - 2 = 3.
            const float qx = std::fabs(x - (c_.x + hx)) - (hx - r);
            const float qy = std::fabs(y - (c_.y + hy)) - (hy - r);
            return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        }
        case Kind::Polyline: {
            if (pts_.empty()) return 1e9f;
            // Starting from the first point makes a single-point line a round dot, as the loop
            // then has no segments.
            float d = Len(x - pts_[0].x, y - pts_[0].y);
            const std::size_t n = pts_.size();
            const std::size_t segs = closed_ ? n : n - 1;
            for (std::size_t i = 0; i < segs; ++i) d = std::min(d, SegmentDistance({x, y}, pts_[i], pts_[(i + 1) % n]));
            return d - p0_ * 0.5f;
        }
        case Kind::Arc: {
            const float dx = x - c_.x, dy = y - c_.y;
            // Angle from the start of the arc, folded into one turn so that it can be compared
            // with the sweep. Past the sweep, the nearer end point counts, which rounds the ends.
            float rel = std::fmod(std::atan2(dy, dx) - p1_, kTwoPi);
            if (rel < 0) rel += kTwoPi;
            float d;
            if (rel <= p2_) {
                d = std::fabs(Len(dx, dy) - p0_);
            } else {
                const Vec e0{c_.x + std::cos(p1_) * p0_, c_.y + std::sin(p1_) * p0_};
                const Vec e1{c_.x + std::cos(p1_ + p2_) * p0_, c_.y + std::sin(p1_ + p2_) * p0_};
                d = std::min(Len(x - e0.x, y - e0.y), Len(x - e1.x, y - e1.y));
            }
            return d - p3_ * 0.5f;
        }
        // Polygons have no distance here: Cover and StrokeCover send them elsewhere before
        // SdfCover is reached.
        case Kind::Polygon: break;
    }
    return 1e9f;
}

// With band 0 this fills the shape enlarged by grow; with a positive band it covers a stroke of
// that width centred on the edge.
Mask Shape::SdfCover(int width, int height, float grow, float band) const {
    float bx0, by0, bx1, by1;
    Bounds(bx0, by0, bx1, by1);
    // Margin for the growth, half the stroke and the soft edge; a tighter box would clip the
    // antialiasing.
    const float e = std::max(grow, 0.0f) + band * 0.5f + 1.5f;
    const int ix0 = std::max(0, int(std::floor(bx0 - e))), iy0 = std::max(0, int(std::floor(by0 - e)));
    const int ix1 = std::min(width, int(std::ceil(bx1 + e))), iy1 = std::min(height, int(std::ceil(by1 + e)));
    Mask m(ix0, iy0, ix1 - ix0, iy1 - iy0);
    if (m.Empty()) return m;
    if (kind_ == Kind::RoundRect && p2_ == 0 && band == 0) {
        // A plain box: the exact area of each pixel inside it.
        const float rx0 = c_.x - grow, rx1 = c_.x + p0_ + grow, ry0 = c_.y - grow, ry1 = c_.y + p1_ + grow;
        for (int y = iy0; y < iy1; ++y) {
            // Share of the pixel row inside the box: a box starting at 3.25 covers 0.75 of row 3.
            // Multiplied by the same share across, it gives the exact area, corners included.
            const float cy = Clamp01(std::min(float(y + 1), ry1) - std::max(float(y), ry0));
            if (cy <= 0) continue;
            for (int x = ix0; x < ix1; ++x)
                m.Ref(x, y) = cy * Clamp01(std::min(float(x + 1), rx1) - std::max(float(x), rx0));
        }
        return m;
    }
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float d = Distance(float(x) + 0.5f, float(y) + 0.5f);
            // The distance is taken at the pixel centre and ramps over one pixel: half covered on
            // the edge, full from 0.5 inside. For a band of 6, a pixel 3 from the centre line is
            // half covered.
            const float c = band > 0 ? Clamp01(band * 0.5f + 0.5f - std::fabs(d - grow)) : Clamp01(0.5f - (d - grow));
            m.Ref(x, y) = c;
        }
    }
    return m;
}

Mask Shape::PolygonCover(int width, int height) const {
    if (pts_.size() < 3) return {};
    float bx0, by0, bx1, by1;
    Bounds(bx0, by0, bx1, by1);
    const int ix0 = std::max(0, int(std::floor(bx0))), iy0 = std::max(0, int(std::floor(by0)));
    const int ix1 = std::min(width, int(std::ceil(bx1)) + 1), iy1 = std::min(height, int(std::ceil(by1)) + 1);
    Mask m(ix0, iy0, ix1 - ix0, iy1 - iy0);
    if (m.Empty()) return m;
    // Edges sorted by their top, walked with an active list, so that a sub-scanline only
    // looks at the edges that cross it.
    struct Edge {
        float ytop, ybot, x, dxdy;
        int dir;
    };
    std::vector<Edge> edges;
    const std::size_t n = pts_.size();
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec p = pts_[i], q = pts_[(i + 1) % n];
        // Level edges never cross a sub-scanline, and the slope below would divide by zero.
        if (p.y == q.y) continue;
        const bool down = q.y > p.y;
        const Vec t = down ? p : q, b = down ? q : p;
        // Stored from top to bottom, while dir remembers which way the outline ran; the winding
        // count depends on it.
        edges.push_back({t.y, b.y, t.x, (b.x - t.x) / (b.y - t.y), down ? 1 : -1});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ytop < b.ytop; });
    // Points into edges, so that vector must not grow or be reordered from here on.
    std::vector<const Edge*> active;
    std::vector<std::pair<float, int>> xs;
    std::size_t next = 0;
    const float wt = 1.0f / kSubScanlines;
    for (int y = iy0; y < iy1; ++y) {
        float* row = &m.a[std::size_t(y - iy0) * std::size_t(m.w)];
        for (int s = 0; s < kSubScanlines; ++s) {
            // Samples a pixel row at 0.125, 0.375, 0.625 and 0.875, the middles of its four
            // strips.
            const float sy = float(y) + (float(s) + 0.5f) * wt;
            while (next < edges.size() && edges[next].ytop <= sy) active.push_back(&edges[next++]);
            xs.clear();
            for (std::size_t i = 0; i < active.size();) {
                const Edge* e = active[i];
                // An edge counts from its top up to but not including its bottom, so a vertex
                // shared by two edges is not crossed twice. The last edge takes the freed slot and
                // is checked next, which is why i stays put.
                if (e->ybot <= sy) {
                    active[i] = active.back();
                    active.pop_back();
                    continue;
                }
                xs.emplace_back(e->x + (sy - e->ytop) * e->dxdy, e->dir);
                ++i;
            }
            // The active list is in no useful order, but the spans below need the crossings from
            // left to right.
            std::sort(xs.begin(), xs.end());
            int winding = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += xs[i].second;
                // Where two loops of the same direction overlap, the winding is 2 and the area
                // stays filled; under EvenOdd it becomes a hole.
                const bool inside = rule_ == FillRule::EvenOdd ? (i % 2 == 0) : winding != 0;
                if (!inside) continue;
                const float xa = std::clamp(xs[i].first, float(ix0), float(ix1));
                const float xb = std::clamp(xs[i + 1].first, float(ix0), float(ix1));
                if (xb <= xa) continue;
                const int ia = int(std::floor(xa)), ib = int(std::floor(xb));
                // Spreads the span over the pixels it touches. From 2.25 to 4.5, pixel 2 gets
                // 0.75, pixel 3 gets 1 and pixel 4 gets 0.5, each times a quarter for this strip.
                if (ia == ib) {
                    row[ia - ix0] += (xb - xa) * wt;
                } else {
                    row[ia - ix0] += (float(ia + 1) - xa) * wt;
                    for (int k = ia + 1; k < ib; ++k) row[k - ix0] += wt;
                    // A span ending exactly at the right limit has ib equal to ix1, one past the
                    // row, and nothing left to add.
                    if (ib < ix1) row[ib - ix0] += (xb - float(ib)) * wt;
                }
            }
        }
        // Four strips may add up to slightly over 1 through rounding.
        for (int x = 0; x < m.w; ++x) row[x] = std::min(row[x], 1.0f);
    }
    return m;
}

Mask Shape::PolylineCover(int width, int height, float grow) const {
    // The union of round-capped segments: its coverage is the largest coverage of any one
    // segment, so each segment only needs to visit the pixels near it.
    float bx0, by0, bx1, by1;
    Bounds(bx0, by0, bx1, by1);
    const float half = p0_ * 0.5f + grow;
    const float e = std::max(grow, 0.0f) + 1.5f;
    const int ix0 = std::max(0, int(std::floor(bx0 - e))), iy0 = std::max(0, int(std::floor(by0 - e)));
    const int ix1 = std::min(width, int(std::ceil(bx1 + e))), iy1 = std::min(height, int(std::ceil(by1 + e)));
    Mask m(ix0, iy0, ix1 - ix0, iy1 - iy0);
    if (m.Empty() || pts_.empty() || half <= 0) return m;
    const std::size_t n = pts_.size();
    // A single point gets one segment to itself, which draws a dot of the line's width.
    const std::size_t segs = n == 1 ? 1 : (closed_ ? n : n - 1);
    for (std::size_t i = 0; i < segs; ++i) {
        const Vec a = pts_[i], b = pts_[(i + 1) % n];
        const int sx0 = std::max(ix0, int(std::floor(std::min(a.x, b.x) - half - 1)));
        const int sy0 = std::max(iy0, int(std::floor(std::min(a.y, b.y) - half - 1)));
        const int sx1 = std::min(ix1, int(std::ceil(std::max(a.x, b.x) + half + 1)));
        const int sy1 = std::min(iy1, int(std::ceil(std::max(a.y, b.y) + half + 1)));
        for (int y = sy0; y < sy1; ++y) {
            float* row = &m.a[std::size_t(y - iy0) * std::size_t(m.w)];
            for (int x = sx0; x < sx1; ++x) {
                const float c = Clamp01(half + 0.5f - SegmentDistance({float(x) + 0.5f, float(y) + 0.5f}, a, b));
                float& v = row[x - ix0];
                // Keeping the maximum stops joints, where two segments overlap, from coming out
                // darker.
                if (c > v) v = c;
            }
        }
    }
    return m;
}

Mask Shape::Cover(int width, int height, float grow) const {
    if (kind_ == Kind::Polyline) return PolylineCover(width, height, grow);
    if (kind_ != Kind::Polygon) return SdfCover(width, height, grow, 0);
    Mask m = PolygonCover(width, height);
    if (grow > 0 && pts_.size() >= 2) m.Unite(Polyline(pts_, grow * 2, true).Cover(width, height));
    return m;
}

Mask Shape::StrokeCover(int width, int height, float strokeWidth) const {
    // The last point is joined to the first, so the stroke follows the whole outline that Cover
    // fills.
    if (kind_ == Kind::Polygon) return Polyline(pts_, strokeWidth, true).Cover(width, height);
    return SdfCover(width, height, 0, strokeWidth);
}

// ---- curves -------------------------------------------------------------------------------

void AppendQuad(std::vector<Vec>& out, Vec p0, Vec c, Vec p1, int steps) {
    // A list that already has points is assumed to end at p0, so the first sample is left out and
    // chained curves get no doubled points. steps is a divisor and must be at least 1.
    for (int i = out.empty() ? 0 : 1; i <= steps; ++i) {
        const float t = float(i) / float(steps), u = 1 - t;
        out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
}

void AppendCubic(std::vector<Vec>& out, Vec p0, Vec c0, Vec c1, Vec p1, int steps) {
    for (int i = out.empty() ? 0 : 1; i <= steps; ++i) {
        const float t = float(i) / float(steps), u = 1 - t;
        // The four weights add up to 1, so the curve starts exactly at p0 and ends at p1.
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * c0.x + c * c1.x + d * p1.x, a * p0.y + b * c0.y + c * c1.y + d * p1.y});
    }
}

// Equal radii give a plain polygon with one vertex per point; otherwise outer and inner vertices
// alternate, so 5 points make 10 vertices, 36 degrees apart.
std::vector<Vec> StarPoints(Vec c, float outer, float inner, int points, float start) {
    std::vector<Vec> out;
    const bool star = inner != outer;
    const int n = star ? points * 2 : points;
    for (int i = 0; i < n; ++i) {
        const float r = (star && i % 2 == 1) ? inner : outer;
        const float ang = start + kTwoPi * float(i) / float(n);
        out.push_back({c.x + std::cos(ang) * r, c.y + std::sin(ang) * r});
    }
    return out;
}

// ---- noise --------------------------------------------------------------------------------

float Hash01(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the same coordinates and seed give the same
    // value on each run. The low 24 bits fit a float exactly and map to 0..1, both ends included.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}

float ValueNoise(float x, float y, float scale, std::uint32_t seed) {
    const float fx = x / scale, fy = y / scale;
    // floor instead of a plain cast keeps the cells regular across zero, where a cast would fold
    // -0.5 and 0.5 into one cell.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - float(ix), ty = fy - float(iy);
    // Flattens the blend towards the cell borders, 0.25 becoming about 0.156, so neighbouring
    // cells meet without a crease. scale must not be 0.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// ---- enlarged drawing ----------------------------------------------------------------------

namespace {
// Innermost open scope of this thread. Each scope keeps the one outside it in outer_, so drawing
// on other threads is unaffected.
thread_local ScaledDrawing* t_scope = nullptr;
}

ScaledDrawing::ScaledDrawing() : outer_(t_scope) { t_scope = this; }

ScaledDrawing::ScaledDrawing(float scale, Region region)
    : plain_(false), scale_(scale > 0 ? scale : 1), region_(region), outer_(t_scope) {
    t_scope = this;
}

// Puts back whatever was current at construction without checking, so scopes have to end in
// reverse order, as local variables do.
ScaledDrawing::~ScaledDrawing() { t_scope = outer_; }

// Looks only at the innermost scope: a plain one hides an enlarging scope around it.
const ScaledDrawing* ScaledDrawing::Current() { return t_scope && !t_scope->plain_ ? t_scope : nullptr; }

ScaledDrawing::Region ScaledDrawing::RegionOf(int w, int h) const {
    // A region without positive width and height stands for the whole picture; written this way,
    // the test also catches NaN.
    if (!(region_.w > 0 && region_.h > 0)) return {0, 0, float(w), float(h)};
    Region r;
    r.x = std::clamp(region_.x, 0.0f, float(w));
    r.y = std::clamp(region_.y, 0.0f, float(h));
    // Limited by what remains beyond x, so x must be clamped first: x 80 and width 50 in a picture
    // 100 wide give 20.
    r.w = std::clamp(region_.w, 0.0f, float(w) - r.x);
    r.h = std::clamp(region_.h, 0.0f, float(h) - r.y);
    return r;
}

namespace {
thread_local bool t_sizeOnly = false;
std::atomic<bool> g_stopped{false};
}

// Relaxed order suffices, because no other data is handed over with the flag. Fill reads it once
// at the start, so a fill already under way runs to its end.
void Canvas::StopEverywhere() { g_stopped.store(true, std::memory_order_relaxed); }
bool Canvas::Stopped() { return g_stopped.load(std::memory_order_relaxed); }
bool Canvas::painting() const { return !sizeOnly_ && !g_stopped.load(std::memory_order_relaxed); }

// Saves the previous setting so that scopes nest. A Canvas copies the flag when it is made, so
// changing it later does not affect that canvas.
SizeOnly::SizeOnly(bool on) : outer_(t_sizeOnly) { t_sizeOnly = on; }
SizeOnly::~SizeOnly() { t_sizeOnly = outer_; }
bool SizeOnly::Active() { return t_sizeOnly; }

// ---- canvas -------------------------------------------------------------------------------

Canvas::Canvas(Image& target) : img_(target), designW_(target.width), designH_(target.height), sizeOnly_(t_sizeOnly) {
    ScaledDrawing* sd = t_scope && !t_scope->plain_ ? t_scope : nullptr;
    if (!sd) return;
    scale_ = sd->scale_;
    // The image may already have been enlarged in this scope. A second canvas must then take the
    // recorded design size, or it would enlarge the picture again. The match is by address, so the
    // target has to stay where it is between canvases.
    for (const ScaledDrawing::Mapped& m : sd->mapped_)
        if (m.image == &target) {
            designW_ = m.designW;
            designH_ = m.designH;
            origin_ = m.origin;
            return;
        }
    const ScaledDrawing::Region r = sd->RegionOf(designW_, designH_);
    origin_ = {r.x, r.y};
    // Rounds up so that a partial pixel is kept, but the small allowance stops a product such as
    // 110.0002 from becoming 111. At least one pixel remains.
    const int w = std::max(1, int(std::ceil(r.w * scale_ - 1e-3f))), h = std::max(1, int(std::ceil(r.h * scale_ - 1e-3f)));
    // Replaces the target, so pixels it held before are gone; this also happens in size-only mode.
    target = Image(w, h);
    sd->mapped_.push_back({&target, designW_, designH_, origin_});
    // The first canvas of a scope sets the scope's design size; 0 means not yet set.
    if (sd->designW_ == 0) {
        sd->designW_ = designW_;
        sd->designH_ = designH_;
    }
}

// Maps the shape before rasterising, so edges are sharp at the final size. The mask records the
// scale as its unit, letting callers go on giving Offset and Blurred design pixels.
Mask Canvas::Cover(const Shape& s, float grow) const {
    if (!painting()) return {};
    if (plain()) return s.Cover(img_.width, img_.height, grow);
    Mask m = s.Mapped(scale_, origin_).Cover(img_.width, img_.height, grow * scale_);
    m.unit = scale_;
    return m;
}

void Canvas::Fill(const Mask& m, const Paint& design, float opacity) {
    if (m.Empty() || !painting()) return;
    Paint mapped;
    if (!plain()) mapped = design.Mapped(scale_, origin_);
    // Refers to the caller's paint when nothing is scaled, which avoids copying its list of stops.
    const Paint& p = plain() ? design : mapped;
    const int x0 = std::max(0, m.x0), y0 = std::max(0, m.y0);
    const int x1 = std::min(img_.width, m.x0 + m.w), y1 = std::min(img_.height, m.y0 + m.h);
    const bool solid = p.IsSolid();
    // Solid paints and vertical gradients have one colour per row: look it up once.
    const bool perRow = solid || p.IsVertical();
    for (int y = y0; y < y1; ++y) {
        const float* row = &m.a[std::size_t(y - m.y0) * std::size_t(m.w)];
        Color rc = perRow ? p.At(0, float(y) + 0.5f) : Color{};
        for (int x = x0; x < x1; ++x) {
            const float cov = row[x - m.x0];
            // Coverage this small would move a byte by at most about 0.13.
            if (cov <= 0.0005f) continue;
            Color c = perRow ? rc : p.At(float(x) + 0.5f, float(y) + 0.5f);
            float d = 0;
            // Half a step of dither hides banding in long, soft gradients.
            if (!solid) d = Hash01(x, y, 77u) - 0.5f;
            const float sa = Clamp01(c.a * cov * opacity);
            if (sa <= 0) continue;
            Rgba& dst = img_.at(x, y);
            // Common over a painted background, and cheaper: no division by the resulting alpha is
            // needed.
            if (dst.a == 255) {
                // Opaque below: plain interpolation in byte units, the alpha stays full.
                dst.r = std::uint8_t(std::clamp(float(dst.r) + (c.r * 255.0f + d - float(dst.r)) * sa, 0.0f, 255.0f) + 0.5f);
                dst.g = std::uint8_t(std::clamp(float(dst.g) + (c.g * 255.0f + d - float(dst.g)) * sa, 0.0f, 255.0f) + 0.5f);
                dst.b = std::uint8_t(std::clamp(float(dst.b) + (c.b * 255.0f + d - float(dst.b)) * sa, 0.0f, 255.0f) + 0.5f);
                continue;
            }
            const float da = float(dst.a) / 255.0f;
            // Colours are stored without alpha multiplied in, so the mix is divided by the new
            // alpha. With 0.5 over 0.5, oa is 0.75 and the new colour weighs two thirds, the old
            // one third. sa is above 0 here, so oa is too.
            const float oa = sa + da * (1 - sa);
            const float k = da * (1 - sa) / 255.0f;
            const float inv = 1.0f / oa;
            const float dd = d / 255.0f;
            dst.r = ToByte(((c.r + dd) * sa + float(dst.r) * k) * inv);
            dst.g = ToByte(((c.g + dd) * sa + float(dst.g) * k) * inv);
            dst.b = ToByte(((c.b + dd) * sa + float(dst.b) * k) * inv);
            dst.a = ToByte(oa);
        }
    }
}

void Canvas::Fill(const Shape& s, const Paint& p, float opacity) { Fill(Cover(s), p, opacity); }

void Canvas::Stroke(const Shape& s, float width, const Paint& p, float opacity) {
    if (!painting()) return;
    // Does not go through Cover, so it has to scale the width and set the unit itself.
    Mask m = plain() ? s.StrokeCover(img_.width, img_.height, width) : s.Mapped(scale_, origin_).StrokeCover(img_.width, img_.height, width * scale_);
    m.unit = scale_;
    Fill(m, p, opacity);
}

void Canvas::Shadow(const Shape& s, Vec offset, float blur, Color color) {
    if (!painting()) return;
    Mask m = Cover(s).Offset(int(std::lround(offset.x)), int(std::lround(offset.y)));
    // Blurred spreads by twice its radius, so halving makes the shadow reach blur pixels: 8 gives
    // radius 4 and a reach of 8. Draw the shadow before the shape, or it lies on top.
    Fill(m.Blurred(int(std::lround(blur * 0.5f))), color);
}

void Canvas::Styled(const Shape& s, const Style& st) {
    if (!painting()) return;
    float bx0, by0, bx1, by1;
    // Taken in design units, as Cover and the paint map them later. The placings below are
    // fractions of this box, so the look follows the shape's size.
    s.Bounds(bx0, by0, bx1, by1);
    const float w = bx1 - bx0, h = by1 - by0;
    // Drawn first and over the whole grown shape; the body then covers all but the rim. In the
    // other order the outline would hide the body.
    if (st.outlineWidth > 0) Fill(Cover(s, st.outlineWidth), st.outline);
    const Mask body = Cover(s);
    Fill(body, Paint::Linear({bx0 + w * 0.25f, by0}, {bx0 + w * 0.75f, by1},
                             {{0, Lighten(st.fill, st.light)}, {0.45f, st.fill}, {1, Darken(st.fill, st.shade)}}));
    if (st.rim > 0) {
        Mask crescent = body;
        // Cutting away a copy shifted up and to the left leaves a dark crescent along the lower
        // right. The blur of 1 softens its inner edge.
        crescent.Subtract(Cover(s.Translated({-w * 0.05f, -h * 0.09f})).Blurred(1));
        Fill(crescent, Darken(st.fill, 0.45f), st.rim * 2.0f);
    }
    if (st.highlight > 0) {
        Mask hi = Cover(Shape::Ellipse({bx0 + w * 0.32f, by0 + h * 0.24f}, w * 0.16f, h * 0.09f, -0.55f));
        // Keeps the gloss spot within the body where a thin or hollow shape does not fill its box.
        hi.Intersect(body);
        Fill(hi, Color{1, 1, 1, 1}, st.highlight);
    }
}

// Overwrites every pixel, alpha included, instead of blending, so a translucent paint leaves the
// image translucent.
void Canvas::Clear(const Paint& design) {
    if (!painting()) return;
    Paint mapped;
    if (!plain()) mapped = design.Mapped(scale_, origin_);
    const Paint& p = plain() ? design : mapped;
    const bool perRow = p.IsSolid() || p.IsVertical();
    for (int y = 0; y < img_.height; ++y) {
        const Color rc = p.At(0, float(y) + 0.5f);
        for (int x = 0; x < img_.width; ++x) {
            Color c = perRow ? rc : p.At(float(x) + 0.5f, float(y) + 0.5f);
            if (!p.IsSolid()) {
                // The same dither as in Fill, at most half a byte step either way, scaled here
                // because these colours run from 0 to 1.
                const float d = (Hash01(x, y, 77u) - 0.5f) / 255.0f;
                c.r += d; c.g += d; c.b += d;
            }
            img_.at(x, y) = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        }
    }
}

}  // namespace gg::art
