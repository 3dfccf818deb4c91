#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Events.h"
#include "platform/util/Image.h"

namespace gg {

// ---- world drawing

// Responsible for drawing an object's sprite in the world, tinted, flipped and sorted.
class SpriteRenderer : public BehaviourOf<SpriteRenderer> {
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    // Sliced sprites are drawn at this size (world units); zero means the sprite's own size.
    Vec2 size{};
};

// Responsible for drawing a line through points in the world, its width and colour blended along it.
class LineRenderer : public BehaviourOf<LineRenderer> {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    int sortingOrder = 0;
    int positionCount() const { return int(points.size()); }
    void SetPosition(int i, Vec3 p) { if (i >= 0 && i < int(points.size())) points[size_t(i)] = p; }
    void SetPositionCount(int n) { points.resize(size_t(std::max(0, n))); }
};

// A small soft glow that sheds fading particles: shot trails, sparkles.
class ParticleGlow : public BehaviourOf<ParticleGlow> {
public:
    Color startColor = Color::White();
    float startSize = 0.3f;        // world units
    float lifetime = 0.4f;         // seconds a particle lives
    float rate = 30;               // particles a second while playing
    bool playing = true;
    int sortingOrder = 5;
    struct Particle { Vec2 pos; float age; };
    std::vector<Particle> particles;

    void Update() override;
    void Clear() { particles.clear(); }
    void OnDisable() override { particles.clear(); }

private:
    float carry_ = 0;
};

// ---- interface

// The root of the interface: it follows the camera, and one canvas unit is one view pixel.
// A world-space canvas instead stays where its transform puts it (labels over objects), and its
// elements are drawn at its own scale; canvases are drawn over the world either way. A canvas
// inside another one is drawn (and asked for taps) in its own sorting turn, not its parent's: a
// world-space canvas under the interface root lifts its object above every other panel.
class Canvas : public BehaviourOf<Canvas> {
public:
    int sortingOrder = 0;
    float scaleFactor = 1;  // screen pixels per canvas unit
    // How a sliced picture's borders scale in world units: the view's zoom, so that a zoomed
    // camera leaves interface rims as thick on screen as at home.
    float borderScale = 1;
    bool worldSpace = false;
    static inline std::vector<Canvas*> all;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override {
        if (!worldSpace) Follow();  // after the camera has moved this frame
    }
    void Follow();  // place on the camera
};

// An interface element with a size (canvas units) around its pivot.
class Graphic : public Behaviour {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();
    bool raycastTarget = true;
    // The element's rectangle in world units (its object's scale applied, rotation ignored).
    Rect WorldRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
};

// Responsible for an interface picture: plain, nine-sliced or filled part way (a bar or a dial).
class UIImage : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1
    int fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<UIImage>(*this); }
    unsigned passes() const override { return detail::PassesIfExactly(*this); }
};

// A picture drawn through a moving window onto its texture (uv in 0..1, wrapping).
class RawImage : public Graphic {
public:
    Sprite texture;
    Rect uvRect{0, 0, 1, 1};
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<RawImage>(*this); }
    unsigned passes() const override { return detail::PassesIfExactly(*this); }
};

// Shapes beside colours: pictures and labels that carry a cue (SpriteAsset::cue, Text::cue)
// show it while this is on, for players who cannot tell the colours apart.
struct Cues {
    static inline bool shown = false;
};

// Responsible for an interface label: its text, size, alignment, wrapping and outline.
class Text : public Graphic {
public:
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    std::string text;
    int fontSize = 28;
    bool bold = false;
    Align alignment = Align::MiddleCenter;
    bool wrap = true;
    Color outlineColor = Color::Clear();  // alpha 0: no outline
    Sprite cue;  // drawn just before the text while cues are shown, faded with it
    Text() { raycastTarget = false; }
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<Text>(*this); }
    unsigned passes() const override { return detail::PassesIfExactly(*this); }
};

// A button: a click while interactable calls its listeners; its target graphic shows the
// pressed and disabled states.
class Button : public BehaviourOf<Button>, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
               public IPointerExitHandler {
public:
    bool interactable = true;
    Ref<Behaviour> targetGraphic;  // a Graphic; the button's own when unset
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
    Sprite pressedSprite, disabledSprite;  // optional sprite swaps
    std::vector<std::function<void()>> onClick;
    // Told of a tap while the button cannot be pressed, so that it can say why.
    std::vector<std::function<void()>> onRefused;

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }
    bool pressed() const { return pressed_; }
    // What the target shows now: the state colour multiplies its own colour.
    Color StateColor() const { return !interactable ? disabledColor : pressed_ ? pressedColor : normalColor; }
    Sprite StateSprite(const Sprite& normal) const;
    Graphic* target() const;

    void OnPointerDown(PointerEvent&) override { if (interactable) pressed_ = true; }
    void OnPointerUp(PointerEvent&) override { pressed_ = false; }
    void OnPointerExit(PointerEvent&) override { pressed_ = false; }
    void OnPointerClick(PointerEvent&) override;
    void OnDisable() override { pressed_ = false; }
    // A click as a player's tap would make it (used by the autoplayer and tests through events).
    void Click();

private:
    bool pressed_ = false;
};

// Finds the topmost interface element under a screen point: later canvases and later siblings
// are drawn on top, so they are asked first.
GameObject* RaycastInterface(Scene& scene, Vec2 screen);
// Where an object is on screen (view pixels, lower-left origin): the centre of an interface
// element's rectangle, or a world object's position.
Vec2 ScreenPointOf(const GameObject& o);
// Whether a tap at that point would reach `o`: the point is on screen and `o` (or one of its
// ancestors) is the topmost thing there.
bool Reaches(Scene& scene, const GameObject& o);
void InstallInterfaceRaycaster(Scene& scene);

}  // namespace gg
