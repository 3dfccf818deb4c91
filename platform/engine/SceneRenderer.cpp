/*
 * Draws one frame of a scene: the world's sprites, lines and glows first, then the canvases over
 * them. DrawScene sets the camera before anything else, because the helpers read it back from the
 * renderer to turn world units into pixels. The world's items are collected from the object tree
 * and sorted, while canvases are walked as trees in their own order. PicturesInView and
 * LookUpShownLabels make similar walks without drawing. Sprites note how far they were enlarged
 * while they are drawn, and those notes become readable when the frame ends.
 */
#include "platform/engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Graphics.h"
#include "platform/engine/Lang.h"
#include "platform/render/Renderer.h"

namespace gg {

namespace {

// Clamped before scaling, since a channel above 1 would wrap round in eight bits. 0.5 becomes
// 127.5 and rounds to 128.
Rgba toRgba(Color c) {
    auto ch = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
// Alphas multiply too, so a tint can fade a colour as well as darken it.
Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
RectF toRectF(Rect r) { return {r.x, r.y, r.w, r.h}; }

enum class WorldKind { Sprite, Line, Glow };

// One thing to draw, with its sort keys. `seq` counts the finds and settles ties; `kind` keeps
// which type test succeeded, so that drawing can cast without testing again. The pointer is
// borrowed for the length of one walk.
struct WorldItem {
    int order;
    float z;
    int seq;
    Behaviour* b;
    WorldKind kind;
};

// Walks depth first, a parent before its children, so `seq` follows the tree. An inactive object
// hides everything below it.
void collectWorld(GameObject* o, std::vector<WorldItem>& out, int& seq, bool underCanvas) {
    if (!o->activeInHierarchy()) return;
    bool canvasHere = underCanvas || o->GetComponent<Canvas>();
    // Most objects draw nothing: their kept look-ups say so without testing each behaviour's type.
    if (!canvasHere && (o->GetComponent<SpriteRenderer>() || o->GetComponent<LineRenderer>() || o->GetComponent<ParticleGlow>())) {
        // An object may carry several of these, each an item of its own, so all its behaviours are
        // gone through.
        for (auto& b : o->behaviours()) {
            if (!b->isActiveAndEnabled()) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(b.get())) out.push_back({sr->sortingOrder, o->position().z, seq++, sr, WorldKind::Sprite});
            else if (auto* lr = dynamic_cast<LineRenderer*>(b.get())) out.push_back({lr->sortingOrder, o->position().z, seq++, lr, WorldKind::Line});
            else if (auto* pg = dynamic_cast<ParticleGlow*>(b.get())) out.push_back({pg->sortingOrder, o->position().z, seq++, pg, WorldKind::Glow});
        }
    }
    // The whole branch ends here: a sprite placed below a canvas is not collected.
    if (canvasHere) return;  // canvases are drawn on their own
    for (int i = 0; i < o->childCount(); ++i) collectWorld(o->child(i), out, seq, false);
}

SpriteDetailSource detailSource;
// Two lists, so that the finished frame's notes can be read while the next ones gather.
std::vector<WorldPictureShown> shownLastFrame, shownThisFrame;

// Enlarging beyond this blurs visibly; up to this a redraw is asked for.
constexpr float kSharpUpTo = 1.25f;
// The largest enlargement a sharper picture is asked for.
constexpr int kMostDetail = 5;

// The part of a picture drawn at `at` with `scale` that lies inside the camera's view, in the
// picture's pixels; empty when none does. Turned or mirrored pictures count as shown whole.
PictureRect partOnScreen(const RenderCamera& cam, const SpriteAsset& sprite, Vec3 at, Vec3 scale, bool turnedOrMirrored) {
    // Sizes are taken without sign; a mirrored picture is handled by the circle below.
    const float w = sprite.worldWidth() * std::abs(scale.x), h = sprite.worldHeight() * std::abs(scale.y);
    const float halfH = cam.orthoSize, halfW = cam.orthoSize * CameraAspect(cam);
    float x0 = at.x - sprite.pivotX * w, y0 = at.y - sprite.pivotY * h, x1 = x0 + w, y1 = y0 + h;
    // With its pivot in the middle, a 4 by 3 picture reaches hypot(2, 1.5) = 2.5 units from it at
    // any angle. The box around that circle is tested, so a picture just outside the view may
    // still count as shown.
    if (turnedOrMirrored) {
        // Whatever the turn, the picture stays within its circumscribed circle about the pivot.
        const float rad = std::hypot(std::max(sprite.pivotX, 1 - sprite.pivotX) * w, std::max(sprite.pivotY, 1 - sprite.pivotY) * h);
        if (at.x + rad < cam.x - halfW || at.x - rad > cam.x + halfW || at.y + rad < cam.y - halfH || at.y - rad > cam.y + halfH) return {};
        return {0, 0, float(sprite.image->width), float(sprite.image->height)};
    }
    const float vx0 = std::max(x0, cam.x - halfW), vx1 = std::min(x1, cam.x + halfW);
    const float vy0 = std::max(y0, cam.y - halfH), vy1 = std::min(y1, cam.y + halfH);
    // A picture scaled to nothing ends here too, so the divisions by w and h never meet a zero.
    if (!(vx1 > vx0 && vy1 > vy0)) return {};
    const float kx = float(sprite.image->width) / w, ky = float(sprite.image->height) / h;
    // World y grows upwards, while the part is measured down from the picture's top edge. If the
    // view holds only the lower half of a picture 100 pixels high, the part starts at 50 and is 50
    // high.
    return {(vx0 - x0) * kx, (y1 - vy1) * ky, (vx1 - vx0) * kx, (vy1 - vy0) * ky};
}

void drawSprite(Renderer& r, SpriteRenderer& sr) {
    // Written as "not above zero" so that a NaN is refused as well; the value divides further
    // down.
    if (!sr.sprite || !sr.sprite->image || !(sr.sprite->pixelsPerUnit > 0)) return;
    GameObject& o = sr.gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    Rgba tint = toRgba(sr.color);
    // A size alone is not enough: without a border on some side the picture is drawn plainly, by
    // its scale.
    bool sliced = sr.size.x > 0 && sr.size.y > 0 && (sr.sprite->sliceLeft || sr.sprite->sliceRight || sr.sprite->sliceTop || sr.sprite->sliceBottom);
    // Sliced sprites leave here, so they ask for no sharper picture, are not noted as shown and
    // carry no cue.
    if (sliced) {
        r.DrawSliced(*sr.sprite, {p.x, p.y}, {sr.size.x * s.x, sr.size.y * s.y}, tint);
        return;
    }
    const RenderCamera& cam = r.CurrentCamera();
    const bool turned = o.rotation() != 0 || sr.flipX || sr.flipY || s.x < 0 || s.y < 0;
    const PictureRect part = partOnScreen(cam, *sr.sprite, p, s, turned);
    // The axis enlarged more decides how much detail is needed.
    const float ppuShown = CameraPixelsPerUnit(cam) * std::max(std::abs(s.x), std::abs(s.y));
    const SpriteAsset* look = sr.sprite.get();
    // Holds the sharper picture until it has been drawn, since `look` is only a bare pointer.
    Sprite keep;
    if (part.w > 0 && part.h > 0) {
        // Screen pixels for each pixel of the picture: 100 per unit, shown at 250 per unit, is
        // 2.5.
        const float shown = ppuShown / sr.sprite->pixelsPerUnit;
        if (detailSource.sharper && shown > kSharpUpTo) {
            // Whole steps only: 2.5 asks for 3, while 2.03 asks for 2, as the 0.05 forgives a
            // slight excess. The source may have nothing to give; the sprite's own picture is
            // drawn then.
            keep = detailSource.sharper(*sr.sprite, std::clamp(int(std::ceil(shown - 0.05f)), 2, kMostDetail), part);
            if (keep && keep->image && keep->pixelsPerUnit > 0) look = keep.get();
        }
        // Notes the enlargement left with the picture really drawn: 250 per unit on a picture of
        // 300 gives 0.83. The name stays that of the sprite's own picture, whichever was used.
        shownThisFrame.push_back({sr.sprite->name, ppuShown / look->pixelsPerUnit});
    }
    r.DrawSprite(*look, {p.x, p.y}, o.rotation(), {s.x, s.y}, tint, sr.flipX, sr.flipY);
    if (Cues::shown && sr.sprite->cue && part.w > 0) {
        // Upright on the picture's centre, whatever way the picture turns.
        const float w = sr.sprite->worldWidth() * std::abs(s.x), h = sr.sprite->worldHeight() * std::abs(s.y);
        const float side = 0.62f * std::min(w, h);
        const float cx = p.x + (0.5f - sr.sprite->pivotX) * w, cy = p.y + (0.5f - sr.sprite->pivotY) * h;
        r.DrawImage(*sr.sprite->cue, {cx - side / 2, cy - side / 2, side, side}, Rgba{255, 255, 255, tint.a});
    }
}

void drawLine(Renderer& r, LineRenderer& lr) {
    if (lr.points.size() < 2) return;
    std::vector<gg::Vec2> pts;
    pts.reserve(lr.points.size());
    for (auto& p : lr.points) {
        // Local points follow the object's transform; world points are taken as they are.
        gg::Vec2 w = lr.useWorldSpace ? p.xy() : lr.gameObject().TransformPoint(p.xy());
        pts.push_back({w.x, w.y});
    }
    float ppu = CameraPixelsPerUnit(r.CurrentCamera());
    // At least one pixel wide, so that a thin line does not vanish when the camera is far out. The
    // start's width and colour hold for the whole line.
    r.DrawLine(pts, std::max(1.0f, lr.startWidth * ppu), toRgba(lr.startColor));
}

void drawGlow(Renderer& r, ParticleGlow& pg) {
    for (auto& p : pg.particles) {
        // Runs from 1 at birth to 0 at the end of the lifetime; without a lifetime nothing is
        // drawn.
        float life = pg.lifetime > 0 ? 1 - p.age / pg.lifetime : 0;
        if (life <= 0) continue;
        // The glow shrinks to 40% of its size while it fades out: halfway through its life it has
        // 70% of the size and half the alpha.
        r.DrawParticleGlow({p.pos.x, p.pos.y}, pg.startSize * 0.5f * (0.4f + 0.6f * life), toRgba(pg.startColor.withAlpha(pg.startColor.a * life)));
    }
}

TextStyle styleFor(const Text& t, float pxPerCanvasUnit) {
    TextStyle st;
    st.face = t.bold ? FontFace::Bold : FontFace::Regular;
    st.sizePx = std::max(1.0f, float(t.fontSize) * pxPerCanvasUnit);
    st.colour = toRgba(t.color);
    // The alignment counts row by row from the upper left, three to a row: 5 is column 2 and row
    // 1, so right and middle.
    int a = int(t.alignment);
    st.halign = (a % 3 == 0) ? HAlign::Left : (a % 3 == 1) ? HAlign::Centre : HAlign::Right;
    st.valign = (a / 3 == 0) ? VAlign::Top : (a / 3 == 1) ? VAlign::Middle : VAlign::Bottom;
    if (t.wrap) st.maxWidthPx = t.size.x * pxPerCanvasUnit;
    if (t.outlineColor.a > 0) {
        // A fourteenth of the letter size, but never under a pixel: 28 pixel letters get an
        // outline of 2.
        st.outlinePx = std::max(1.0f, st.sizePx / 14.0f);
        st.outlineColour = toRgba(t.outlineColor);
    }
    return st;
}

}  // namespace

// Translates the label, then finds the size it is drawn at. `fits` starts true and is only tested
// for a language other than English.
LabelShown ShownLabel(Renderer& r, const Text& t, float pxPerUnit) {
    LabelShown out{Lang::Tr(t.text), styleFor(t, pxPerUnit), {t.size.x * pxPerUnit, t.size.y * pxPerUnit}, true};
    // English is laid out for its boxes; a longer translation is drawn smaller until it fits.
    if (Lang::Code() == "en" || out.text.empty()) return out;
    // Each smaller size is taken from this one, so the steps do not compound.
    const float full = out.style.sizePx;
    // Wrapping breaks a word longer than the line inside it: the longest word must fit on a line.
    // Japanese and Chinese lines may break between any two of their characters (U+3000 on, lead
    // bytes E3 to E9): each is a word of its own.
    std::string_view longest;
    if (t.wrap) {
        const std::string_view text(out.text);
        std::size_t from = 0;
        for (std::size_t i = 0; i <= text.size();) {
            // The end of the text reads as a blank, so the last word is closed like the others.
            const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
            const bool cjk = c >= 0xE3 && c <= 0xE9;
            if (c == ' ' || c == '\n' || cjk) {
                // The longest is chosen by bytes, not by its drawn width. It is a view into
                // `out.text`, which must stay unchanged while fits() uses it.
                if (i - from > longest.size()) longest = text.substr(from, i - from);
                // These characters take three bytes in UTF-8; stepping over all three keeps the
                // next word from starting inside one.
                i += cjk ? 3 : 1;
                from = i;
            } else {
                ++i;
            }
        }
    }
    // Reads the style afresh at each call, so every shrunken size is measured again.
    auto fits = [&] {
        // Measured without a line width, or the word would be wrapped and seem narrower than it
        // is.
        TextStyle oneLine = out.style;
        oneLine.maxWidthPx = 0;
        // A little room: the wrapping measures a line slightly wider than a label alone.
        const bool wordFits = longest.empty() || r.MeasureText(longest, oneLine).x <= out.boxPx.x * 0.9f;
        const Vec2 measured = r.MeasureText(out.text, out.style);
        // A translation of several lines keeps within its box's height (English may stand half a
        // line taller, as laid out): the label below it stays clear.
        const bool singleLine = measured.y <= out.style.sizePx * 1.6f;
        return wordFits && LabelFits(measured, out.style, out.boxPx, t.wrap) &&
               (singleLine || measured.y <= out.boxPx.y + 2.0f + 2.0f * out.style.outlinePx);
    };
    // Tries the full size, then 0.90, 0.84 and so on of it. The eighth round sets 0.48, which the
    // line after the loop tests. If that fails too, the label keeps that size and `fits` is false.
    for (int step = 0; step < 8 && !(out.fits = fits()); ++step) {
        out.style.sizePx = full * (0.9f - 0.06f * float(step));
        if (out.style.outlinePx > 0) out.style.outlinePx = std::max(1.0f, out.style.sizePx / 14.0f);
    }
    if (!out.fits) out.fits = fits();
    return out;
}

// Two pixels of tolerance, and the outline on both sides. An unwrapped label is judged by its
// width alone. A wrapped one of size 16 with a 1 pixel outline may measure up to 104 by 32 in a
// box of 100 by 20.
bool LabelFits(Vec2 measured, const TextStyle& style, Vec2 boxPx, bool wrapped) {
    const float slack = 2.0f + 2.0f * style.outlinePx;
    if (!wrapped) return measured.x <= boxPx.x + slack;
    // A wrapped label may stand one line taller than its box (boxes are sized to the font, not
    // to its line height), never a whole line more.
    return measured.x <= boxPx.x + slack && measured.y <= std::max(boxPx.y, 0.0f) + style.sizePx * 0.5f + slack;
}

namespace {

// What lies on a button that cannot be pressed (its label, its icons) is drawn greyed and faded,
// so the whole button reads as disabled, not only its frame.
constexpr Color kDisabledContent{0.62f, 0.62f, 0.62f, 0.55f};

// Goes by the graphic's real type: text, raw image or image; another kind draws nothing. Each
// branch takes the greying for itself.
void drawGraphic(Renderer& r, Graphic& g, bool disabledContent) {
    Rect rect = g.WorldRect();
    float ppu = CameraPixelsPerUnit(r.CurrentCamera());
    if (auto* t = dynamic_cast<Text*>(&g)) {
        if (t->text.empty()) return;
        // The letters follow the object's vertical scale as well as the camera.
        float pxPerUnit = std::abs(g.gameObject().lossyScale().y) * ppu;
        LabelShown shown = ShownLabel(r, *t, pxPerUnit);
        TextStyle& st = shown.style;
        // Changed after the fitting, since a colour has no bearing on the size.
        if (disabledContent) st.colour = toRgba(mul(t->color, kDisabledContent));  // its alpha fades the outline too
        int a = int(t->alignment);
        // The point the text hangs on: the edge or middle of the box that its alignment names.
        // World y grows upwards, so the top is rect.y + rect.h.
        float x = (a % 3 == 0) ? rect.x : (a % 3 == 1) ? rect.x + rect.w / 2 : rect.x + rect.w;
        float y = (a / 3 == 0) ? rect.y + rect.h : (a / 3 == 1) ? rect.y + rect.h / 2 : rect.y;
        const Vec2 px = r.DrawText(shown.text, st, {x, y});
        if (Cues::shown && t->cue && ppu > 0) {
            // Works out where the drawn text lies from its size, as the cue stands just left of
            // the letters, not of the box. A centred text 4 units wide at x = 10 starts at 8.
            const float w = px.x / ppu, h = px.y / ppu, side = h * 0.85f;
            const float left = (a % 3 == 0) ? x : (a % 3 == 1) ? x - w / 2 : x - w;
            const float mid = (a / 3 == 0) ? y - h / 2 : (a / 3 == 1) ? y : y + h / 2;
            r.DrawImage(*t->cue, {left - side - side * 0.1f, mid - side / 2, side, side}, Rgba{255, 255, 255, st.colour.a});
        }
        return;
    }
    Color color = disabledContent ? mul(g.color, kDisabledContent) : g.color;
    if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        if (raw->texture && raw->texture->image)
            r.DrawRawImage(raw->texture->image, toRectF(rect), {raw->uvRect.x, raw->uvRect.y, raw->uvRect.w, raw->uvRect.h}, toRgba(color));
        return;
    }
    auto* img = dynamic_cast<UIImage*>(&g);
    if (!img) return;
    Sprite sprite = img->sprite;
    // Only the graphic a button names as its target takes on the button's state; other images on
    // the same object keep their own look.
    if (auto* b = g.GetComponent<Button>(); b && b->target() == &g) {
        sprite = b->StateSprite(sprite);
        color = mul(color, b->StateColor());
    }
    // Tested after the button's state colour, which may have made the image transparent.
    if (color.a <= 0) return;
    Rgba tint = toRgba(color);
    // An image without a picture is a plain area of its colour.
    if (!sprite || !sprite->image) {
        r.DrawRect(toRectF(rect), tint);
        return;
    }
    if (img->preserveAspect && img->type != UIImage::Type::Sliced) {
        float aspect = float(sprite->image->width) / float(std::max(1, sprite->image->height));
        float w = rect.w, h = rect.h;
        // The side with room to spare is cut and the rest shared equally: a square picture in a
        // 200 by 100 box becomes 100 by 100, moved in by 50.
        if (w / std::max(h, 1e-6f) > aspect) w = h * aspect;
        else h = w / aspect;
        rect = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    }
    switch (img->type) {
        case UIImage::Type::Sliced: {
            const Canvas* canvas = g.gameObject().GetComponentInParent<Canvas>();
            // The border scale belongs to screen canvases; in the world, or outside a canvas,
            // borders keep their own size.
            const float borders = canvas && !canvas->worldSpace ? canvas->borderScale : 1.0f;
            // DrawSliced places by the pivot, not by a corner, so the pivot's point in the box is
            // worked out first.
            r.DrawSliced(*sprite, {rect.x + sprite->pivotX * rect.w, rect.y + sprite->pivotY * rect.h}, {rect.w, rect.h}, tint, borders);
            break;
        }
        case UIImage::Type::Filled: {
            FillMethod m = img->fillMethod == UIImage::FillMethod::Horizontal ? FillMethod::Horizontal
                           : img->fillMethod == UIImage::FillMethod::Vertical ? FillMethod::Vertical
                                                                               : FillMethod::Radial360;
            // Reversed means anticlockwise for a radial fill, and starting from the other end for
            // a straight one.
            bool reverse = (m == FillMethod::Radial360) ? !img->fillClockwise : img->fillOrigin == 1;
            r.DrawImageFilled(*sprite, toRectF(rect), tint, m, std::clamp(img->fillAmount, 0.0f, 1.0f), reverse);
            break;
        }
        case UIImage::Type::Simple:
            r.DrawImage(*sprite, toRectF(rect), tint);
            break;
    }
    if (Cues::shown && sprite->cue && img->type != UIImage::Type::Sliced) {
        // In the upper right corner: rank letters keep to the lower left.
        const float side = 0.42f * std::min(rect.w, rect.h);
        // Keeps 4% clear of the edges. On a 100 by 100 picture the cue is 42 wide and starts at
        // 54. The box is the fitted one if the aspect was preserved.
        r.DrawImage(*sprite->cue, {rect.x + rect.w * 0.96f - side, rect.y + rect.h * 0.96f - side, side, side}, Rgba{255, 255, 255, tint.a});
    }
}

// An object's own graphics come before its children, so children lie over their parent and later
// siblings over earlier ones.
void drawCanvasTree(Renderer& r, GameObject* o, bool disabledContent) {
    if (!o->activeInHierarchy()) return;
    for (auto& b : o->behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->isActiveAndEnabled()) drawGraphic(r, *g, disabledContent);
    // Set only after the button's own graphics are drawn: its target shows the disabled state
    // through the button's colour and would otherwise be dimmed twice. The flag is passed by
    // value, so siblings are untouched.
    if (auto* button = o->GetComponent<Button>(); button && !button->interactable) disabledContent = true;
    for (int i = 0; i < o->childCount(); ++i)
        if (GameObject* c = o->child(i); !c->GetComponent<Canvas>()) drawCanvasTree(r, c, disabledContent);  // a canvas inside draws in its own turn
}

}  // namespace

// Takes the place of the source set before. Either of its functions may be left unset, as each is
// tested before it is called.
void SetSpriteDetailSource(SpriteDetailSource source) { detailSource = source; }

// Each picture appears once, at its first place in drawing order: the world's, then the canvases'.
// Without a main camera the list is empty.
std::vector<Sprite> PicturesInView(Scene& scene) {
    std::vector<Sprite> out;
    gg::Camera* cam = gg::Camera::main;
    if (!cam) return out;
    const Vec3 cp = cam->gameObject().position();
    RenderCamera rc;
    rc.orthoSize = cam->orthographicSize;
    rc.x = cp.x;
    rc.y = cp.y;
    rc.viewport = {cam->rect.x, cam->rect.y, cam->rect.w, cam->rect.h};
    auto add = [&out](const Sprite& s) {
        if (s && s->image && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    std::vector<WorldItem> items;
    int seq = 0;
    for (GameObject* root : scene.roots()) collectWorld(root, items, seq, false);
    // The same order as in DrawScene; change both together, or the list no longer follows the
    // drawing.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    for (const WorldItem& it : items) {
        // Lines and glows are collected with the rest but have no picture, so they drop out here.
        auto* sr = dynamic_cast<SpriteRenderer*>(it.b);
        if (!sr || !sr->sprite || !sr->sprite->image || !(sr->sprite->pixelsPerUnit > 0)) continue;
        const GameObject& o = sr->gameObject();
        const Vec3 s = o.lossyScale();
        // A sliced picture is stretched to its size: counted as shown (there are few).
        const bool sliced = sr->size.x > 0 && sr->size.y > 0;
        // Every sprite is treated as turned here, which uses the wider circle test: only whether
        // it is shown matters, not which part.
        const PictureRect part = partOnScreen(rc, *sr->sprite, o.position(), s, true);
        if (sliced || (part.w > 0 && part.h > 0)) add(sr->sprite);
    }
    std::vector<Canvas*> canvases;
    for (auto* c : Canvas::all)
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Follows drawCanvasTree's path. Canvas images are not tested against the screen's edges;
    // being active and not fully transparent is enough.
    std::function<void(GameObject*)> visit = [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        for (auto& b : o->behaviours())
            if (auto* img = dynamic_cast<UIImage*>(b.get()); img && img->isActiveAndEnabled() && img->color.a > 0) {
                const Button* button = img->GetComponent<Button>();
                // A button's target counts with the picture of its present state, the one
                // drawGraphic would draw.
                add(button && button->target() == img ? button->StateSprite(img->sprite) : img->sprite);
            }
        for (int i = 0; i < o->childCount(); ++i)
            if (!o->child(i)->GetComponent<Canvas>()) visit(o->child(i));
    };
    for (auto* c : canvases) visit(c->object());
    return out;
}

const std::vector<WorldPictureShown>& LastFrameWorldPictures() { return shownLastFrame; }

// The translations are thrown away: the walk is for what Tr does on the way, noting the texts it
// lacks while noting is on. It goes by the canvases, so the scene itself is not used.
void LookUpShownLabels(Scene&) {
    std::function<void(GameObject*)> visit = [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        for (auto& b : o->behaviours())
            if (auto* t = dynamic_cast<Text*>(b.get()); t && t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0) Lang::Tr(t->text);
        for (int i = 0; i < o->childCount(); ++i)
            if (!o->child(i)->GetComponent<Canvas>()) visit(o->child(i));
    };
    for (auto* c : Canvas::all)
        if (c->isActiveAndEnabled()) visit(c->object());
}

void DrawScene(Scene& scene, Renderer& r) {
    gg::Camera* cam = gg::Camera::main;
    // Without a camera the frame is left out entirely: the last notes stay and frameDrawn is not
    // called.
    if (!cam) return;
    Vec3 cp = cam->gameObject().position();
    RenderCamera rc;
    rc.orthoSize = cam->orthographicSize;
    rc.x = cp.x;
    rc.y = cp.y;
    rc.viewport = {cam->rect.x, cam->rect.y, cam->rect.w, cam->rect.h};
    r.SetCamera(rc);

    std::vector<WorldItem> items;
    int seq = 0;
    for (GameObject* root : scene.roots()) collectWorld(root, items, seq, false);
    // Lower orders are drawn first and so lie underneath. `seq` differs for every item, so no tie
    // is left and the picture does not flicker between frames.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    for (auto& it : items) {
        switch (it.kind) {
            case WorldKind::Sprite: drawSprite(r, *static_cast<SpriteRenderer*>(it.b)); break;
            case WorldKind::Line: drawLine(r, *static_cast<LineRenderer*>(it.b)); break;
            case WorldKind::Glow: drawGlow(r, *static_cast<ParticleGlow*>(it.b)); break;
        }
    }

    std::vector<Canvas*> canvases;
    for (auto* c : Canvas::all)
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Canvases of equal order keep their places in Canvas::all.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto* c : canvases) drawCanvasTree(r, c->object(), false);
    // The finished notes become last frame's; the older list is emptied and keeps its memory for
    // the next frame.
    shownLastFrame.swap(shownThisFrame);
    shownThisFrame.clear();
    // Called after the swap, so that it can already read this frame's notes through
    // LastFrameWorldPictures.
    if (detailSource.frameDrawn) detailSource.frameDrawn();
}

}  // namespace gg
