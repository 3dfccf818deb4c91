#pragma once
#include "platform/core/Scene.h"
#include "platform/util/Image.h"

namespace gg {

class Renderer;

// Draws a scene: world sprites, lines and glows by sorting order (then farther first), then every
// canvas by its sorting order, its elements in hierarchy order (later siblings on top).
void DrawScene(Scene& scene, Renderer& renderer);

// A picture shown at more than its own resolution (a zoomed camera) can be drawn sharper from a
// redrawn version: the source gives `sprite` drawn with `factor` times its pixels in each
// direction, the same world size and pivot, or null when it cannot redraw it. It is asked every
// frame such a picture is drawn; the drawing keeps each redraw for the frame after the one it was
// last shown in, so a source that holds them weakly keeps them only while they are shown. None is
// set by default.
using SpriteDetailSource = Sprite (*)(const SpriteAsset& sprite, int factor);
void SetSpriteDetailSource(SpriteDetailSource source);

}  // namespace gg
