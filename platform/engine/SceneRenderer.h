#pragma once
#include "platform/core/Scene.h"

namespace gg {

class Renderer;

// Draws a scene: world sprites, lines and glows by sorting order (then farther first), then every
// canvas by its sorting order, its elements in hierarchy order (later siblings on top).
void DrawScene(Scene& scene, Renderer& renderer);

// Work between the frame's updates and its picture: canvases take the camera's place.
void LateFrame(Scene& scene);

}  // namespace gg
