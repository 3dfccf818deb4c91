#pragma once
#include "platform/core/Scene.h"

namespace gg {

class Renderer;

// Draws a scene: world sprites, lines and glows by sorting order (then farther first), then every
// canvas by its sorting order, its elements in hierarchy order (later siblings on top).
void DrawScene(Scene& scene, Renderer& renderer);

}  // namespace gg
