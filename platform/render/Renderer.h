#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/util/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace gg {

class Window;

enum class FontFace { Regular, Bold };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// How a text is drawn: face, size, colour, alignment, wrapping and outline.
struct TextStyle {
    FontFace face = FontFace::Regular;
    float sizePx = 24.0f;             // view pixels
    Rgba colour{255, 255, 255, 255};  // alpha fades the whole label, outline included
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    float maxWidthPx = 0.0f;          // > 0: wrap words at this width
    float outlinePx = 0.0f;           // > 0: outline of this thickness
    Rgba outlineColour{0, 0, 0, 255};
};

// Which of SDL's renderers draws. Where the only GL is a software rasteriser (no GPU, or a
// virtual X server), SDL's own software renderer starts far sooner and with a fraction of the
// memory, so Auto picks it there and GL everywhere else.
enum class RenderBackend { Auto, Accelerated, Software };

// Auto's choice for this window, made without opening GL: GG_RENDERER (accelerated or software)
// wins, then SDL_RENDER_DRIVER and LIBGL_ALWAYS_SOFTWARE, then whether the machine has a GPU the
// window's display can render with.
RenderBackend ChooseRenderBackend(const Window& window);

// Counters of the renderer's work and caches.
struct RenderStats {
    std::uint64_t textRenders = 0;     // texts rasterised (cache misses)
    std::uint64_t textureUploads = 0;  // images turned into textures
    std::size_t cachedTexts = 0;
    std::size_t cachedTextures = 0;
    std::uint64_t spritesPrepared = 0;  // software renderer: sprites drawn at a new size or turn
    std::size_t cachedPrepared = 0;
    // Of the cached, those drawn lately: textures in the last kTextureKeepFrames frames, prepared
    // copies in the last frame. Over the memory budget, the others are dropped.
    std::size_t texturesInUse = 0;
    std::size_t preparedInUse = 0;
    // GL: atlas pages (each kAtlasSize square) and the batches of the last frame drawn.
    std::size_t atlasPages = 0;
    std::uint64_t atlasResets = 0;  // pages emptied to make room
    int batchesLastFrame = 0;
};

// Immediate-mode drawing on an SDL_Renderer, in call order.
//
// Positions and shape sizes are in world units under the current camera (SetCamera); text sizes,
// stroke widths and outlines are in view pixels, so they stay the same on screen whatever the
// camera. Each frame is drawn into a texture the size of the letterboxed view at the window's
// resolution (crisp on large screens), which is then copied into the window with black bars;
// that texture outlives the frame, so a screenshot can be taken at any time. A software GL, which
// keeps its back buffer after a swap, is spared that copy: it draws into the window's back buffer.
//
// Images are treated as immutable once drawn: a texture is made once per image and released
// when the image is freed. Texts are rasterised once and reused while they keep being drawn.
// With GL, small pictures and texts share atlas pages and the draws are handed to GL in batches,
// one per run of draws from the same texture: a software GL pays mostly per draw, not per pixel.
// The renderer must be destroyed before its window.
class Renderer {
public:
    static std::unique_ptr<Renderer> Create(Window& window, std::string* error = nullptr,
                                            RenderBackend backend = RenderBackend::Auto);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the view to black and resets the camera. False when there is nothing to draw
    // into (e.g. a minimised window); draws are then ignored until the next frame.
    bool BeginFrame();
    void EndFrame();  // letterbox into the window and present

    void SetCamera(const RenderCamera& camera);  // clips drawing to the camera's viewport
    const RenderCamera& CurrentCamera() const { return camera_; }

    // A sprite at its pivot; rotation in degrees counter-clockwise. Negative scale mirrors like
    // a flip, and both mirror about the pivot.
    void DrawSprite(const SpriteAsset& sprite, Vec2 position, float rotationDeg = 0.0f, Vec2 scale = {1, 1},
                    Rgba tint = {255, 255, 255, 255}, bool flipX = false, bool flipY = false);
    // Nine-slice: borders keep their size, the centre and edges stretch to the target world
    // size; borders shrink proportionally if the target is smaller than both together.
    // borderScale scales the nine-slice borders' world size (an interface canvas passes its zoom).
    void DrawSliced(const SpriteAsset& sprite, Vec2 position, Vec2 worldSize, Rgba tint = {255, 255, 255, 255}, float borderScale = 1);
    // The whole picture stretched over a world rectangle (x, y = bottom-left corner).
    void DrawImage(const SpriteAsset& sprite, RectF worldRect, Rgba tint = {255, 255, 255, 255});
    // A partly filled picture. Horizontal fills from the left, vertical from the bottom, radial
    // clockwise from the top; reverse flips the direction.
    void DrawImageFilled(const SpriteAsset& sprite, RectF worldRect, Rgba tint, FillMethod method, float amount,
                         bool reverse = false);
    // An image through a texture window (uv from bottom-left, in image sizes); the image repeats
    // outside 0..1, so moving the window scrolls it.
    void DrawRawImage(const std::shared_ptr<const Image>& image, RectF worldRect, RectF uv,
                      Rgba tint = {255, 255, 255, 255});
    // Filled when outlinePx <= 0, else an outline of that thickness inside the rectangle.
    void DrawRect(RectF worldRect, Rgba colour, float outlinePx = 0.0f);
    void DrawLine(std::span<const Vec2> points, float widthPx, Rgba colour);
    // Returns the label's size in view pixels.
    Vec2 DrawText(std::string_view text, const TextStyle& style, Vec2 position);
    Vec2 MeasureText(std::string_view text, const TextStyle& style);
    // A soft round dot, added onto what is below (glows, sparks).
    void DrawParticleGlow(Vec2 position, float radiusWorld, Rgba colour);

    // The last drawn view at the window's resolution.
    bool ReadView(Image& out, std::string* error = nullptr);
    // The whole window as last presented, bars included (reliable on the software renderer).
    bool ReadWindow(Image& out, std::string* error = nullptr);
    // The last drawn view as a 1280x720 PNG.
    bool SavePng(const std::string& path, std::string* error = nullptr);

    const RenderStats& Stats();
    Letterbox ViewLetterbox() const { return box_; }  // in output pixels
    bool Software() const { return software_; }
    SDL_Renderer* Native() const { return renderer_; }

    // Texts not drawn for this many frames are released.
    static constexpr std::uint64_t kTextKeepFrames = 120;
    // Software renderer: prepared copies not drawn for this many frames are released, and all not
    // drawn in the last frame once they hold more than this.
    static constexpr std::uint64_t kPreparedKeepFrames = 30;
    static constexpr std::size_t kPreparedBudgetBytes = std::size_t(32) << 20;
    static constexpr std::size_t kGlowMaskBytes = std::size_t(8) << 20;
    // While the caches hold more than the memory budget allows, textures not drawn for this
    // many frames are released (their pictures can give their pixels again).
    static constexpr std::uint64_t kTextureKeepFrames = 60;
    // Textures at least this large are released as soon as their picture is, not at the next sweep.
    static constexpr std::size_t kBigTextureBytes = std::size_t(1) << 20;
    // GL: the atlas pages' side, and the largest picture (or text) put in one; larger ones keep
    // a texture of their own. Up to kAtlasFreePages pages are made whatever the memory budget
    // says (a battle's pictures need about that many), and more up to kAtlasMaxPages while it has room.
    static constexpr int kAtlasSize = 1024;
    static constexpr int kAtlasMaxPiece = 256;
    static constexpr int kAtlasFreePages = 2;
    static constexpr int kAtlasMaxPages = 8;

private:
    // GL: where a picture lies in an atlas page (x, y: its top-left; one repeated edge texel
    // round it, so filtering samples as at a texture's clamped edge). Stale once its page is
    // emptied (the page's generation moved on).
    struct Slot {
        int page = -1;
        std::uint32_t generation = 0;
        int x = 0, y = 0, w = 0, h = 0;
    };
    // The part of a picture (in 0..1 of it, from its top-left) outside which it is clear.
    struct Content {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
        bool Whole() const { return x0 <= 0 && y0 <= 0 && x1 >= 1 && y1 >= 1; }
    };
    // A picture's texture and where in it the picture's 0..1 lies.
    struct Source {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, du = 1, dv = 1;
        Content content;  // DrawSprite and DrawImage draw only this part
        float U(float u) const { return u0 + u * du; }
        float V(float v) const { return v0 + v * dv; }
    };
    struct Shelf {
        int y, h, x;
    };
    struct AtlasPage {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        std::uint32_t generation = 0;
        std::uint64_t lastUsed = 0;
    };
    struct TextKey {
        std::string text;
        int face, px, wrap, outline, align;
        Rgba colour, outlineColour;  // alpha of colour is not part of the key
    };
    struct TextKeyView {
        std::string_view text;
        int face, px, wrap, outline, align;
        Rgba colour, outlineColour;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(const TextKeyView& k) const;
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEq {
        using is_transparent = void;
        bool operator()(const TextKeyView& a, const TextKeyView& b) const;
        bool operator()(const TextKey& a, const TextKey& b) const;
        bool operator()(const TextKey& a, const TextKeyView& b) const;
        bool operator()(const TextKeyView& a, const TextKey& b) const;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text, failed render)
        SDL_Texture* faded = nullptr;    // software renderer: the text at fadedAlpha
        Slot slot;                       // GL: in an atlas page instead of a texture
        Content content;                 // GL, in the atlas
        std::vector<std::uint32_t> spans;  // software, drawing into the window's pixels: as a prepared copy's
        int fadedAlpha = -1;
        int w = 0, h = 0;                // output pixels
        std::uint64_t lastUsed = 0;
        std::size_t Bytes() const {
            return (texture ? 1u : 0u) * std::size_t(w) * std::size_t(h) * 4 + (faded ? std::size_t(w) * std::size_t(h) * 4 : 0) + spans.size() * 4;
        }
    };
    struct TextureEntry {
        std::weak_ptr<const Image> owner;
        SDL_Texture* texture = nullptr;
        Slot slot;  // GL: in an atlas page instead of a texture
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        Content content;  // GL
    };
    // Software renderer: a picture already scaled, turned and mirrored as drawn, so that drawing
    // it again is a plain copy. Sizes in quarter pixels, the turn in half degrees.
    struct PreparedKey {
        const Image* image;
        int w4, h4, cx4, cy4, turn2, flips;
        std::uint32_t tint;
        int fill, fillSteps;
        int l4, r4, t4, b4;  // nine-slice borders shown, quarter pixels
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // the part made of a copy larger than the view (w 0: all)
        bool operator==(const PreparedKey&) const = default;
    };
    struct PreparedHash {
        std::size_t operator()(const PreparedKey& k) const;
    };
    struct PreparedEntry {
        std::weak_ptr<const Image> owner;
        SDL_Texture* texture = nullptr;  // null and no pixels: nothing to draw
        std::vector<std::uint32_t> pixels;  // drawing into the window's pixels: ARGB, instead of a texture
        std::vector<std::uint32_t> spans;   // with pixels: each row's first and past-last shown pixel (Spans)
        int x = 0, y = 0, w = 0, h = 0;  // placed relative to the pivot, output pixels
        bool opaque = false;
        std::uint64_t lastUsed = 0;
    };
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };

    Renderer() = default;
    Source TextureFor(const std::shared_ptr<const Image>& image);
    bool Upload(const Image& image, TextureEntry& entry);
    // GL atlas: a place for a w x h picture (a page emptied if need be), its pixels (ARGB) put there.
    bool Place(int w, int h, Slot& slot);
    bool PutInAtlas(const std::uint32_t* argb, int pitch, int w, int h, Slot& slot);
    bool Fresh(const Slot& slot);
    Source SourceOf(const Slot& slot);
    int AddAtlasPage();  // the page's index, -1 when GL has no room
    void EmptyPage(int page);
    void SweepAtlas();
    // GL batching: triangles (uv in the texture) queued while their texture stays the same.
    void Queue(SDL_Texture* texture, const SDL_Vertex* v, int nv, const int* index, int ni);
    // A quad as SDL draws a copy: turned clockwise by turnDeg about `centre` (from its top-left).
    void QueueQuad(const Source& src, RectF dst, float turnDeg, Vec2 centre, bool fx, bool fy, Rgba c);
    // The same for a picture, cut to its content: a software GL spends its time per pixel drawn,
    // clear ones included.
    void QueuePicture(const Source& src, RectF dst, float turnDeg, Vec2 centre, bool fx, bool fy, Rgba c);
    void FlushBatch();
    void TieAsInTexture(int base, int nv);
    Source White();
    struct Fill {
        int method;  // 0: the whole picture, else FillMethod + 1
        bool reverse;
        int steps;   // amount in kFillSteps
    };
    static constexpr int kFillSteps = 4096;
    static bool Filled(Fill fill, float x, float y);
    void CopyPrepared(const PreparedEntry& e, Vec2 pivot);
    static std::size_t Held(const PreparedEntry& e);
    void Blend(const std::uint32_t* px, int pitch, int w, int h, int x, int y, std::uint32_t alpha, bool opaque,
               const std::uint32_t* spans = nullptr);
    void AddGlow(Vec2 centre, float radius, Rgba colour);
    template <class Row>
    void OntoWindow(int x, int y, int w, int h, Row row);
    struct GlowMask {
        int size = 0;                     // the shape's side (even)
        std::vector<std::uint8_t> alpha;  // its lower-right quarter, size / 2 a side: the rest mirrors it
        std::uint64_t lastUsed = 0;
    };
    // direct_: the glow's shape by radius in quarter pixels. A zoom draws glows at hundreds of
    // sizes, the largest of tens of kilobytes each: over kGlowMaskBytes, the ones drawn longest
    // ago go (never one drawn in this frame).
    std::unordered_map<int, GlowMask> glowMasks_;
    std::size_t glowBytes_ = 0;
    std::vector<std::uint8_t> glowRow_;  // a row of a shape, mirrored out of its quarter
    void SweepGlowMasks(bool all);
    // `at`: where the pivot (or top-left) is drawn, in output pixels.
    const PreparedEntry* PreparedFor(const SpriteAsset& sprite, SDL_Texture* source, Vec2 at, float w, float h, Vec2 centre,
                                     float turnDeg, bool fx, bool fy, Rgba tint, Fill fill = {0, false, 0},
                                     const float* borders = nullptr);
    struct Sampling;  // PreparedFor's two ways of resampling, by whether the copy is turned or cut
    static bool SampleUnturned(const Sampling& s, std::vector<std::uint32_t>& out);
    static bool SampleTurned(const Sampling& s, std::vector<std::uint32_t>& out);
    SDL_Texture* FadedText(TextEntry& e, int alpha);
    void SweepPrepared();
    void SweepTextures(bool all);
    void DropTexture(std::unordered_map<const Image*, TextureEntry>::iterator it);
    void DropText(std::unordered_map<TextKey, TextEntry, TextHash, TextEq>::iterator it);
    void ChangePrepared(std::int64_t bytes);
    TextEntry* TextFor(std::string_view text, const TextStyle& style);
    TTF_Font* FontFor(FontFace face, int px, int outline, bool fallback);
    Vec2 ToOutput(Vec2 world) const { return {a_ * world.x + bx_, by_ - a_ * world.y}; }
    bool Shows(RectF outputRect) const;
    bool ShowsWorld(RectF worldRect) const;
    void TexturedQuad(const Source& src, Vec2 worldMin, Vec2 worldMax, RectF uv, Rgba tint);
    void Sweep();
    bool EnsureTarget();
    bool ReadTarget(Image& out, bool wholeWindow, std::string* error);

    Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* glow_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    bool software_ = false;
    bool direct_ = false;               // software: drawing straight into the window's pixels
    bool intoWindow_ = false;           // software GL: drawing into the window's back buffer, no view texture
    SDL_Surface* surface_ = nullptr;  // the window's pixels this frame (direct_)
    bool ttfReady_ = false;
    bool drawing_ = false;
    bool drewFrame_ = false;
    Letterbox box_;
    RenderCamera camera_;
    float a_ = 0, bx_ = 0, by_ = 0;  // world -> output pixels
    RectF visible_;  // output pixels the camera shows
    std::uint64_t frame_ = 0;
    std::unordered_map<const Image*, TextureEntry> textures_;
    std::unordered_map<PreparedKey, PreparedEntry, PreparedHash> prepared_;
    std::size_t preparedBytes_ = 0;
    std::vector<const Image*> bigTextures_;  // keys of textures of at least kBigTextureBytes
    std::unordered_map<TextKey, TextEntry, TextHash, TextEq> texts_;
    std::unordered_map<std::uint64_t, FontEntry> fonts_;
    std::string fontPath_[2];
    bool fontWarned_[4] = {false, false, false, false};  // main faces, then the fallback ones
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<AtlasPage> pages_;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIndices_;
    int batches_ = 0;
    RenderStats stats_;
};

}  // namespace gg
