#include "platform/render/Renderer.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>  // screenshots; the browser build takes its pictures from the page
#endif
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GG_AVX2_BLEND 1
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/render/Window.h"
#include "platform/util/MemoryBudget.h"

namespace gg {

static_assert(sizeof(Rgba) == 4, "Image pixels are uploaded as RGBA32 bytes");

namespace {

constexpr const char* kDefaultFonts[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
// For texts with letters the main font lacks (Japanese): drawn whole in this font, so a line keeps
// one look and one baseline.
constexpr const char* kFallbackFonts[2] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};
constexpr int kGlowSize = 64;
constexpr std::uint64_t kSweepEvery = 30;
constexpr int kMaxRawTiles = 4096;  // a runaway uv window must not stall the frame

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

SDL_Color ToSdl(Rgba c) { return {c.r, c.g, c.b, c.a}; }

void Mod(SDL_Texture* t, Rgba c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

// Transparent pixels take the colour of their opaque neighbours, so linear filtering does not
// pull a dark fringe into sprite edges. In place: only transparent pixels change, and only opaque
// ones are read. Which pixels have an opaque neighbour is found first, a row of bytes at a time,
// so the wide transparent areas round a picture cost little.
void Bleed(int w, int h, std::vector<Rgba>& px) {
    if (w <= 0 || h <= 0) return;
    const std::size_t W = std::size_t(w);
    std::vector<std::uint8_t> rows[3];  // per row: an opaque pixel at x - 1, x or x + 1
    auto spread = [&](int y, std::vector<std::uint8_t>& out) {
        out.assign(W, 0);
        if (y < 0 || y >= h) return;
        const Rgba* row = px.data() + std::size_t(y) * W;
        for (std::size_t x = 0; x < W; ++x) {
            const std::uint8_t o = row[x].a != 0;
            out[x] |= o;
            if (x > 0) out[x - 1] |= o;
            if (x + 1 < W) out[x + 1] |= o;
        }
    };
    spread(-1, rows[0]);
    spread(0, rows[1]);
    for (int y = 0; y < h; ++y) {
        spread(y + 1, rows[(y + 2) % 3]);
        const std::uint8_t *above = rows[y % 3].data(), *here = rows[(y + 1) % 3].data(), *below = rows[(y + 2) % 3].data();
        Rgba* row = px.data() + std::size_t(y) * W;
        for (std::size_t x = 0; x < W; ++x) {
            if (row[x].a != 0 || !(above[x] | here[x] | below[x])) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int ny = y + dy;
                if (ny < 0 || ny >= h) continue;
                const Rgba* nrow = px.data() + std::size_t(ny) * W;
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::ptrdiff_t nx = std::ptrdiff_t(x) + dx;
                    if (nx < 0 || nx >= std::ptrdiff_t(W)) continue;
                    const Rgba& p = nrow[nx];
                    if (p.a == 0) continue;
                    r += p.r, g += p.g, b += p.b, ++n;
                }
            }
            if (n) row[x] = {std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n), 0};
        }
    }
}

// The smallest rectangle holding every pixel that is not clear, grown by one pixel, as x0, y0, x1,
// y1 in 0..1 of the picture (all 0 when every pixel is clear): a pixel drawn outside it samples
// clear texels only (bilinear filtering reaches half a texel beyond), and blending those leaves
// the view as it was.
template <class Alpha>  // alpha(i): of the i-th pixel, row by row
std::array<float, 4> ContentOf(int w, int h, Alpha alpha) {
    std::array<float, 4> c{0, 0, 0, 0};
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(w);
        int first = 0;
        while (first < w && alpha(row + std::size_t(first)) == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (alpha(row + std::size_t(last)) == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0) return c;  // all clear: nothing to draw
    c[0] = float(std::max(0, x0 - 1)) / float(w), c[2] = float(std::min(w, x1 + 2)) / float(w);
    c[1] = float(std::max(0, y0 - 1)) / float(h), c[3] = float(std::min(h, y1 + 2)) / float(h);
    return c;
}

SDL_Vertex Vert(Vec2 p, SDL_Color c, float u, float v) { return {{p.x, p.y}, c, {u, v}}; }

// One straight-alpha ARGB pixel over another, each channel (s × a + d × (255 − a)) / 255 rounded.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = (s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t g = ((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * ia + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xffu;
    return 0xff000000u | rb | (g << 8);
}

// A row of pixels over the window's, by their own alpha: a clear pixel leaves the window's as it
// was, an opaque one replaces it. Four at a time where SSE2 is (every x86-64), with the same
// arithmetic in 16-bit lanes: no sum exceeds 255 × 255 + 255.
#ifdef GG_AVX2_BLEND
// Half of eight pixels over eight, widened to 16 bits a channel.
__attribute__((target("avx2"))) inline __m256i OverAvx2(__m256i s16, __m256i d16) {
    const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a))), c128);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// The same, eight at a time, where the processor has AVX2 (chosen when the game runs). With
// `alpha` below 255 each pixel's own alpha is first faded to (a × alpha + 127) / 255, as the
// one-at-a-time loop does; x / 255 for x < 65536 is (x × 0x8081) >> 23 exactly.
__attribute__((target("avx2"))) int BlendRowAvx2(std::uint32_t* to, const std::uint32_t* from, int n, std::uint32_t alpha = 255) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(255), top = _mm256_set1_epi32(int(0xff000000u));
    const __m256i fade = _mm256_set1_epi32(int(alpha)), c127 = _mm256_set1_epi32(127), magic = _mm256_set1_epi16(short(0x8081)),
                  colours = _mm256_set1_epi32(0x00ffffff);
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        __m256i a32 = _mm256_srli_epi32(s, 24);
        if (alpha != 255) {
            // In 16-bit lanes: the upper half of each pixel's lane stays 0.
            a32 = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(a32, fade), c127), magic), 7);
            s = _mm256_or_si256(_mm256_and_si256(s, colours), _mm256_slli_epi32(a32, 24));
        }
        const __m256i clear = _mm256_cmpeq_epi32(a32, zero), full = _mm256_cmpeq_epi32(a32, opaque);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(full) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        // Unpacking and packing both work within 128-bit lanes, so the pixels come back in order.
        __m256i mixed = _mm256_packus_epi16(OverAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                            OverAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        mixed = _mm256_or_si256(mixed, top);
        mixed = _mm256_or_si256(_mm256_and_si256(full, s), _mm256_andnot_si256(full, mixed));
        mixed = _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_andnot_si256(clear, mixed));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), mixed);
    }
    return i;
}
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// `alpha` below 255 fades the row as a whole: each pixel's alpha becomes (a × alpha + 127) / 255.
void BlendRow(std::uint32_t* to, const std::uint32_t* from, int n, std::uint32_t alpha = 255) {
    int i = 0;
#ifdef GG_AVX2_BLEND
    if (kHasAvx2) i = BlendRowAvx2(to, from, n, alpha);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255), c255 = _mm_set1_epi16(255),
                  c128 = _mm_set1_epi16(128), top = _mm_set1_epi32(int(0xff000000u));
    const __m128i fade = _mm_set1_epi32(int(alpha)), c127 = _mm_set1_epi32(127), magic = _mm_set1_epi16(short(0x8081)),
                  colours = _mm_set1_epi32(0x00ffffff);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i a32 = _mm_srli_epi32(s, 24);
        if (alpha != 255) {
            a32 = _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a32, fade), c127), magic), 7);
            s = _mm_or_si128(_mm_and_si128(s, colours), _mm_slli_epi32(a32, 24));
        }
        const __m128i clear = _mm_cmpeq_epi32(a32, zero), full = _mm_cmpeq_epi32(a32, opaque);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        if (_mm_movemask_epi8(full) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        auto half = [&](__m128i s16, __m128i d16) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))), c128);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        mixed = _mm_or_si128(mixed, top);
        mixed = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), mixed);
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = from[i], a = alpha == 255 ? s >> 24 : ((s >> 24) * alpha + 127) / 255;
        if (a == 0) continue;
        to[i] = a == 255 ? s : Over(s, to[i], a);
    }
}

// For each row of ARGB pixels, its first shown pixel and the one past its last (16 bits each), so
// that blending skips the clear margins round most pictures. A clear row gives 0, 0.
std::vector<std::uint32_t> Spans(const std::uint32_t* px, int pitch, int w, int h) {
    std::vector<std::uint32_t> spans;
    if (w <= 0 || h <= 0 || w > 0xffff) return spans;  // none: every row blended whole
    spans.assign(std::size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = px + std::size_t(y) * std::size_t(pitch);
        int first = 0, last = w;
        while (first < w && (row[first] >> 24) == 0) ++first;
        if (first == w) continue;
        while ((row[last - 1] >> 24) == 0) --last;
        spans[std::size_t(y)] = std::uint32_t(first) | std::uint32_t(last) << 16;
    }
    return spans;
}

// A row of the glow's shape added onto the window's pixels in `colour`: each channel gains
// (colour × (shape × alpha + 127) / 255 + 127) / 255, held at 255; a pixel the glow does not reach
// keeps its alpha, one it reaches becomes opaque. Eight at a time where SSE2 is; x / 255 for
// x < 65536 is (x × 0x8081) >> 23 exactly. Returns how many were done.
int AddGlowRow(std::uint32_t* to, const std::uint8_t* from, int n, Rgba colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c127 = _mm_set1_epi16(127), magic = _mm_set1_epi16(short(0x8081)),
                  c255 = _mm_set1_epi16(255);
    const __m128i a = _mm_set1_epi16(colour.a), r = _mm_set1_epi16(colour.r), g = _mm_set1_epi16(colour.g), b = _mm_set1_epi16(colour.b);
    auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(x, c127), magic), 7); };
    for (; i + 8 <= n; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, from + i, 8);
        if (eight == 0) continue;
        const __m128i shape = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i)), zero);
        const __m128i k = div255(_mm_mullo_epi16(shape, a));
        const __m128i reached = _mm_andnot_si128(_mm_cmpeq_epi16(k, zero), c255);
        const __m128i b8 = _mm_packus_epi16(div255(_mm_mullo_epi16(b, k)), zero), g8 = _mm_packus_epi16(div255(_mm_mullo_epi16(g, k)), zero);
        const __m128i r8 = _mm_packus_epi16(div255(_mm_mullo_epi16(r, k)), zero), a8 = _mm_packus_epi16(reached, zero);
        const __m128i bg = _mm_unpacklo_epi8(b8, g8), ra = _mm_unpacklo_epi8(r8, a8);
        auto* d = reinterpret_cast<__m128i*>(to + i);
        _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), _mm_unpacklo_epi16(bg, ra)));
        _mm_storeu_si128(d + 1, _mm_adds_epu8(_mm_loadu_si128(d + 1), _mm_unpackhi_epi16(bg, ra)));
    }
#else
    (void)to, (void)from, (void)n, (void)colour;
#endif
    return i;
}

// An ARGB pixel times an ARGB tint, per channel, as SDL's colour and alpha modulation.
std::uint32_t Modulate(std::uint32_t px, std::uint32_t tint) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t a = (px >> shift) & 0xffu, b = (tint >> shift) & 0xffu;
        out |= (a * b / 255u) << shift;
    }
    return out;
}

int WrappedAlign(HAlign a) {
    switch (a) {
    case HAlign::Centre: return TTF_WRAPPED_ALIGN_CENTER;
    case HAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

// ---- text cache keys ----

std::size_t Renderer::TextHash::operator()(const TextKeyView& k) const {
    auto pack = [](Rgba c) { return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24; };
    std::size_t h = std::hash<std::string_view>{}(k.text);
    const std::uint64_t parts[] = {std::uint64_t(k.face) << 32 | std::uint32_t(k.px),
                                   std::uint64_t(std::uint32_t(k.wrap)) << 32 | std::uint32_t(k.outline),
                                   std::uint64_t(pack(k.colour)) << 32 | pack(k.outlineColour),
                                   std::uint64_t(k.align)};
    for (std::uint64_t p : parts) h ^= std::hash<std::uint64_t>{}(p) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::size_t Renderer::TextHash::operator()(const TextKey& k) const {
    return (*this)(TextKeyView{k.text, k.face, k.px, k.wrap, k.outline, k.align, k.colour, k.outlineColour});
}

bool Renderer::TextEq::operator()(const TextKeyView& a, const TextKeyView& b) const {
    return a.text == b.text && a.face == b.face && a.px == b.px && a.wrap == b.wrap && a.outline == b.outline &&
           a.align == b.align && a.colour == b.colour && a.outlineColour == b.outlineColour;
}
bool Renderer::TextEq::operator()(const TextKey& a, const TextKey& b) const {
    return (*this)(TextKeyView{a.text, a.face, a.px, a.wrap, a.outline, a.align, a.colour, a.outlineColour}, b);
}
bool Renderer::TextEq::operator()(const TextKey& a, const TextKeyView& b) const {
    return (*this)(TextKeyView{a.text, a.face, a.px, a.wrap, a.outline, a.align, a.colour, a.outlineColour}, b);
}
bool Renderer::TextEq::operator()(const TextKeyView& a, const TextKey& b) const {
    return (*this)(a, TextKeyView{b.text, b.face, b.px, b.wrap, b.outline, b.align, b.colour, b.outlineColour});
}

// ---- choosing the renderer ----

namespace {

bool Said(const char* value, std::initializer_list<const char*> words) {
    if (!value) return false;
    for (const char* w : words)
        if (SDL_strcasecmp(value, w) == 0) return true;
    return false;
}

// A GPU a program can render with: a DRM render node, or the proprietary driver's device.
bool HasGpuDevice() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Whether the window's X server lets clients render on a GPU; a virtual server (Xvfb, most VNC
// servers) offers none of these, and GL on it is always the software rasteriser. One round trip.
bool XServerRendersDirectly(SDL_Window* window) {
#ifndef SDL_VIDEO_DRIVER_X11
    (void)window;
    return true;
#else
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
    // SDL has loaded Xlib already; ask it, do not link it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return true;
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(dlsym(xlib, "XQueryExtension"));
    bool direct = !query;
    for (const char* ext : {"DRI3", "DRI2", "NV-GLX"}) {
        int op = 0, ev = 0, err = 0;
        if (query && query(reinterpret_cast<void*>(wm.info.x11.display), ext, &op, &ev, &err)) direct = true;
    }
    dlclose(xlib);
    return direct;
#endif
}

// Whether the current GL context is a software rasteriser. Such a GL copies its back buffer into
// the window at each swap and keeps it as it was, so the view can be drawn there and read back
// after the frame; a GPU's back buffer is undefined after a swap.
bool SoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

}  // namespace

RenderBackend ChooseRenderBackend(const Window& window) {
    const char* mine = std::getenv("GG_RENDERER");
    if (Said(mine, {"software"})) return RenderBackend::Software;
    if (Said(mine, {"accelerated", "gl", "opengl"})) return RenderBackend::Accelerated;
    // A player's own SDL or Mesa choice stands.
    if (const char* sdl = SDL_GetHint(SDL_HINT_RENDER_DRIVER); sdl && *sdl)
        return Said(sdl, {"software"}) ? RenderBackend::Software : RenderBackend::Accelerated;
    if (Said(std::getenv("LIBGL_ALWAYS_SOFTWARE"), {"1", "true", "yes"})) return RenderBackend::Software;
    if (!HasGpuDevice()) return RenderBackend::Software;
    return XServerRendersDirectly(window.Native()) ? RenderBackend::Accelerated : RenderBackend::Software;
}

// ---- lifetime ----

std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string* error, RenderBackend backend) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = &window;
    if (backend == RenderBackend::Auto) backend = ChooseRenderBackend(window);
    auto software = [&] {
        // Into the window's own pixels: SDL would otherwise present them through GL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window.Native(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    };
    if (backend == RenderBackend::Accelerated)
        r->renderer_ = SDL_CreateRenderer(window.Native(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r->renderer_) r->renderer_ = software();
    if (!r->renderer_) {
        SetError(error, std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->renderer_, &info);
    r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (r->software_) {
        // Drawing straight into the window's own pixels saves a copy of the whole view a frame and
        // lets pictures be blended by our own loop, which is several times faster than SDL's.
        const SDL_Surface* own = SDL_GetWindowSurface(window.Native());
        r->direct_ = own && (own->format->format == SDL_PIXELFORMAT_ARGB8888 || own->format->format == SDL_PIXELFORMAT_RGB888);
    } else {
        r->intoWindow_ = SoftwareGl();
    }

    r->ttfReady_ = TTF_Init() == 0;
    if (!r->ttfReady_) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "text disabled: %s", TTF_GetError());
    r->fontPath_[0] = kDefaultFonts[0];
    r->fontPath_[1] = kDefaultFonts[1];

    // Soft dot: white, alpha falling off smoothly to zero at the rim.
    Image glow(kGlowSize, kGlowSize, {255, 255, 255, 0});
    for (int y = 0; y < kGlowSize; ++y) {
        for (int x = 0; x < kGlowSize; ++x) {
            const float dx = (float(x) + 0.5f) / (0.5f * kGlowSize) - 1.0f;
            const float dy = (float(y) + 0.5f) / (0.5f * kGlowSize) - 1.0f;
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            glow.at(x, y).a = std::uint8_t(std::lround(255.0f * t * t));
        }
    }
    r->glow_ = SDL_CreateTexture(r->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kGlowSize, kGlowSize);
    if (r->glow_) {
        SDL_UpdateTexture(r->glow_, nullptr, glow.pixels.data(), kGlowSize * 4);
        SDL_SetTextureBlendMode(r->glow_, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(r->glow_, SDL_ScaleModeLinear);
    }
    r->verts_.reserve(256);
    r->indices_.reserve(384);
    if (!r->software_) r->AddAtlasPage();
    return r;
}

Renderer::~Renderer() {
    SweepGlowMasks(true);
    while (!texts_.empty()) DropText(texts_.begin());
    while (!textures_.empty()) DropTexture(textures_.begin());
    for (auto& [key, e] : prepared_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    ChangePrepared(-std::int64_t(preparedBytes_));
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
    for (AtlasPage& page : pages_)
        if (page.texture) {
            SDL_DestroyTexture(page.texture);
            MemoryBudget::Remove(MemoryBudget::Textures, std::int64_t(kAtlasSize) * kAtlasSize * 4);
        }
    if (glow_) SDL_DestroyTexture(glow_);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ttfReady_) TTF_Quit();
}

// ---- frames ----

bool Renderer::EnsureTarget() {
    if (target_ && targetW_ == box_.width && targetH_ == box_.height) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box_.width, box_.height);
    targetW_ = target_ ? box_.width : 0;
    targetH_ = target_ ? box_.height : 0;
    drewFrame_ = false;
    if (!target_) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot create the view texture: %s", SDL_GetError());
    return target_ != nullptr;
}

bool Renderer::BeginFrame() {
    drawing_ = false;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    box_ = (SDL_GetWindowFlags(window_->Native()) & SDL_WINDOW_MINIMIZED) ? Letterbox{} : ComputeLetterbox(ow, oh);
    if (box_.Empty()) return false;
    if (direct_ || intoWindow_) {
        // The view is drawn where it is shown, in the window's pixels (its surface, or GL's back
        // buffer): a viewport over the letterbox, black round it.
        if (direct_) {
            surface_ = SDL_GetWindowSurface(window_->Native());
            if (!surface_) return false;
            SDL_SetRenderTarget(renderer_, nullptr);
        }
        targetW_ = box_.width;
        targetH_ = box_.height;
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect view{box_.x, box_.y, box_.width, box_.height};
        SDL_RenderSetViewport(renderer_, &view);
    } else {
        if (!EnsureTarget()) return false;
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    drawing_ = true;
    SetCamera(RenderCamera{});
    return true;
}

void Renderer::EndFrame() {
    if (direct_) {
        if (drawing_) drewFrame_ = true;
        SDL_RenderPresent(renderer_);
        drawing_ = false;
        if (glowBytes_ > kGlowMaskBytes) SweepGlowMasks(false);
        if (!prepared_.empty()) SweepPrepared();
        SweepTextures(false);
        if (++frame_ % kSweepEvery == 0) Sweep();
        return;
    }
    FlushBatch();
    stats_.batchesLastFrame = batches_;
    batches_ = 0;
    if (intoWindow_) {
        if (drawing_) drewFrame_ = true;
        SDL_RenderPresent(renderer_);
        drawing_ = false;
        SweepTextures(false);
        SweepAtlas();
        if (++frame_ % kSweepEvery == 0) Sweep();
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (drawing_) {
        const SDL_Rect dst{box_.x, box_.y, box_.width, box_.height};
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, target_, nullptr, &dst);
        drewFrame_ = true;
    }
    SDL_RenderPresent(renderer_);
    drawing_ = false;
    if (!prepared_.empty()) SweepPrepared();
    SweepTextures(false);
    SweepAtlas();
    if (++frame_ % kSweepEvery == 0) Sweep();
}

void Renderer::SetCamera(const RenderCamera& camera) {
    FlushBatch();  // what is queued was clipped to the camera before
    camera_ = camera;
    const float s = box_.scale;
    const float ppu = CameraPixelsPerUnit(camera);
    const RectF r = CameraScreenRect(camera);
    a_ = ppu * s;
    bx_ = (r.x + 0.5f * r.w - camera.x * ppu) * s;
    by_ = (r.y + 0.5f * r.h + camera.y * ppu) * s;
    visible_ = {0, 0, float(targetW_), float(targetH_)};
    if (!drawing_) return;
    const bool full = r.x <= 0 && r.y <= 0 && r.x + r.w >= kViewWidth && r.y + r.h >= kViewHeight;
    if (full) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        const int x0 = std::clamp(int(std::lround(r.x * s)), 0, targetW_);
        const int y0 = std::clamp(int(std::lround(r.y * s)), 0, targetH_);
        const int x1 = std::clamp(int(std::lround((r.x + r.w) * s)), 0, targetW_);
        const int y1 = std::clamp(int(std::lround((r.y + r.h) * s)), 0, targetH_);
        // SDL treats an empty clip rectangle as "no clipping", so an empty camera draws nothing.
        const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (clip.w == 0 || clip.h == 0) a_ = 0;
        visible_ = {float(clip.x), float(clip.y), float(clip.w), float(clip.h)};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

void Renderer::Sweep() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) DropText(it++);
        else ++it;
    }
    SweepTextures(true);
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

const RenderStats& Renderer::Stats() {
    stats_.cachedTexts = texts_.size();
    stats_.cachedTextures = textures_.size();
    stats_.cachedPrepared = prepared_.size();
    // Stats are read between frames: frame_ has moved on past the last one drawn.
    stats_.texturesInUse = std::size_t(std::count_if(textures_.begin(), textures_.end(), [&](const auto& t) {
        return (t.second.texture || t.second.slot.page >= 0) && frame_ - 1 - t.second.lastUsed <= kTextureKeepFrames;
    }));
    stats_.atlasPages = pages_.size();
    stats_.preparedInUse = std::size_t(std::count_if(prepared_.begin(), prepared_.end(), [&](const auto& p) { return p.second.lastUsed + 1 >= frame_; }));
    return stats_;
}

// ---- textures ----

void Renderer::DropTexture(std::unordered_map<const Image*, TextureEntry>::iterator it) {
    if (it->second.texture && it->second.texture == batchTexture_) FlushBatch();
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    MemoryBudget::Remove(MemoryBudget::Textures, std::int64_t(it->second.bytes));
    if (it->second.bytes >= kBigTextureBytes) std::erase(bigTextures_, it->first);
    textures_.erase(it);
}

void Renderer::DropText(std::unordered_map<TextKey, TextEntry, TextHash, TextEq>::iterator it) {
    MemoryBudget::Remove(MemoryBudget::Texts, std::int64_t(it->second.Bytes()));
    if (it->second.texture && it->second.texture == batchTexture_) FlushBatch();
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    if (it->second.faded) SDL_DestroyTexture(it->second.faded);
    texts_.erase(it);
}

// Textures whose picture is gone go: the large ones every frame (a zoom redraw is dropped as soon
// as it leaves the screen), all of them with `all`. While the caches are over the budget, those
// not drawn for a while go too, when their picture can give its pixels again.
void Renderer::SweepTextures(bool all) {
    auto gone = [](const TextureEntry& e) { return e.owner.expired(); };
    for (std::size_t i = 0; i < bigTextures_.size();) {
        auto it = textures_.find(bigTextures_[i]);
        if (it != textures_.end() && gone(it->second)) DropTexture(it);  // erases bigTextures_[i]
        else ++i;
    }
    if (all)
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (gone(it->second)) DropTexture(it++);
            else ++it;
        }
    if (!MemoryBudget::Over()) return;
    for (auto it = textures_.begin(); it != textures_.end() && MemoryBudget::Over();) {
        const TextureEntry& e = it->second;
        if (e.texture && frame_ - e.lastUsed > kTextureKeepFrames) {
            const std::shared_ptr<const Image> image = e.owner.lock();
            if (image && (!image->pixels.empty() || image->fetch)) {
                DropTexture(it++);
                continue;
            }
        }
        ++it;
    }
}

void Renderer::ChangePrepared(std::int64_t bytes) {
    preparedBytes_ = std::size_t(std::int64_t(preparedBytes_) + bytes);
    MemoryBudget::Add(MemoryBudget::Prepared, bytes);
}

Renderer::Source Renderer::TextureFor(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty()) return {};
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        const std::weak_ptr<const Image>& owner = it->second.owner;
        if (!owner.owner_before(image) && !image.owner_before(owner)) {
            TextureEntry& e = it->second;
            e.lastUsed = frame_;
            if (e.slot.page >= 0 && !Fresh(e.slot) && !Upload(*image, e)) return {};
            Source src = e.slot.page >= 0 ? SourceOf(e.slot) : Source{e.texture};
            src.content = e.content;
            return src;
        }
        // The old image died and a new one took its address.
        DropTexture(it);
    }
    TextureEntry entry{image, nullptr, {}, 0, frame_};
    // A failure is remembered too, so a bad image costs one warning, not one per frame.
    Upload(*image, entry);
    TextureEntry& e = textures_.emplace(image.get(), entry).first->second;
    MemoryBudget::Add(MemoryBudget::Textures, std::int64_t(e.bytes));
    if (e.bytes >= kBigTextureBytes) bigTextures_.push_back(image.get());
    Source src = e.slot.page >= 0 ? SourceOf(e.slot) : Source{e.texture};
    src.content = e.content;
    return src;
}

// The picture's pixels into its atlas place (GL, small pictures) or a texture of its own.
bool Renderer::Upload(const Image& image, TextureEntry& entry) {
    // A picture kept in a file gives its pixels for the upload only; the texture holds them then.
    const std::size_t n = std::size_t(image.width) * std::size_t(image.height);
    std::vector<Rgba> pixels = image.Pixels();
    if (pixels.size() < n) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "image has fewer pixels than its size says; not drawn");
        return false;
    }
    pixels.resize(n);
    Bleed(image.width, image.height, pixels);
    const int W = image.width, H = image.height;
    if (!software_) {
        const std::array<float, 4> c = ContentOf(W, H, [&](std::size_t i) { return pixels[i].a; });
        entry.content = {c[0], c[1], c[2], c[3]};
    }
    if (!software_ && W <= kAtlasMaxPiece && H <= kAtlasMaxPiece) {
        std::vector<std::uint32_t> argb(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Rgba p = pixels[i];
            argb[i] = std::uint32_t(p.a) << 24 | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b;
        }
        if (PutInAtlas(argb.data(), W, W, H, entry.slot)) {
            ++stats_.textureUploads;
            return true;
        }
    }
    entry.slot = {};
    // The software renderer reads its textures back for the prepared copies (PreparedFor). GL
    // takes them in its own pixel order too, which its rasteriser reads fastest.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, W, H);
    if (!tex) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot upload a %dx%d image: %s", W, H, SDL_GetError());
        return false;
    }
    void* to = nullptr;
    int pitch = 0;
    if (!software_) {
        std::vector<std::uint32_t> argb(n);
        SDL_ConvertPixels(W, H, SDL_PIXELFORMAT_RGBA32, pixels.data(), W * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), W * 4);
        SDL_UpdateTexture(tex, nullptr, argb.data(), W * 4);
    } else if (SDL_LockTexture(tex, nullptr, &to, &pitch) == 0) {
        SDL_ConvertPixels(W, H, SDL_PIXELFORMAT_RGBA32, pixels.data(), W * 4, SDL_PIXELFORMAT_ARGB8888, to, pitch);
        SDL_UnlockTexture(tex);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++stats_.textureUploads;
    entry.texture = tex;
    entry.bytes = n * 4;
    return true;
}

// ---- GL atlas ----

int Renderer::AddAtlasPage() {
    const std::int64_t bytes = std::int64_t(kAtlasSize) * kAtlasSize * 4;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
    if (!tex) return -1;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Each page starts with a white block: shapes are drawn from it, so they join the batches.
    const std::vector<std::uint32_t> white(16, 0xffffffffu);
    const SDL_Rect at{0, 0, 4, 4};
    SDL_UpdateTexture(tex, &at, white.data(), 16);
    // A page given up before is made again in its place; its generation goes on, so what was on it stays stale.
    auto it = std::find_if(pages_.begin(), pages_.end(), [](const AtlasPage& p) { return !p.texture; });
    if (it == pages_.end()) it = pages_.insert(pages_.end(), AtlasPage{});
    it->texture = tex;
    it->shelves.assign(1, Shelf{0, 4, 4});
    ++it->generation;
    it->lastUsed = frame_;
    MemoryBudget::Add(MemoryBudget::Textures, bytes);
    return int(it - pages_.begin());
}

// A page's pictures are given up (they are put back, one upload each, when drawn again).
void Renderer::EmptyPage(int page) {
    AtlasPage& p = pages_[std::size_t(page)];
    if (p.texture == batchTexture_) FlushBatch();
    ++p.generation;
    p.shelves.assign(1, Shelf{0, 4, 4});
    ++stats_.atlasResets;
}

bool Renderer::Fresh(const Slot& slot) {
    return slot.page >= 0 && std::size_t(slot.page) < pages_.size() && pages_[std::size_t(slot.page)].texture &&
           pages_[std::size_t(slot.page)].generation == slot.generation;
}

Renderer::Source Renderer::SourceOf(const Slot& slot) {
    AtlasPage& p = pages_[std::size_t(slot.page)];
    p.lastUsed = frame_;
    constexpr float k = 1.0f / float(kAtlasSize);
    return {p.texture, float(slot.x) * k, float(slot.y) * k, float(slot.w) * k, float(slot.h) * k};
}

// The white block's middle: white whatever the filtering.
Renderer::Source Renderer::White() {
    if (pages_.empty() || !pages_[0].texture) return {};
    pages_[0].lastUsed = frame_;
    constexpr float k = 2.0f / float(kAtlasSize);
    return {pages_[0].texture, k, k, 0, 0};
}

// Shelves: a picture goes on the first shelf of about its height with room, else on a new one.
bool Renderer::Place(int w, int h, Slot& slot) {
    auto onPage = [&](int index) {
        AtlasPage& p = pages_[std::size_t(index)];
        if (!p.texture) return false;
        int top = 0;
        for (Shelf& sh : p.shelves) {
            top = std::max(top, sh.y + sh.h);
            if (sh.h >= h && sh.h <= h + h / 4 + 2 && sh.x + w <= kAtlasSize) {
                slot = {index, p.generation, sh.x, sh.y, w, h};
                sh.x += w;
                return true;
            }
        }
        if (top + h > kAtlasSize || w > kAtlasSize) return false;
        p.shelves.push_back({top, h, w});
        slot = {index, p.generation, 0, top, w, h};
        return true;
    };
    for (int i = 0; i < int(pages_.size()); ++i)
        if (onPage(i)) return true;
    const std::int64_t bytes = std::int64_t(kAtlasSize) * kAtlasSize * 4;
    const int made = int(std::count_if(pages_.begin(), pages_.end(), [](const AtlasPage& p) { return p.texture != nullptr; }));
    if (made < kAtlasFreePages || (made < kAtlasMaxPages && MemoryBudget::Room(bytes)))
        if (const int page = AddAtlasPage(); page >= 0) return onPage(page);
    // With every page made, the one drawn longest ago is emptied, unless it was drawn from in the
    // last frames too (emptying it would only bring its pictures back at once). Otherwise, and
    // while the budget has no room for a page, the picture gets a texture of its own.
    if (made < kAtlasMaxPages) return false;
    int oldest = -1;
    for (int i = 0; i < int(pages_.size()); ++i)
        if (pages_[std::size_t(i)].texture && (oldest < 0 || pages_[std::size_t(i)].lastUsed < pages_[std::size_t(oldest)].lastUsed)) oldest = i;
    if (oldest < 0 || pages_[std::size_t(oldest)].lastUsed + 2 > frame_) return false;
    EmptyPage(oldest);
    return onPage(oldest);
}

// `argb`: w x h pixels, `pitch` a row. Put with its edge texels repeated once round it.
bool Renderer::PutInAtlas(const std::uint32_t* argb, int pitch, int w, int h, Slot& slot) {
    Slot at;
    if (!Place(w + 2, h + 2, at)) return false;
    const int W = w + 2, H = h + 2;
    std::vector<std::uint32_t> padded(std::size_t(W) * std::size_t(H));
    for (int y = 0; y < H; ++y) {
        const std::uint32_t* from = argb + std::size_t(std::clamp(y - 1, 0, h - 1)) * std::size_t(pitch);
        std::uint32_t* to = padded.data() + std::size_t(y) * std::size_t(W);
        to[0] = from[0];
        std::memcpy(to + 1, from, std::size_t(w) * 4);
        to[W - 1] = from[w - 1];
    }
    AtlasPage& page = pages_[std::size_t(at.page)];
    if (page.texture == batchTexture_) FlushBatch();
    const SDL_Rect rect{at.x, at.y, W, H};
    if (SDL_UpdateTexture(page.texture, &rect, padded.data(), W * 4) != 0) return false;
    slot = {at.page, at.generation, at.x + 1, at.y + 1, w, h};
    return true;
}

// Pages beyond the first not drawn from for a while go while the caches are over the budget.
void Renderer::SweepAtlas() {
    if (pages_.size() < 2 || !MemoryBudget::Over() || frame_ % kSweepEvery != 0) return;
    for (std::size_t i = pages_.size() - 1; i >= 1 && MemoryBudget::Over(); --i) {
        AtlasPage& p = pages_[i];
        if (!p.texture || frame_ - p.lastUsed <= kTextureKeepFrames) continue;
        EmptyPage(int(i));
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
        MemoryBudget::Remove(MemoryBudget::Textures, std::int64_t(kAtlasSize) * kAtlasSize * 4);
    }
    while (pages_.size() > 1 && !pages_.back().texture) pages_.pop_back();
}

// ---- GL batches ----

void Renderer::Queue(SDL_Texture* texture, const SDL_Vertex* v, int nv, const int* index, int ni) {
    if (software_) {
        SDL_RenderGeometry(renderer_, texture, v, nv, index, ni);
        return;
    }
    if (texture != batchTexture_ || batchIndices_.empty()) {
        FlushBatch();
        batchTexture_ = texture;
    }
    const int base = int(batchVerts_.size());
    batchVerts_.insert(batchVerts_.end(), v, v + nv);
    for (int i = 0; i < ni; ++i) batchIndices_.push_back(base + index[i]);
    if (intoWindow_) TieAsInTexture(base, nv);
}

// GL fills a pixel whose centre lies exactly on an edge by which side the edge faces, and a view
// texture is drawn upside down: drawn into the window, a shape with a side on a half pixel would
// fill the row beyond it instead. Shapes (one colour, so no texture coordinates to move along) are
// moved up by the rasteriser's sub-pixel step, 1/256 of a pixel, and fill the rows they filled in
// the view texture.
void Renderer::TieAsInTexture(int base, int nv) {
    constexpr float kStep = 1.0f / 256.0f;
    SDL_Vertex* v = batchVerts_.data() + base;
    for (int i = 1; i < nv; ++i)
        if (v[i].tex_coord.x != v[0].tex_coord.x || v[i].tex_coord.y != v[0].tex_coord.y) return;
    for (int i = 0; i < nv; ++i) v[i].position.y -= kStep;
}

void Renderer::FlushBatch() {
    if (!batchIndices_.empty()) {
        if (!batchTexture_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, batchTexture_, batchVerts_.data(), int(batchVerts_.size()), batchIndices_.data(),
                           int(batchIndices_.size()));
        ++batches_;
    }
    batchVerts_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

void Renderer::QueuePicture(const Source& src, RectF dst, float turnDeg, Vec2 centre, bool fx, bool fy, Rgba tint) {
    const Content& k = src.content;
    if (k.Whole()) {
        QueueQuad(src, dst, turnDeg, centre, fx, fy, tint);
        return;
    }
    if (!(k.x1 > k.x0 && k.y1 > k.y0)) return;
    // The content's place in the drawn rectangle, before the turn; a mirrored picture's left is its right.
    const float lx0 = (fx ? 1 - k.x1 : k.x0) * dst.w, lx1 = (fx ? 1 - k.x0 : k.x1) * dst.w;
    const float ly0 = (fy ? 1 - k.y1 : k.y0) * dst.h, ly1 = (fy ? 1 - k.y0 : k.y1) * dst.h;
    Source part = src;
    part.u0 = src.U(k.x0), part.du = src.du * (k.x1 - k.x0);
    part.v0 = src.V(k.y0), part.dv = src.dv * (k.y1 - k.y0);
    QueueQuad(part, {dst.x + lx0, dst.y + ly0, lx1 - lx0, ly1 - ly0}, turnDeg, {centre.x - lx0, centre.y - ly0}, fx, fy, tint);
}

// The same arithmetic as SDL's copies, so the same pixels.
void Renderer::QueueQuad(const Source& src, RectF dst, float turnDeg, Vec2 centre, bool fx, bool fy, Rgba tint) {
    const SDL_Color c = ToSdl(tint);
    float minu = src.U(0), maxu = src.U(1), minv = src.V(0), maxv = src.V(1);
    if (fx) std::swap(minu, maxu);
    if (fy) std::swap(minv, maxv);
    SDL_Vertex v[4];
    if (turnDeg == 0) {
        v[0] = Vert({dst.x, dst.y}, c, minu, minv);
        v[1] = Vert({dst.x + dst.w, dst.y}, c, maxu, minv);
        v[2] = Vert({dst.x + dst.w, dst.y + dst.h}, c, maxu, maxv);
        v[3] = Vert({dst.x, dst.y + dst.h}, c, minu, maxv);
    } else {
        const float angle = float((3.14159265358979323846 * double(turnDeg)) / 180.0);
        const float s = std::sin(angle), co = std::cos(angle);
        const float cx = centre.x + dst.x, cy = centre.y + dst.y;
        const float minx = dst.x - cx, maxx = dst.x + dst.w - cx, miny = dst.y - cy, maxy = dst.y + dst.h - cy;
        v[0] = Vert({(co * minx - s * miny) + cx, (s * minx + co * miny) + cy}, c, minu, minv);
        v[1] = Vert({(co * maxx - s * miny) + cx, (s * maxx + co * miny) + cy}, c, maxu, minv);
        v[2] = Vert({(co * maxx - s * maxy) + cx, (s * maxx + co * maxy) + cy}, c, maxu, maxv);
        v[3] = Vert({(co * minx - s * maxy) + cx, (s * minx + co * maxy) + cy}, c, minu, maxv);
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Queue(src.texture, v, 4, kQuad, 6);
}

// ---- sprites and images ----

// Whether an output rectangle meets what the current camera shows. Pictures wholly outside are
// not drawn, so a view off screen costs no drawing and its pictures are not made into textures.
bool Renderer::Shows(RectF r) const {
    return r.x < visible_.x + visible_.w && r.x + r.w > visible_.x && r.y < visible_.y + visible_.h && r.y + r.h > visible_.y;
}

bool Renderer::ShowsWorld(RectF rect) const {
    const Vec2 a = ToOutput({rect.x, rect.y}), b = ToOutput({rect.x + rect.w, rect.y + rect.h});
    return Shows({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

void Renderer::DrawSprite(const SpriteAsset& sprite, Vec2 position, float rotationDeg, Vec2 scale, Rgba tint,
                          bool flipX, bool flipY) {
    if (!drawing_ || !(sprite.pixelsPerUnit > 0)) return;
    const bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    const float w = sprite.worldWidth() * std::abs(scale.x) * a_;
    const float h = sprite.worldHeight() * std::abs(scale.y) * a_;
    if (!(w > 0 && h > 0)) return;
    // Mirroring happens about the pivot, so the mirrored picture's pivot is the far side.
    const float px = fx ? 1.0f - sprite.pivotX : sprite.pivotX;
    const float py = fy ? 1.0f - sprite.pivotY : sprite.pivotY;
    const Vec2 p = ToOutput(position);
    const SDL_FRect dst{p.x - px * w, p.y - (1.0f - py) * h, w, h};
    const SDL_FPoint centre{px * w, (1.0f - py) * h};
    // Turned about the pivot, the picture stays within the pivot's distance to its farthest corner.
    const float reach = std::hypot(std::max(centre.x, w - centre.x), std::max(centre.y, h - centre.y));
    if (rotationDeg == 0 ? !Shows({dst.x, dst.y, dst.w, dst.h}) : !Shows({p.x - reach, p.y - reach, 2 * reach, 2 * reach})) return;
    const Source src = TextureFor(sprite.image);
    SDL_Texture* tex = src.texture;
    if (!tex) return;
    if (!software_) {
        QueuePicture(src, {dst.x, dst.y, dst.w, dst.h}, -rotationDeg, {centre.x, centre.y}, fx, fy, tint);
        return;
    }
    // SDL's software renderer scales (and turns) the picture again at every draw; a copy made
    // once at the size and turn shown is drawn as it stands, with its pivot on a whole pixel.
    if (const PreparedEntry* e = PreparedFor(sprite, tex, p, w, h, {centre.x, centre.y}, -rotationDeg, fx, fy, tint)) {
        CopyPrepared(*e, p);
        return;
    }
    const int flags = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    Mod(tex, tint);
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -rotationDeg, &centre, SDL_RendererFlip(flags));
}

void Renderer::CopyPrepared(const PreparedEntry& e, Vec2 pivot) {
    const SDL_Rect at{int(std::lround(pivot.x)) + e.x, int(std::lround(pivot.y)) + e.y, e.w, e.h};
    if (!e.pixels.empty()) {
        Blend(e.pixels.data(), e.w, e.w, e.h, at.x, at.y, 255, e.opaque, e.spans.empty() ? nullptr : e.spans.data());
        return;
    }
    if (e.texture) SDL_RenderCopy(renderer_, e.texture, nullptr, &at);
}

// Straight-alpha pixels (ARGB, `pitch` pixels a row) over the view at view pixel (x, y), faded by
// `alpha`, within what the camera shows; what SDL was asked to draw before goes first.
void Renderer::Blend(const std::uint32_t* px, int pitch, int w, int h, int x, int y, std::uint32_t alpha, bool opaque,
                     const std::uint32_t* spans) {
    if (alpha == 0) return;
    OntoWindow(x, y, w, h, [&](std::uint32_t* to, int sx, int sy, int n) {
        if (spans) {
            // Only the part of the row that shows anything.
            const int first = int(spans[sy] & 0xffffu), last = int(spans[sy] >> 16);
            const int lo = std::max(sx, first), hi = std::min(sx + n, last);
            if (lo >= hi) return;
            to += lo - sx;
            n = hi - lo;
            sx = lo;
        }
        const std::uint32_t* from = px + std::size_t(sy) * std::size_t(pitch) + std::size_t(sx);
        if (opaque && alpha == 255) {
            std::memcpy(to, from, std::size_t(n) * 4);
            return;
        }
        BlendRow(to, from, n, alpha);
    });
}

// Runs `row(to, sx, sy, n)` for each row of a w x h picture placed at view pixel (x, y): n pixels
// of the window from `to` on, from (sx, sy) in the picture; only what the camera shows, and after
// what SDL was asked to draw before.
template <class Row>
void Renderer::OntoWindow(int x, int y, int w, int h, Row row) {
    if (!surface_) return;
    const int vx0 = std::max(0, int(std::ceil(visible_.x))), vy0 = std::max(0, int(std::ceil(visible_.y)));
    const int vx1 = std::min(targetW_, int(std::floor(visible_.x + visible_.w)));
    const int vy1 = std::min(targetH_, int(std::floor(visible_.y + visible_.h)));
    const int x0 = std::max(x, vx0), y0 = std::max(y, vy0), x1 = std::min(x + w, vx1), y1 = std::min(y + h, vy1);
    if (x0 >= x1 || y0 >= y1) return;
    SDL_RenderFlush(renderer_);
    const bool lock = SDL_MUSTLOCK(surface_);
    if (lock && SDL_LockSurface(surface_) != 0) return;
    auto* base = static_cast<std::uint8_t*>(surface_->pixels);
    for (int r = y0; r < y1; ++r)
        row(reinterpret_cast<std::uint32_t*>(base + std::size_t(box_.y + r) * std::size_t(surface_->pitch)) + (box_.x + x0), x0 - x,
            r - y, x1 - x0);
    if (lock) SDL_UnlockSurface(surface_);
}

// Whether a point of a picture (0..1 from its top-left) is in the part a fill shows, as
// DrawImageFilled's shapes cut it: from the left, from the bottom, or clockwise from the top.
bool Renderer::Filled(Fill fill, float x, float y) {
    const float amount = float(fill.steps) / float(kFillSteps);
    switch (FillMethod(fill.method - 1)) {
    case FillMethod::Horizontal: return fill.reverse ? x >= 1 - amount : x < amount;
    case FillMethod::Vertical: return fill.reverse ? y < amount : 1 - y < amount;
    case FillMethod::Radial360: {
        if (amount >= 1) return true;
        const float dx = (fill.reverse ? -1.0f : 1.0f) * (x - 0.5f), up = 0.5f - y;
        float turns = std::atan2(dx, up) / 6.28318530718f;
        if (turns < 0) turns += 1;
        return turns < amount;
    }
    }
    return true;
}

std::size_t Renderer::PreparedHash::operator()(const PreparedKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.image);
    for (int v : {k.w4, k.h4, k.cx4, k.cy4, k.turn2, k.flips, int(k.tint), k.fill, k.fillSteps, k.l4, k.r4, k.t4, k.b4, k.clipX, k.clipY,
                  k.clipW, k.clipH})
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// The picture scaled to w x h output pixels, mirrored, turned clockwise by turnDeg about centre
// (from the scaled picture's top-left) and tinted, sampled as GL does: bilinear, edge texels
// repeated, a pixel drawn when its centre falls inside the turned rectangle. The tint is part of
// the copy because SDL's copies with a tint are several times slower than plain ones. Null when
// the source cannot be read (then SDL draws it).
// ---- PreparedFor's resampling, by pixel centre, in one pass over the output.
namespace {

// Two channels at a time: ARGB as 0x00AA00GG and 0x00RR00BB; f of b in 0..256.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t ag = (a >> 8) & 0x00ff00ffu, rb = a & 0x00ff00ffu;
    const std::uint32_t bag = (b >> 8) & 0x00ff00ffu, brb = b & 0x00ff00ffu;
    const std::uint32_t mag = ((ag * (256 - f) + bag * f) >> 8) & 0x00ff00ffu;
    const std::uint32_t mrb = ((rb * (256 - f) + brb * f) >> 8) & 0x00ff00ffu;
    return (mag << 8) | mrb;
}

struct Tap {
    int a, b;
    std::uint32_t f;
};

// Where a pixel centre at d (from the pivot) samples along one axis: two texels and the share of the second.
inline Tap AxisTap(float d, float centre, float size, bool mirror, float scale, int texels) {
    float r = d + centre;
    if (mirror) r = size - r;
    const float t = r * scale - 0.5f, ft = std::floor(t);
    const int i = int(ft);
    return Tap{std::clamp(i, 0, texels - 1), std::clamp(i + 1, 0, texels - 1), std::uint32_t((t - ft) * 256.0f)};
}

// Nine-slice (borders: left, right, top, bottom in output pixels): each of the three pieces
// along an axis maps onto its part of the picture and samples only inside it, as GL's inset
// texture coordinates do.
inline Tap SliceTap(float d, float size, float lo, float hi, int first, int last, int texels) {
    float at;
    int a, b;
    if (d < lo) {
        at = d / lo * float(first), a = 0, b = first;
    } else if (d >= size - hi) {
        at = float(texels - last) + (d - (size - hi)) / hi * float(last), a = texels - last, b = texels;
    } else {
        at = float(first) + (d - lo) / std::max(size - lo - hi, 1e-6f) * float(texels - first - last);
        a = first, b = texels - last;
    }
    const float t = at - 0.5f, ft = std::floor(t);
    const int i = int(ft), top = std::max(a, b - 1);
    return Tap{std::clamp(i, a, top), std::clamp(i + 1, a, top), std::uint32_t((t - ft) * 256.0f)};
}

}  // namespace

// What one copy samples: the locked source, the drawn size and pivot, the turn, and the output's box.
struct Renderer::Sampling {
    const std::uint8_t* src;
    int pitch, IW, IH;
    float W, H, cx, cy, c, sn;
    bool fx, fy, turned;
    int x0, y0, ow, oh;
    std::uint32_t tint;
    Fill fill;
    const float* borders;
    int L, R, T, B;  // the picture's slices, clamped to it
    std::uint32_t Texel(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * std::size_t(pitch))[x];
    }
};

// Unturned: each column and each row samples the same texels all the way along. Returns opaque.
bool Renderer::SampleUnturned(const Sampling& s, std::vector<std::uint32_t>& out) {
    bool opaque = true;
    const bool tinted = s.tint != 0xffffffffu;
    const float su = float(s.IW) / s.W, sv = float(s.IH) / s.H;
    std::vector<Tap> cols(static_cast<std::size_t>(s.ow));
    for (int i = 0; i < s.ow; ++i)
        cols[std::size_t(i)] = s.borders ? SliceTap(float(s.x0 + i) + 0.5f, s.W, s.borders[0], s.borders[1], s.L, s.R, s.IW)
                                         : AxisTap(float(s.x0 + i) + 0.5f, s.cx, s.W, s.fx, su, s.IW);
    for (int j = 0; j < s.oh; ++j) {
        const Tap row = s.borders ? SliceTap(float(s.y0 + j) + 0.5f, s.H, s.borders[2], s.borders[3], s.T, s.B, s.IH)
                                  : AxisTap(float(s.y0 + j) + 0.5f, s.cy, s.H, s.fy, sv, s.IH);
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(s.src + std::size_t(row.a) * std::size_t(s.pitch));
        const auto* r1 = reinterpret_cast<const std::uint32_t*>(s.src + std::size_t(row.b) * std::size_t(s.pitch));
        std::uint32_t* to = out.data() + std::size_t(j) * std::size_t(s.ow);
        for (int i = 0; i < s.ow; ++i) {
            const Tap& t = cols[std::size_t(i)];
            const std::uint32_t p00 = r0[t.a], p10 = r0[t.b], p01 = r1[t.a], p11 = r1[t.b];
            std::uint32_t px = (p00 | p10 | p01 | p11) == 0 ? 0 : Mix(Mix(p00, p10, t.f), Mix(p01, p11, t.f), row.f);
            if (tinted) px = Modulate(px, s.tint);
            opaque = opaque && (px >> 24) == 0xff;
            to[i] = px;
        }
    }
    return opaque;
}

// Turned or cut by a fill: each output pixel turns back into the picture on its own. Returns opaque.
bool Renderer::SampleTurned(const Sampling& s, std::vector<std::uint32_t>& out) {
    bool opaque = true;
    const bool tinted = s.tint != 0xffffffffu;
    const float su = float(s.IW) / s.W, sv = float(s.IH) / s.H;
    const float W = s.W, H = s.H, c = s.c, sn = s.sn;
    for (int j = 0; j < s.oh; ++j) {
        const float dy = float(s.y0 + j) + 0.5f;
        for (int i = 0; i < s.ow; ++i) {
            const float dx = float(s.x0 + i) + 0.5f;
            // Back to the unturned picture: turn by -turn about the pivot.
            float rx = dx * c + dy * sn + s.cx, ry = -dx * sn + dy * c + s.cy;
            if (s.turned && !(rx >= 0 && rx < W && ry >= 0 && ry < H)) {
                opaque = false;
                continue;
            }
            if (s.fill.method && !Filled(s.fill, rx / W, ry / H)) {
                opaque = false;
                continue;
            }
            if (s.fx) rx = W - rx;
            if (s.fy) ry = H - ry;
            const float u = rx * su - 0.5f, v = ry * sv - 0.5f;
            const float fu = std::floor(u), fv = std::floor(v);
            const int iu = int(fu), iv = int(fv);
            const auto wu = std::uint32_t((u - fu) * 256.0f), wv = std::uint32_t((v - fv) * 256.0f);
            const int u0 = std::clamp(iu, 0, s.IW - 1), u1 = std::clamp(iu + 1, 0, s.IW - 1);
            const int v0 = std::clamp(iv, 0, s.IH - 1), v1 = std::clamp(iv + 1, 0, s.IH - 1);
            std::uint32_t px = Mix(Mix(s.Texel(u0, v0), s.Texel(u1, v0), wu), Mix(s.Texel(u0, v1), s.Texel(u1, v1), wu), wv);
            if (tinted) px = Modulate(px, s.tint);
            opaque = opaque && (px >> 24) == 0xff;
            out[std::size_t(j) * std::size_t(s.ow) + std::size_t(i)] = px;
        }
    }
    return opaque;
}

const Renderer::PreparedEntry* Renderer::PreparedFor(const SpriteAsset& sprite, SDL_Texture* source, Vec2 at, float w,
                                                     float h, Vec2 centre, float turnDeg, bool fx, bool fy, Rgba tint, Fill fill,
                                                     const float* borders) {
    int turn2 = int(std::lround(double(turnDeg) * 2.0)) % 720;
    if (turn2 < 0) turn2 += 720;
    PreparedKey key{sprite.image.get(),         int(std::lround(w * 4)), int(std::lround(h * 4)),
                    int(std::lround(centre.x * 4)), int(std::lround(centre.y * 4)), turn2,
                    (fx ? 1 : 0) | (fy ? 2 : 0),
                    std::uint32_t(tint.a) << 24 | std::uint32_t(tint.r) << 16 | std::uint32_t(tint.g) << 8 | tint.b,
                    fill.method * 2 + (fill.reverse ? 1 : 0), fill.steps,
                    borders ? int(std::lround(borders[0] * 4)) : 0, borders ? int(std::lround(borders[1] * 4)) : 0,
                    borders ? int(std::lround(borders[2] * 4)) : 0, borders ? int(std::lround(borders[3] * 4)) : 0};
    if (key.w4 <= 0 || key.h4 <= 0) return nullptr;
    const float W = float(key.w4) / 4, H = float(key.h4) / 4, cx = float(key.cx4) / 4, cy = float(key.cy4) / 4;
    const double turn = double(turn2) * 0.5 * 3.14159265358979323846 / 180.0;
    const float c = turn2 == 0 ? 1.0f : float(std::cos(turn)), sn = turn2 == 0 ? 0.0f : float(std::sin(turn));
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vec2 q : {Vec2{-cx, -cy}, Vec2{W - cx, -cy}, Vec2{W - cx, H - cy}, Vec2{-cx, H - cy}}) {
        const float x = q.x * c - q.y * sn, y = q.x * sn + q.y * c;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // Unturned, the picture covers whole pixels from its rounded edges (as SDL places it).
    const bool turned = turn2 != 0;
    int x0 = turned ? int(std::floor(minX)) : int(std::lround(minX));
    int y0 = turned ? int(std::floor(minY)) : int(std::lround(minY));
    int ow = (turned ? int(std::ceil(maxX)) : int(std::lround(maxX))) - x0;
    int oh = (turned ? int(std::ceil(maxY)) : int(std::lround(maxY))) - y0;
    if (ow <= 0 || oh <= 0) return nullptr;
    if (double(ow) * oh > double(std::max(targetW_, 1)) * double(std::max(targetH_, 1))) {
        // Larger than the view (a picture zoomed in): only the part on screen is made, which is
        // that part of the whole copy, pixel for pixel.
        static const PreparedEntry nothing;
        const int px = int(std::lround(at.x)), py = int(std::lround(at.y));
        const int vx0 = std::max(0, int(std::ceil(visible_.x))) - px, vy0 = std::max(0, int(std::ceil(visible_.y))) - py;
        const int vx1 = std::min(targetW_, int(std::floor(visible_.x + visible_.w))) - px;
        const int vy1 = std::min(targetH_, int(std::floor(visible_.y + visible_.h))) - py;
        const int cx0 = std::max(x0, vx0), cy0 = std::max(y0, vy0), cx1 = std::min(x0 + ow, vx1), cy1 = std::min(y0 + oh, vy1);
        if (cx0 >= cx1 || cy0 >= cy1) return &nothing;
        x0 = cx0, y0 = cy0, ow = cx1 - cx0, oh = cy1 - cy0;
        key.clipX = x0, key.clipY = y0, key.clipW = ow, key.clipH = oh;
    }
    if (auto it = prepared_.find(key); it != prepared_.end()) {
        const std::weak_ptr<const Image>& owner = it->second.owner;
        if (!owner.owner_before(sprite.image) && !sprite.image.owner_before(owner)) {
            it->second.lastUsed = frame_;
            return &it->second;
        }
        ChangePrepared(-std::int64_t(Held(it->second)));
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        prepared_.erase(it);
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(source, nullptr, &locked, &pitch) != 0) return nullptr;
    const int IW = sprite.image->width, IH = sprite.image->height;
    const int L = std::clamp(sprite.sliceLeft, 0, IW), R = std::clamp(sprite.sliceRight, 0, IW - L);
    const int T = std::clamp(sprite.sliceTop, 0, IH), B = std::clamp(sprite.sliceBottom, 0, IH - T);
    const Sampling job{static_cast<const std::uint8_t*>(locked), pitch, IW, IH, W, H, cx, cy, c, sn, fx, fy, turned,
                       x0, y0, ow, oh, key.tint, fill, borders, L, R, T, B};
    std::vector<std::uint32_t> out(std::size_t(ow) * std::size_t(oh), 0);
    const bool opaque = !turned && !fill.method ? SampleUnturned(job, out) : SampleTurned(job, out);
    SDL_UnlockTexture(source);
    PreparedEntry e;
    e.owner = sprite.image;
    e.x = x0, e.y = y0, e.w = ow, e.h = oh;
    e.opaque = opaque;
    e.lastUsed = frame_;
    if (direct_) {
        if (!opaque) e.spans = Spans(out.data(), ow, ow, oh);
        ChangePrepared(std::int64_t((out.size() + e.spans.size()) * 4));
        e.pixels = std::move(out);
        ++stats_.spritesPrepared;
        return &prepared_.emplace(key, std::move(e)).first->second;
    }
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ow, oh);
    if (e.texture) {
        SDL_UpdateTexture(e.texture, nullptr, out.data(), ow * 4);
        SDL_SetTextureBlendMode(e.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        ChangePrepared(std::int64_t(out.size() * 4));
    }
    ++stats_.spritesPrepared;
    return &prepared_.emplace(key, std::move(e)).first->second;
}

std::size_t Renderer::Held(const PreparedEntry& e) {
    return e.texture || !e.pixels.empty() ? (std::size_t(e.w) * std::size_t(e.h) + e.spans.size()) * 4 : 0;
}

// Copies not drawn for a while go; when they (or the caches together) hold too much, all not
// drawn in this frame go.
void Renderer::SweepPrepared() {
    const bool full = preparedBytes_ > kPreparedBudgetBytes || MemoryBudget::Over();
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        const PreparedEntry& e = it->second;
        if (full ? e.lastUsed < frame_ : frame_ - e.lastUsed > kPreparedKeepFrames) {
            ChangePrepared(-std::int64_t(Held(e)));
            if (e.texture) SDL_DestroyTexture(e.texture);
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::DrawSliced(const SpriteAsset& sprite, Vec2 position, Vec2 worldSize, Rgba tint, float borderScale) {
    if (!drawing_ || !(sprite.pixelsPerUnit > 0) || !sprite.image) return;
    const int W = sprite.image->width, H = sprite.image->height;
    const float tw = std::abs(worldSize.x) * a_, th = std::abs(worldSize.y) * a_;
    if (!(tw > 0 && th > 0)) return;
    const Vec2 at = ToOutput(position);
    if (!Shows({at.x - sprite.pivotX * tw, at.y - (1.0f - sprite.pivotY) * th, tw, th})) return;
    const Source src = TextureFor(sprite.image);
    SDL_Texture* tex = src.texture;
    if (!tex) return;
    // Borders that overlap in the image itself are clamped to it.
    const int L = std::clamp(sprite.sliceLeft, 0, W), R = std::clamp(sprite.sliceRight, 0, W - L);
    const int T = std::clamp(sprite.sliceTop, 0, H), B = std::clamp(sprite.sliceBottom, 0, H - T);
    const float k = a_ / sprite.pixelsPerUnit * (borderScale > 0 ? borderScale : 1.0f);
    float l = float(L) * k, r = float(R) * k, t = float(T) * k, b = float(B) * k;
    if (l + r > tw) {
        const float f = tw / (l + r);
        l *= f, r *= f;
    }
    if (t + b > th) {
        const float f = th / (t + b);
        t *= f, b *= f;
    }
    const Vec2 p = ToOutput(position);
    const float left = p.x - sprite.pivotX * tw, top = p.y - (1.0f - sprite.pivotY) * th;
    if (software_) {
        // SDL's software renderer would sample the nine pieces at the nearest texel, a triangle at a time.
        const float borders[4] = {l, r, t, b};
        if (const PreparedEntry* e = PreparedFor(sprite, tex, {left, top}, tw, th, {0, 0}, 0, false, false, tint, {0, false, 0}, borders)) {
            CopyPrepared(*e, {left, top});
            return;
        }
    }
    const float sx[4] = {0.0f, float(L), float(W - R), float(W)};
    const float sy[4] = {0.0f, float(T), float(H - B), float(H)};
    const float dx[4] = {left, left + l, left + tw - r, left + tw};
    const float dy[4] = {top, top + t, top + th - b, top + th};
    // Each piece samples half a texel inside its seams, so linear filtering does not bleed the
    // border into the stretched middle (or the other way round).
    auto inset = [](const float* s, int i, int n, float& a, float& b) {
        a = s[i] + (i > 0 ? 0.5f : 0.0f);
        b = s[i + 1] - (i + 1 < n ? 0.5f : 0.0f);
        if (b < a) a = b = 0.5f * (s[i] + s[i + 1]);
    };
    const SDL_Color c = ToSdl(tint);
    verts_.clear();
    indices_.clear();
    for (int row = 0; row < 3; ++row) {
        if (sy[row + 1] <= sy[row] || dy[row + 1] <= dy[row]) continue;
        float v0, v1;
        inset(sy, row, 3, v0, v1);
        v0 /= float(H), v1 /= float(H);
        for (int col = 0; col < 3; ++col) {
            if (sx[col + 1] <= sx[col] || dx[col + 1] <= dx[col]) continue;
            float u0, u1;
            inset(sx, col, 3, u0, u1);
            u0 /= float(W), u1 /= float(W);
            const int base = int(verts_.size());
            verts_.push_back(Vert({dx[col], dy[row]}, c, src.U(u0), src.V(v0)));
            verts_.push_back(Vert({dx[col + 1], dy[row]}, c, src.U(u1), src.V(v0)));
            verts_.push_back(Vert({dx[col + 1], dy[row + 1]}, c, src.U(u1), src.V(v1)));
            verts_.push_back(Vert({dx[col], dy[row + 1]}, c, src.U(u0), src.V(v1)));
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    if (!indices_.empty()) Queue(tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

void Renderer::DrawImage(const SpriteAsset& sprite, RectF rect, Rgba tint) {
    if (!drawing_) return;
    const Vec2 a = ToOutput({std::min(rect.x, rect.x + rect.w), std::max(rect.y, rect.y + rect.h)});
    const Vec2 b = ToOutput({std::max(rect.x, rect.x + rect.w), std::min(rect.y, rect.y + rect.h)});
    const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
    if (!(dst.w > 0 && dst.h > 0) || !ShowsWorld(rect)) return;
    const Source src = TextureFor(sprite.image);
    SDL_Texture* tex = src.texture;
    if (!tex) return;
    if (!software_) {
        QueuePicture(src, {dst.x, dst.y, dst.w, dst.h}, 0, {}, false, false, tint);
        return;
    }
    if (const PreparedEntry* e = PreparedFor(sprite, tex, a, dst.w, dst.h, {0, 0}, 0, false, false, tint)) {
        CopyPrepared(*e, a);
        return;
    }
    Mod(tex, tint);
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

// uv here is in texture space: u to the right, v downwards, 0..1 over the texture.
void Renderer::TexturedQuad(const Source& src, Vec2 worldMin, Vec2 worldMax, RectF uv, Rgba tint) {
    const Vec2 tl = ToOutput({worldMin.x, worldMax.y}), br = ToOutput({worldMax.x, worldMin.y});
    const SDL_Color c = ToSdl(tint);
    const float u0 = src.U(uv.x), u1 = src.U(uv.x + uv.w), v0 = src.V(uv.y), v1 = src.V(uv.y + uv.h);
    const SDL_Vertex v[4] = {Vert(tl, c, u0, v0), Vert({br.x, tl.y}, c, u1, v0), Vert(br, c, u1, v1), Vert({tl.x, br.y}, c, u0, v1)};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Queue(src.texture, v, 4, kQuad, 6);
}

void Renderer::DrawImageFilled(const SpriteAsset& sprite, RectF rect, Rgba tint, FillMethod method, float amount,
                               bool reverse) {
    if (!drawing_ || !(amount > 0) || !ShowsWorld(rect)) return;  // also rejects NaN
    const Source src = TextureFor(sprite.image);
    SDL_Texture* tex = src.texture;
    if (!tex) return;
    amount = std::min(amount, 1.0f);
    if (software_ && rect.w > 0 && rect.h > 0) {
        // SDL's software renderer samples textured triangles at the nearest texel, so a scaled
        // picture would come out blocky: the filled part is cut from a smoothly prepared copy.
        const Fill fill{int(method) + 1, reverse, int(std::lround(amount * kFillSteps))};
        const Vec2 at = ToOutput({rect.x, rect.y + rect.h});
        if (const PreparedEntry* e = PreparedFor(sprite, tex, at, rect.w * a_, rect.h * a_, {0, 0}, 0, false, false, tint, fill)) {
            CopyPrepared(*e, at);
            return;
        }
    }
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
    switch (method) {
    case FillMethod::Horizontal:
        if (!reverse)
            TexturedQuad(src, {x0, y0}, {x0 + amount * rect.w, y1}, {0, 0, amount, 1}, tint);
        else
            TexturedQuad(src, {x1 - amount * rect.w, y0}, {x1, y1}, {1 - amount, 0, amount, 1}, tint);
        return;
    case FillMethod::Vertical:
        if (!reverse)
            TexturedQuad(src, {x0, y0}, {x1, y0 + amount * rect.h}, {0, 1 - amount, 1, amount}, tint);
        else
            TexturedQuad(src, {x0, y1 - amount * rect.h}, {x1, y1}, {0, 0, 1, amount}, tint);
        return;
    case FillMethod::Radial360: break;
    }
    // A fan from the centre round the rectangle's edge, clockwise from the top.
    const float cx = x0 + 0.5f * rect.w, cy = y0 + 0.5f * rect.h;
    const SDL_Color c = ToSdl(tint);
    auto edge = [&](float turns) {
        const float ang = turns * 6.28318530718f;
        const float dx = (reverse ? -1.0f : 1.0f) * std::sin(ang), dy = std::cos(ang);
        const float m = std::max(std::abs(dx), std::abs(dy));
        const float qx = dx / m, qy = dy / m;  // on the square [-1, 1]^2
        return Vert(ToOutput({cx + 0.5f * qx * rect.w, cy + 0.5f * qy * rect.h}), c, src.U(0.5f + 0.5f * qx),
                    src.V(0.5f - 0.5f * qy));
    };
    verts_.clear();
    indices_.clear();
    verts_.push_back(Vert(ToOutput({cx, cy}), c, src.U(0.5f), src.V(0.5f)));
    verts_.push_back(edge(0.0f));
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < amount) verts_.push_back(edge(corner));
    verts_.push_back(edge(amount));
    for (int i = 1; i + 1 < int(verts_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    Queue(tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

void Renderer::DrawRawImage(const std::shared_ptr<const Image>& image, RectF rect, RectF uv, Rgba tint) {
    if (!drawing_ || uv.w == 0 || uv.h == 0 || !std::isfinite(uv.x + uv.y + uv.w + uv.h) || !ShowsWorld(rect)) return;
    const Source src = TextureFor(image);
    if (!src.texture) return;
    const float u0 = std::min(uv.x, uv.x + uv.w), u1 = std::max(uv.x, uv.x + uv.w);
    const float v0 = std::min(uv.y, uv.y + uv.h), v1 = std::max(uv.y, uv.y + uv.h);
    const double tiles = (std::floor(double(u1)) - std::floor(double(u0)) + 1) *
                         (std::floor(double(v1)) - std::floor(double(v0)) + 1);
    if (tiles > kMaxRawTiles) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "texture window repeats %.0f times; drawn once instead", tiles);
        TexturedQuad(src, {rect.x, rect.y}, {rect.x + rect.w, rect.y + rect.h}, {0, 0, 1, 1}, tint);
        return;
    }
    // One piece per whole repeat of the image; each piece maps its part of the window onto the
    // matching part of the rectangle (a negative window size mirrors).
    for (float cv = std::floor(v0); cv < v1; cv += 1.0f) {
        const float va = std::max(v0, cv), vb = std::min(v1, cv + 1.0f);
        if (vb <= va) continue;
        const float fy0 = (va - uv.y) / uv.h, fy1 = (vb - uv.y) / uv.h;
        for (float cu = std::floor(u0); cu < u1; cu += 1.0f) {
            const float ua = std::max(u0, cu), ub = std::min(u1, cu + 1.0f);
            if (ub <= ua) continue;
            const float fx0 = (ua - uv.x) / uv.w, fx1 = (ub - uv.x) / uv.w;
            // World corners for (ua, va) .. (ub, vb); image rows run top down, v bottom up.
            const Vec2 wa{rect.x + fx0 * rect.w, rect.y + fy0 * rect.h};
            const Vec2 wb{rect.x + fx1 * rect.w, rect.y + fy1 * rect.h};
            const SDL_Color c = ToSdl(tint);
            const float ta = ua - cu, tb = ub - cu;                 // texture u
            const float sa = 1.0f - (va - cv), sb = 1.0f - (vb - cv);  // texture v
            const SDL_Vertex v[4] = {Vert(ToOutput({wa.x, wa.y}), c, src.U(ta), src.V(sa)), Vert(ToOutput({wb.x, wa.y}), c, src.U(tb), src.V(sa)),
                                     Vert(ToOutput({wb.x, wb.y}), c, src.U(tb), src.V(sb)), Vert(ToOutput({wa.x, wb.y}), c, src.U(ta), src.V(sb))};
            static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
            Queue(src.texture, v, 4, kQuad, 6);
        }
    }
}

void Renderer::DrawParticleGlow(Vec2 position, float radiusWorld, Rgba colour) {
    if (!drawing_ || !glow_ || !(radiusWorld > 0)) return;
    const Vec2 p = ToOutput(position);
    const float r = radiusWorld * a_;
    if (direct_) {
        AddGlow(p, r, colour);
        return;
    }
    const SDL_FRect dst{p.x - r, p.y - r, 2 * r, 2 * r};
    if (!software_) {
        QueueQuad(Source{glow_}, {dst.x, dst.y, dst.w, dst.h}, 0, {}, false, false, colour);
        return;
    }
    Mod(glow_, colour);
    SDL_RenderCopyF(renderer_, glow_, nullptr, &dst);
}

void Renderer::SweepGlowMasks(bool all) {
    std::vector<std::pair<std::uint64_t, int>> old;  // last drawn, radius
    for (const auto& [r4, m] : glowMasks_)
        if (all || m.lastUsed < frame_) old.emplace_back(m.lastUsed, r4);
    std::sort(old.begin(), old.end());
    // Down to three quarters, so that the next sweep is some frames away.
    for (const auto& [when, r4] : old) {
        if (!all && glowBytes_ <= kGlowMaskBytes / 4 * 3) break;
        auto it = glowMasks_.find(r4);
        glowBytes_ -= it->second.alpha.size();
        MemoryBudget::Remove(MemoryBudget::Prepared, std::int64_t(it->second.alpha.size()));
        glowMasks_.erase(it);
    }
}

// The soft dot added onto the window's pixels, its centre on a whole pixel; its shape (as the glow
// texture's) is kept per size in quarter pixels.
void Renderer::AddGlow(Vec2 centre, float radius, Rgba colour) {
    const int r4 = int(std::lround(radius * 4));
    if (r4 <= 0 || colour.a == 0 || !surface_) return;
    // A glow off screen makes no shape.
    const int side = 2 * int(std::ceil(float(r4) / 4)), quarter = side / 2;
    const int x = int(std::lround(centre.x)) - side / 2, y = int(std::lround(centre.y)) - side / 2;
    if (!Shows({float(x), float(y), float(side), float(side)})) return;
    auto [it, made] = glowMasks_.try_emplace(r4);
    GlowMask& m = it->second;
    m.lastUsed = frame_;
    if (made) {
        // The shape is the same mirrored about its centre either way (pixel x and size - 1 - x lie
        // as far from it), so only its lower-right quarter is worked out and kept.
        const float R = float(r4) / 4;
        m.size = side;
        m.alpha.resize(std::size_t(quarter) * std::size_t(quarter));
        const float half = 0.5f * float(m.size);
        for (int py = quarter; py < side; ++py)
            for (int px = quarter; px < side; ++px) {
                const float t = std::clamp(1.0f - std::hypot(float(px) + 0.5f - half, float(py) + 0.5f - half) / R, 0.0f, 1.0f);
                m.alpha[std::size_t(py - quarter) * std::size_t(quarter) + std::size_t(px - quarter)] = std::uint8_t(std::lround(255.0f * t * t));
            }
        glowBytes_ += m.alpha.size();
        MemoryBudget::Add(MemoryBudget::Prepared, std::int64_t(m.alpha.size()));
    }
    if (glowRow_.size() < std::size_t(side)) glowRow_.resize(std::size_t(side));
    OntoWindow(x, y, side, side, [&](std::uint32_t* to, int sx, int sy, int n) {
        const std::uint8_t* quarterRow = m.alpha.data() + std::size_t(sy < quarter ? quarter - 1 - sy : sy - quarter) * std::size_t(quarter);
        std::uint8_t* row = glowRow_.data();
        for (int i = 0; i < n; ++i) {
            const int c = sx + i;
            row[i] = quarterRow[c < quarter ? quarter - 1 - c : c - quarter];
        }
        const std::uint8_t* from = row;
        const int done = AddGlowRow(to, from, n, colour);
        to += done, from += done, n -= done;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t k = (std::uint32_t(from[i]) * colour.a + 127) / 255;
            if (k == 0) continue;
            const std::uint32_t d = to[i];
            const std::uint32_t r = std::min(255u, ((d >> 16) & 0xffu) + (colour.r * k + 127) / 255);
            const std::uint32_t g = std::min(255u, ((d >> 8) & 0xffu) + (colour.g * k + 127) / 255);
            const std::uint32_t b = std::min(255u, (d & 0xffu) + (colour.b * k + 127) / 255);
            to[i] = 0xff000000u | r << 16 | g << 8 | b;
        }
    });
}

// ---- shapes ----

void Renderer::DrawRect(RectF rect, Rgba colour, float outlinePx) {
    if (!drawing_) return;
    const Vec2 a = ToOutput({std::min(rect.x, rect.x + rect.w), std::max(rect.y, rect.y + rect.h)});
    const Vec2 b = ToOutput({std::max(rect.x, rect.x + rect.w), std::min(rect.y, rect.y + rect.h)});
    const float w = b.x - a.x, h = b.y - a.y;
    if (!(w > 0 && h > 0)) return;
    const float t = outlinePx * box_.scale;
    if (!software_) {
        // From the atlas' white block, in the batch with the pictures round it.
        const Source white = White();
        auto quad = [&](float x, float y, float qw, float qh) { QueueQuad(white, {x, y, qw, qh}, 0, {}, false, false, colour); };
        if (!(t > 0) || 2 * t >= w || 2 * t >= h) {
            quad(a.x, a.y, w, h);
        } else {
            quad(a.x, a.y, w, t);
            quad(a.x, b.y - t, w, t);
            quad(a.x, a.y + t, t, h - 2 * t);
            quad(b.x - t, a.y + t, t, h - 2 * t);
        }
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    if (!(t > 0) || 2 * t >= w || 2 * t >= h) {
        const SDL_FRect r{a.x, a.y, w, h};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const SDL_FRect sides[4] = {{a.x, a.y, w, t}, {a.x, b.y - t, w, t}, {a.x, a.y + t, t, h - 2 * t},
                                {b.x - t, a.y + t, t, h - 2 * t}};
    SDL_RenderFillRectsF(renderer_, sides, 4);
}

void Renderer::DrawLine(std::span<const Vec2> points, float widthPx, Rgba colour) {
    if (!drawing_ || points.size() < 2 || !(widthPx > 0)) return;
    const float hw = 0.5f * widthPx * box_.scale;
    const SDL_Color c = ToSdl(colour);
    // Output-space points without repeats (a zero-length segment has no direction).
    verts_.clear();
    for (const Vec2& w : points) {
        const Vec2 p = ToOutput(w);
        if (!verts_.empty()) {
            const SDL_FPoint& q = verts_.back().position;
            if (std::abs(p.x - q.x) < 1e-3f && std::abs(p.y - q.y) < 1e-3f) continue;
        }
        verts_.push_back(Vert(p, c, 0, 0));
    }
    const int n = int(verts_.size());
    if (n < 2) return;
    auto dir = [&](int i) {  // unit direction of segment i -> i + 1
        const float dx = verts_[i + 1].position.x - verts_[i].position.x;
        const float dy = verts_[i + 1].position.y - verts_[i].position.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        return Vec2{dx / len, dy / len};
    };
    // Two vertices per point, offset along the mitred normal; sharp turns have their miter
    // capped at four half-widths so they do not spike.
    const int base = n;
    for (int i = 0; i < n; ++i) {
        const Vec2 d0 = dir(std::max(0, i - 1)), d1 = dir(std::min(n - 2, i));
        const Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        Vec2 m{n0.x + n1.x, n0.y + n1.y};
        const float ml = std::sqrt(m.x * m.x + m.y * m.y);
        m = ml > 1e-4f ? Vec2{m.x / ml, m.y / ml} : n0;
        const float len = hw / std::max(m.x * n0.x + m.y * n0.y, 0.25f);
        const SDL_FPoint p = verts_[i].position;
        verts_.push_back(Vert({p.x + m.x * len, p.y + m.y * len}, c, 0, 0));
        verts_.push_back(Vert({p.x - m.x * len, p.y - m.y * len}, c, 0, 0));
    }
    indices_.clear();
    for (int i = 0; i + 1 < n; ++i) {
        const int a = base + 2 * i, b = a + 2;
        indices_.insert(indices_.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
    if (software_) {
        SDL_RenderGeometry(renderer_, nullptr, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
        return;
    }
    const Source white = White();
    for (SDL_Vertex& v : verts_) v.tex_coord = {white.u0, white.v0};
    Queue(white.texture, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

// ---- text ----

namespace {
// Whether the font has a glyph for every letter of a UTF-8 text.
bool Covers(TTF_Font* font, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + std::size_t(n) > text.size()) n = 1;
        Uint32 cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3f);
        i += std::size_t(n);
        if (cp < 0x20) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// The letters of a UTF-8 text with where each begins.
struct Letter {
    Uint32 cp;
    std::size_t at;
};
std::vector<Letter> Letters(std::string_view text) {
    std::vector<Letter> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + std::size_t(n) > text.size()) n = 1;
        Uint32 cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3f);
        out.push_back({cp, i});
        i += std::size_t(n);
    }
    return out;
}

bool IsCjk(Uint32 cp) { return (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF); }
// Marks a Japanese line never starts with (closing punctuation, small kana, the long-vowel mark).
bool NoLineStart(Uint32 cp) {
    static const std::u32string marks = U"、。，．・：；？！ー）」』】〕〉》…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々～,.!?:;)%";
    return marks.find(char32_t(cp)) != std::u32string::npos;
}
bool NoLineEnd(Uint32 cp) { return cp == U'（' || cp == U'「' || cp == U'『' || cp == U'【' || cp == U'〔' || cp == U'〈' || cp == U'《' || cp == U'('; }
bool IsLatinLetter(Uint32 cp) { return cp > ' ' && cp < 0x3000 && !IsCjk(cp); }

// Japanese has no spaces to wrap at, and SDL then breaks wherever a line is full, even before a
// "、": the lines are broken here instead, between two characters a Japanese reader would break
// at, and a run of Latin letters (a file name) kept whole where it fits on a line of its own.
std::string BreakCjkLines(TTF_Font* font, const std::string& text, int wrap) {
    const std::vector<Letter> letters = Letters(text);
    if (wrap <= 0 || std::none_of(letters.begin(), letters.end(), [](const Letter& l) { return IsCjk(l.cp); })) return text;
    auto bytes = [&](std::size_t from, std::size_t to) {
        const std::size_t a = letters[from].at, b = to < letters.size() ? letters[to].at : text.size();
        return text.substr(a, b - a);
    };
    auto width = [&](std::size_t from, std::size_t to) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, bytes(from, to).c_str(), &w, &h) == 0 ? w : 0;
    };
    // SDL breaks a line again where it is full to the last pixel, before the break put here:
    // lines are kept half a letter short of the width.
    const int limit = std::max(1, wrap - TTF_FontHeight(font) / 2);
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i].cp == '\n') {
            out += bytes(start, i + 1);
            start = i + 1;
            continue;
        }
        if (i == start || width(start, i + 1) <= limit) continue;
        std::size_t at = i;  // the first letter of the next line
        while (at > start + 1 && (NoLineStart(letters[at].cp) || NoLineEnd(letters[at - 1].cp))) --at;
        // After a "、" or "。" near the line's end reads better than inside the next phrase.
        bool afterMark = false;
        for (std::size_t j = at; j > start + 1 && j + (at - start) / 3 >= at && !afterMark; --j) {
            const Uint32 mark = letters[j - 1].cp;
            if (mark == U'、' || mark == U'。' || mark == U'！' || mark == U'？') {
                at = j;
                afterMark = true;
            }
        }
        if (!afterMark && IsLatinLetter(letters[at].cp) && IsLatinLetter(letters[at - 1].cp)) {
            std::size_t word = at;
            while (word > start && IsLatinLetter(letters[word - 1].cp)) --word;
            if (word > start) at = word;
        }
        std::string line = bytes(start, at);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        while (at < letters.size() && letters[at].cp == ' ') ++at;
        start = at;
        i = at > 0 ? at - 1 : 0;
    }
    if (start < letters.size()) out += bytes(start, letters.size());
    return out;
}
}  // namespace

TTF_Font* Renderer::FontFor(FontFace face, int px, int outline, bool fallback) {
    const std::uint64_t key = std::uint64_t(face) | std::uint64_t(fallback) << 4 | std::uint64_t(px) << 8 | std::uint64_t(outline) << 40;
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    const int f = (face == FontFace::Bold ? 1 : 0) + (fallback ? 2 : 0);
    const char* path = fallback ? kFallbackFonts[f - 2] : fontPath_[f].c_str();
    TTF_Font* font = TTF_OpenFont(path, px);
    if (!font) {
        if (!fontWarned_[f]) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot open font %s: %s", path, TTF_GetError());
        fontWarned_[f] = true;
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, FontEntry{font, frame_});
    return font;
}

Renderer::TextEntry* Renderer::TextFor(std::string_view text, const TextStyle& style) {
    if (text.empty() || !ttfReady_ || !(style.sizePx > 0)) return nullptr;
    const float s = box_.Empty() ? 1.0f : box_.scale;
    const int px = std::max(1, int(std::lround(style.sizePx * s)));
    const int wrap = style.maxWidthPx > 0 ? std::max(1, int(std::lround(style.maxWidthPx * s))) : 0;
    const int outline = style.outlinePx > 0 ? std::max(1, int(std::lround(style.outlinePx * s))) : 0;
    const bool multiline = wrap > 0 || text.find('\n') != std::string_view::npos;
    const int align = multiline ? int(style.halign) : 0;  // alignment only moves lines within a block
    Rgba colour = style.colour;
    colour.a = 255;  // alpha is applied when drawing, so fading a label does not re-render it
    const Rgba outlineColour = outline > 0 ? style.outlineColour : Rgba{};
    const TextKeyView view{text, int(style.face), px, wrap, outline, align, colour, outlineColour};
    if (auto it = texts_.find(view); it != texts_.end()) {
        it->second.lastUsed = frame_;
        if (it->second.slot.page < 0 || Fresh(it->second.slot)) return &it->second;
        DropText(it);  // its atlas page was emptied: drawn again
    }

    TextKey key{std::string(text), view.face, px, wrap, outline, align, colour, outlineColour};
    TextEntry entry;
    entry.lastUsed = frame_;
    ++stats_.textRenders;
    std::string drawn = key.text;  // the text with the line breaks it is drawn with
    auto render = [&](TTF_Font* font, Rgba c, int wrapLength) -> SDL_Surface* {
        TTF_SetFontWrappedAlign(font, WrappedAlign(style.halign));
        return multiline ? TTF_RenderUTF8_Blended_Wrapped(font, drawn.c_str(), ToSdl(c), wrapLength)
                         : TTF_RenderUTF8_Blended(font, drawn.c_str(), ToSdl(c));
    };
    SDL_Surface* surface = nullptr;
    TTF_Font* font = FontFor(style.face, px, 0, false);
    bool fallback = false;
    if (font && !Covers(font, key.text)) {
        if (TTF_Font* other = FontFor(style.face, px, 0, true)) font = other, fallback = true;
    }
    if (font && wrap > 0) drawn = BreakCjkLines(font, key.text, wrap);
    if (font) surface = render(font, colour, wrap);
    if (surface && outline > 0) {
        // The outline font draws each glyph grown by the outline; the plain text goes on top.
        TTF_Font* of = FontFor(style.face, px, outline, fallback);
        SDL_Surface* back = of ? render(of, outlineColour, wrap > 0 ? wrap + 2 * outline : 0) : nullptr;
        if (back) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_Rect at{outline, outline, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    if (surface) {
        if (software_) {
            // Readable, for the faded copies (FadedText).
            entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
            void* to = nullptr;
            int pitch = 0;
            if (entry.texture && SDL_LockTexture(entry.texture, nullptr, &to, &pitch) == 0) {
                SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, to, pitch);
                if (direct_) entry.spans = Spans(static_cast<const std::uint32_t*>(to), pitch / 4, surface->w, surface->h);
                SDL_UnlockTexture(entry.texture);
            }
        } else if (surface->w <= kAtlasMaxPiece && surface->h <= kAtlasMaxPiece) {
            std::vector<std::uint32_t> argb(std::size_t(surface->w) * std::size_t(surface->h));
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, argb.data(), surface->w * 4);
            if (!PutInAtlas(argb.data(), surface->w, surface->w, surface->h, entry.slot)) entry.slot = {};
            const std::array<float, 4> c = ContentOf(surface->w, surface->h, [&](std::size_t i) { return argb[i] >> 24; });
            entry.content = {c[0], c[1], c[2], c[3]};
        }
        if (!software_ && entry.slot.page < 0) entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.w = surface->w;
        entry.h = surface->h;
        SDL_FreeSurface(surface);
        MemoryBudget::Add(MemoryBudget::Texts, std::int64_t(entry.Bytes()));
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return &texts_.emplace(std::move(key), entry).first->second;
}

// Software renderer: a faded text drawn as a copy with its alpha made part of it (SDL's copies
// with an alpha are several times slower than plain ones); kept while the alpha stays.
SDL_Texture* Renderer::FadedText(TextEntry& e, int alpha) {
    if (e.faded && e.fadedAlpha == alpha) return e.faded;
    void* from = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.texture, nullptr, &from, &pitch) != 0) return nullptr;
    std::vector<std::uint32_t> out(std::size_t(e.w) * std::size_t(e.h));
    const std::uint32_t tint = std::uint32_t(alpha) << 24 | 0xffffffu;
    for (int y = 0; y < e.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from) + std::size_t(y) * std::size_t(pitch));
        for (int x = 0; x < e.w; ++x) out[std::size_t(y) * std::size_t(e.w) + std::size_t(x)] = Modulate(row[x], tint);
    }
    SDL_UnlockTexture(e.texture);
    if (!e.faded) {
        e.faded = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.w, e.h);
        if (!e.faded) return nullptr;
        SDL_SetTextureBlendMode(e.faded, SDL_BLENDMODE_BLEND);
        MemoryBudget::Add(MemoryBudget::Texts, std::int64_t(e.w) * e.h * 4);
    }
    SDL_UpdateTexture(e.faded, nullptr, out.data(), e.w * 4);
    e.fadedAlpha = alpha;
    return e.faded;
}

Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style) {
    const TextEntry* e = TextFor(text, style);
    if (!e) return {};
    const float s = box_.Empty() ? 1.0f : box_.scale;
    return {float(e->w) / s, float(e->h) / s};
}

Vec2 Renderer::DrawText(std::string_view text, const TextStyle& style, Vec2 position) {
    TextEntry* e = TextFor(text, style);
    if (!e) return {};
    const float s = box_.Empty() ? 1.0f : box_.scale;
    const Vec2 size{float(e->w) / s, float(e->h) / s};
    if (!drawing_ || (!e->texture && e->slot.page < 0) || a_ == 0) return size;
    const Vec2 p = ToOutput(position);
    const float w = float(e->w), h = float(e->h);
    float x = p.x, y = p.y;
    if (style.halign == HAlign::Centre) x -= 0.5f * w;
    if (style.halign == HAlign::Right) x -= w;
    if (style.valign == VAlign::Middle) y -= 0.5f * h;
    if (style.valign == VAlign::Bottom) y -= h;
    // Whole output pixels keep glyphs drawn 1:1, i.e. crisp.
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    if (direct_) {
        void* from = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(e->texture, nullptr, &from, &pitch) == 0) {
            Blend(static_cast<const std::uint32_t*>(from), pitch / 4, e->w, e->h, int(dst.x), int(dst.y), style.colour.a, false,
                  e->spans.empty() ? nullptr : e->spans.data());
            SDL_UnlockTexture(e->texture);
            return size;
        }
    }
    if (!software_) {
        Source src = e->slot.page >= 0 ? SourceOf(e->slot) : Source{e->texture};
        src.content = e->content;
        QueuePicture(src, {dst.x, dst.y, dst.w, dst.h}, 0, {}, false, false, Rgba{255, 255, 255, style.colour.a});
        return size;
    }
    SDL_Texture* tex = e->texture;
    if (software_ && style.colour.a != 255) {
        tex = FadedText(*e, style.colour.a);
    } else {
        SDL_SetTextureAlphaMod(tex, style.colour.a);
    }
    if (tex) SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    return size;
}

// ---- read-back ----

bool Renderer::ReadTarget(Image& out, bool wholeWindow, std::string* error) {
    FlushBatch();
    if (!drawing_ && !drewFrame_) {
        SetError(error, "no frame has been drawn yet");
        return false;
    }
    int w = targetW_, h = targetH_;
    if (wholeWindow) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) {
        SetError(error, "nothing to read: the view is empty");
        return false;
    }
    Image img(w, h);
    int rc = 0;
    if (direct_ || intoWindow_) {
        // Whole window: no viewport; the view: the letterbox (in window pixels, as SDL reads).
        const SDL_Rect view{box_.x, box_.y, box_.width, box_.height};
        SDL_RenderSetViewport(renderer_, nullptr);
        rc = SDL_RenderReadPixels(renderer_, wholeWindow ? nullptr : &view, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4);
        SDL_RenderSetViewport(renderer_, &view);
    } else {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, wholeWindow ? nullptr : target_);
        rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4);
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (drawing_) SetCamera(camera_);  // switching targets drops the clip rectangle
    if (rc != 0) {
        SetError(error, std::string("cannot read pixels: ") + SDL_GetError());
        return false;
    }
    out = std::move(img);
    return true;
}

bool Renderer::ReadView(Image& out, std::string* error) { return ReadTarget(out, false, error); }
bool Renderer::ReadWindow(Image& out, std::string* error) { return ReadTarget(out, true, error); }

bool Renderer::SavePng(const std::string& path, std::string* error) {
    Image view;
    if (!ReadView(view, error)) return false;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(view.pixels.data(), view.width, view.height, 32,
                                                          view.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) {
        SetError(error, std::string("cannot wrap the pixels: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* png = src;
    const int W = int(kViewWidth), H = int(kViewHeight);
    if (view.width != W || view.height != H) {
        // Pictures are always view-sized, whatever the window.
        png = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        if (!png || SDL_SoftStretchLinear(src, nullptr, png, nullptr) != 0) {
            SetError(error, std::string("cannot scale the picture: ") + SDL_GetError());
            if (png) SDL_FreeSurface(png);
            SDL_FreeSurface(src);
            return false;
        }
    }
#ifdef __EMSCRIPTEN__
    const bool ok = false;
    SetError(error, "cannot write " + path + ": this build writes no pictures");
#else
    const bool ok = IMG_SavePNG(png, path.c_str()) == 0;
    if (!ok) SetError(error, "cannot write " + path + ": " + IMG_GetError());
#endif
    if (png != src) SDL_FreeSurface(png);
    SDL_FreeSurface(src);
    return ok;
}

}  // namespace gg
