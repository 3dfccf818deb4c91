#include "platform/engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Graphics.h"
#include "platform/render/Renderer.h"

namespace gg {

namespace {

Rgba toRgba(Color c) {
    auto ch = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
RectF toRectF(Rect r) { return {r.x, r.y, r.w, r.h}; }

struct WorldItem {
    int order;
    float z;
    int seq;
    Behaviour* b;
};

void collectWorld(GameObject* o, std::vector<WorldItem>& out, int& seq, bool underCanvas) {
    if (!o->activeInHierarchy()) return;
    bool canvasHere = underCanvas || o->GetComponent<Canvas>();
    if (!canvasHere) {
        for (auto& b : o->behaviours()) {
            if (!b->isActiveAndEnabled()) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(b.get())) out.push_back({sr->sortingOrder, o->position().z, seq++, sr});
            else if (auto* lr = dynamic_cast<LineRenderer*>(b.get())) out.push_back({lr->sortingOrder, o->position().z, seq++, lr});
            else if (auto* pg = dynamic_cast<ParticleGlow*>(b.get())) out.push_back({pg->sortingOrder, o->position().z, seq++, pg});
        }
    }
    if (canvasHere) return;  // canvases are drawn on their own
    for (int i = 0; i < o->childCount(); ++i) collectWorld(o->child(i), out, seq, false);
}

SpriteDetailSource detailSource = nullptr;
// Redraws shown this frame and the one before: they live as long as they are shown.
std::vector<Sprite> detailShown, detailShownBefore;

// The picture to draw for `sprite` at this scale: a sharper redraw when it is shown at more than
// 1.5 times its own resolution and the game can redraw it.
const SpriteAsset& sharpest(Renderer& r, const SpriteAsset& sprite, Vec3 scale, Sprite& keep) {
    if (!detailSource || !(sprite.pixelsPerUnit > 0)) return sprite;
    const float shown = CameraPixelsPerUnit(r.CurrentCamera()) * std::max(std::abs(scale.x), std::abs(scale.y)) / sprite.pixelsPerUnit;
    if (shown <= 1.5f) return sprite;
    keep = detailSource(sprite, std::clamp(int(std::ceil(shown)), 2, 4));
    if (!keep || !keep->image) return sprite;
    if (std::find(detailShown.begin(), detailShown.end(), keep) == detailShown.end()) detailShown.push_back(keep);
    return *keep;
}

void drawSprite(Renderer& r, SpriteRenderer& sr) {
    if (!sr.sprite || !sr.sprite->image) return;
    GameObject& o = sr.gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    Sprite keep;
    const SpriteAsset& look = sharpest(r, *sr.sprite, s, keep);
    Rgba tint = toRgba(sr.color);
    bool sliced = sr.size.x > 0 && sr.size.y > 0 && (sr.sprite->sliceLeft || sr.sprite->sliceRight || sr.sprite->sliceTop || sr.sprite->sliceBottom);
    if (sliced) r.DrawSliced(*sr.sprite, {p.x, p.y}, {sr.size.x * s.x, sr.size.y * s.y}, tint);
    else r.DrawSprite(look, {p.x, p.y}, o.rotation(), {s.x, s.y}, tint, sr.flipX, sr.flipY);
}

void drawLine(Renderer& r, LineRenderer& lr) {
    if (lr.points.size() < 2) return;
    std::vector<gg::Vec2> pts;
    pts.reserve(lr.points.size());
    for (auto& p : lr.points) {
        gg::Vec2 w = lr.useWorldSpace ? p.xy() : lr.gameObject().TransformPoint(p.xy());
        pts.push_back({w.x, w.y});
    }
    float ppu = CameraPixelsPerUnit(r.CurrentCamera());
    r.DrawLine(pts, std::max(1.0f, lr.startWidth * ppu), toRgba(lr.startColor));
}

void drawGlow(Renderer& r, ParticleGlow& pg) {
    for (auto& p : pg.particles) {
        float life = pg.lifetime > 0 ? 1 - p.age / pg.lifetime : 0;
        if (life <= 0) continue;
        r.DrawParticleGlow({p.pos.x, p.pos.y}, pg.startSize * 0.5f * (0.4f + 0.6f * life), toRgba(pg.startColor.withAlpha(pg.startColor.a * life)));
    }
}

TextStyle styleFor(const Text& t, float pxPerCanvasUnit) {
    TextStyle st;
    st.face = t.bold ? FontFace::Bold : FontFace::Regular;
    st.sizePx = std::max(1.0f, float(t.fontSize) * pxPerCanvasUnit);
    st.colour = toRgba(t.color);
    int a = int(t.alignment);
    st.halign = (a % 3 == 0) ? HAlign::Left : (a % 3 == 1) ? HAlign::Centre : HAlign::Right;
    st.valign = (a / 3 == 0) ? VAlign::Top : (a / 3 == 1) ? VAlign::Middle : VAlign::Bottom;
    if (t.wrap) st.maxWidthPx = t.size.x * pxPerCanvasUnit;
    if (t.outlineColor.a > 0) {
        st.outlinePx = std::max(1.0f, st.sizePx / 14.0f);
        st.outlineColour = toRgba(t.outlineColor);
    }
    return st;
}

// What lies on a button that cannot be pressed (its label, its icons) is drawn greyed and faded,
// so the whole button reads as disabled, not only its frame.
constexpr Color kDisabledContent{0.62f, 0.62f, 0.62f, 0.55f};

void drawGraphic(Renderer& r, Graphic& g, bool disabledContent) {
    Rect rect = g.WorldRect();
    float ppu = CameraPixelsPerUnit(r.CurrentCamera());
    if (auto* t = dynamic_cast<Text*>(&g)) {
        if (t->text.empty()) return;
        float pxPerUnit = std::abs(g.gameObject().lossyScale().y) * ppu;
        TextStyle st = styleFor(*t, pxPerUnit);
        if (disabledContent) st.colour = toRgba(mul(t->color, kDisabledContent));  // its alpha fades the outline too
        int a = int(t->alignment);
        float x = (a % 3 == 0) ? rect.x : (a % 3 == 1) ? rect.x + rect.w / 2 : rect.x + rect.w;
        float y = (a / 3 == 0) ? rect.y + rect.h : (a / 3 == 1) ? rect.y + rect.h / 2 : rect.y;
        r.DrawText(t->text, st, {x, y});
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
    if (auto* b = g.GetComponent<Button>(); b && b->target() == &g) {
        sprite = b->StateSprite(sprite);
        color = mul(color, b->StateColor());
    }
    if (color.a <= 0) return;
    Rgba tint = toRgba(color);
    if (!sprite || !sprite->image) {
        r.DrawRect(toRectF(rect), tint);
        return;
    }
    if (img->preserveAspect && img->type != UIImage::Type::Sliced) {
        float aspect = float(sprite->image->width) / float(std::max(1, sprite->image->height));
        float w = rect.w, h = rect.h;
        if (w / std::max(h, 1e-6f) > aspect) w = h * aspect;
        else h = w / aspect;
        rect = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    }
    switch (img->type) {
        case UIImage::Type::Sliced:
            r.DrawSliced(*sprite, {rect.x + sprite->pivotX * rect.w, rect.y + sprite->pivotY * rect.h}, {rect.w, rect.h}, tint);
            break;
        case UIImage::Type::Filled: {
            FillMethod m = img->fillMethod == UIImage::FillMethod::Horizontal ? FillMethod::Horizontal
                           : img->fillMethod == UIImage::FillMethod::Vertical ? FillMethod::Vertical
                                                                               : FillMethod::Radial360;
            bool reverse = (m == FillMethod::Radial360) ? !img->fillClockwise : img->fillOrigin == 1;
            r.DrawImageFilled(*sprite, toRectF(rect), tint, m, std::clamp(img->fillAmount, 0.0f, 1.0f), reverse);
            break;
        }
        case UIImage::Type::Simple:
            r.DrawImage(*sprite, toRectF(rect), tint);
            break;
    }
}

void drawCanvasTree(Renderer& r, GameObject* o, bool disabledContent) {
    if (!o->activeInHierarchy()) return;
    for (auto& b : o->behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->isActiveAndEnabled()) drawGraphic(r, *g, disabledContent);
    if (auto* button = o->GetComponent<Button>(); button && !button->interactable) disabledContent = true;
    for (int i = 0; i < o->childCount(); ++i) drawCanvasTree(r, o->child(i), disabledContent);
}

}  // namespace

void SetSpriteDetailSource(SpriteDetailSource source) { detailSource = source; }

void DrawScene(Scene& scene, Renderer& r) {
    gg::Camera* cam = gg::Camera::main;
    if (!cam) return;
    Vec3 cp = cam->gameObject().position();
    RenderCamera rc;
    rc.orthoSize = cam->orthographicSize;
    rc.x = cp.x;
    rc.y = cp.y;
    rc.viewport = {cam->rect.x, cam->rect.y, cam->rect.w, cam->rect.h};
    r.SetCamera(rc);
    detailShownBefore.swap(detailShown);
    detailShown.clear();

    std::vector<WorldItem> items;
    int seq = 0;
    for (GameObject* root : scene.roots()) collectWorld(root, items, seq, false);
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    for (auto& it : items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(it.b)) drawSprite(r, *sr);
        else if (auto* lr = dynamic_cast<LineRenderer*>(it.b)) drawLine(r, *lr);
        else if (auto* pg = dynamic_cast<ParticleGlow*>(it.b)) drawGlow(r, *pg);
    }

    std::vector<Canvas*> canvases;
    for (auto* c : Canvas::all)
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto* c : canvases) drawCanvasTree(r, c->object(), false);
}

}  // namespace gg
