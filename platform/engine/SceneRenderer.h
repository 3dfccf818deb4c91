#pragma once
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/util/Image.h"

namespace gg {

class Renderer;
class Text;

// A label as drawn: its text in the current language, and the style it is drawn in (smaller than
// its own where a translation would not fit its box; boxPx is that box in view pixels).
struct LabelShown {
    std::string text;
    TextStyle style;
    Vec2 boxPx;
    bool fits;  // false: too long for its box even drawn smaller (every word on a line, the lines within it)
};
LabelShown ShownLabel(Renderer& r, const Text& t, float pxPerUnit);
// Whether a label `measured` (view pixels) in `style` stays within its box.
bool LabelFits(Vec2 measured, const TextStyle& style, Vec2 boxPx, bool wrapped);

// Looks up every label a frame would draw now, as drawing does: with Lang noting, a run without a
// window notes the texts its language lacks too.
void LookUpShownLabels(Scene& scene);

// Draws a scene: world sprites, lines and glows by sorting order (then farther first), then every
// canvas by its sorting order, its elements in hierarchy order (later siblings on top).
void DrawScene(Scene& scene, Renderer& renderer);

// A world picture shown at more than its own resolution (a zoomed camera) can be drawn sharper
// from a redrawn version: `sharper` gives `sprite` drawn with `factor` times its pixels in each
// direction and placed like it (the whole of it, or a part that covers `shown`, the part of the
// picture on screen), or null when it has none (yet); the plain picture is drawn then. It is
// asked every frame such a picture is drawn, and `frameDrawn` after every frame, so that the
// source can keep what is on show and drop the rest. None is set by default.
struct SpriteDetailSource {
    Sprite (*sharper)(const SpriteAsset& sprite, int factor, const PictureRect& shown) = nullptr;
    void (*frameDrawn)() = nullptr;
};
void SetSpriteDetailSource(SpriteDetailSource source);

// The world pictures of the last frame drawn that were on screen, and how many screen pixels
// each of their pixels covered (above 1: enlarged, so blurred), for tests and tools.
struct WorldPictureShown {
    std::string name;
    float magnification = 1;
};
const std::vector<WorldPictureShown>& LastFrameWorldPictures();

// The pictures a frame of the scene would draw now, as its camera stands (world pictures in
// its view, then every canvas's), each once, in drawing order: what a first frame needs made.
std::vector<Sprite> PicturesInView(Scene& scene);

}  // namespace gg
