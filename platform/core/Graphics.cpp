/*
 * Ages and sheds glow particles, keeps canvases on the camera, and resolves screen points to
 * interface graphics. Canvases enter a shared static list when they awaken and leave it on
 * destruction; the raycast sorts the enabled ones and asks each canvas's graphics last drawn
 * first. Screen conversions need Camera::main and give an empty answer without it. Reaches goes
 * through the scene's raycasters, so it meets interface elements once InstallInterfaceRaycaster
 * has run.
 */
#include "platform/core/Graphics.h"

#include <algorithm>

namespace gg {

void ParticleGlow::Update() {
    float dt = Time::deltaTime;
    for (auto& p : particles) p.age += dt;
    std::erase_if(particles, [&](const Particle& p) { return p.age >= lifetime; });
    if (!playing || rate <= 0) return;
    // The fraction of a particle is carried between frames: at 30 a second and a 0.05 s frame, 1.5
    // is due, one is shed and 0.5 waits.
    carry_ += rate * dt;
    Vec2 at = gameObject().position().xy();
    while (carry_ >= 1) {
        carry_ -= 1;
        particles.push_back({at, 0});
    }
}

void Canvas::Awake() {
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    if (!worldSpace) Follow();
}
void Canvas::OnDestroy() { std::erase(all, this); }

void Canvas::Follow() {
    Camera* cam = Camera::main;
    if (!cam) return;
    Vec3 c = cam->gameObject().position();
    float u = cam->unitsPerPixel();
    gameObject().SetPosition(Vec3{c.x, c.y, 0});
    gameObject().SetLocalScale({u, u, 1});
    scaleFactor = 1;  // the host letterboxes into the logical view, so a view pixel is a canvas unit
    borderScale = cam->orthographicSize / Camera::kHomeSize;
}

Rect Graphic::WorldRect() const {
    Vec3 p = gameObject().position();
    Vec3 s = gameObject().lossyScale();
    // A mirrored object has a negative scale; the absolute value keeps the width and height
    // positive so that contains still works.
    float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
    if (!Camera::main) return false;
    return WorldRect().contains(Camera::main->ScreenToWorld(screen));
}

Sprite Button::StateSprite(const Sprite& normal) const {
    // Disabled is asked before pressed, and a missing swap sprite falls through to the normal one.
    if (!interactable && disabledSprite) return disabledSprite;
    if (pressed_ && interactable && pressedSprite) return pressedSprite;
    return normal;
}

Graphic* Button::target() const {
    if (auto* g = dynamic_cast<Graphic*>(targetGraphic.get())) return g;
    return GetComponent<Graphic>();
}

void Button::OnPointerClick(PointerEvent&) { Click(); }

void Button::Click() {
    if (!isActiveAndEnabled()) return;
    if (!interactable) {
        // Called through a copy, as a listener may change the list while it is being walked.
        auto refused = onRefused;
        for (auto& fn : refused) fn();
        return;
    }
    auto listeners = onClick;  // a listener may rebind the button
    for (auto& fn : listeners) fn();
}

namespace {
void collect(GameObject* o, std::vector<Graphic*>& out) {
    if (!o->activeInHierarchy()) return;
    // Parents go in before their children, so walking the list backwards meets the topmost graphic
    // first.
    for (auto& b : o->behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (int i = 0; i < o->childCount(); ++i)
        if (!o->child(i)->GetComponent<Canvas>()) collect(o->child(i), out);  // asked in its own canvas's turn
}
}  // namespace

Vec2 ScreenPointOf(const GameObject& o) {
    if (!Camera::main) return {};
    for (auto& b : o.behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get())) {
            Rect r = g->WorldRect();
            return Camera::main->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
        }
    return Camera::main->WorldToScreen(o.position().xy());
}

bool Reaches(Scene& scene, const GameObject& o) {
    Vec2 at = ScreenPointOf(o);
    if (at.x < 0 || at.y < 0 || at.x >= View::width || at.y >= View::height) return false;  // off screen
    Scene::Hit hit = scene.RaycastScreen(at);
    // A hit on a descendant counts too, such as the label inside a button.
    for (GameObject* p = hit.object; p; p = p->parent())
        if (p == &o) return true;
    return false;
}

GameObject* RaycastInterface(Scene&, Vec2 screen) {
    std::vector<Canvas*> canvases;
    for (auto* c : Canvas::all)
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    if (!Camera::main) return nullptr;
    Vec2 world = Camera::main->ScreenToWorld(screen);
    std::vector<Graphic*> graphics;
    for (auto* c : canvases) {
        graphics.clear();
        collect(c->object(), graphics);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->raycastTarget && (*it)->WorldRect().contains(world)) return (*it)->object();
    }
    return nullptr;
}

void InstallInterfaceRaycaster(Scene& scene) {
    // The interface flag puts this ahead of world raycasters whatever their priority. The scene is
    // held by reference and must outlive the callback.
    scene.AddRaycaster(0, true, [&scene](Vec2 screen) { return RaycastInterface(scene, screen); });
}

}  // namespace gg
