#pragma once
#include "platform/core/Scene.h"

// The camera with its controller, the five views with their backgrounds and navigation markers,
// "SoundSources" with its pools, the interface canvas "Canvas" with the message template, the
// view group shown at rest, the cancel button and the inventory panel, and the fade-in.
void BuildPresentation(gg::Scene& scene);
// The home music's clip, looked up once the rest of the scene is built: a start with nothing
// kept makes the music on a worker meanwhile.
void GiveTheMusic(gg::Scene& scene);
class SendingMessage;
// Canvas orders of what is drawn over the panels: messages, then settings (95) and the fade (100)
// are the only layers above them; world numbers are drawn under the interface root (10).
inline constexpr int kMessageOrder = 97;
inline constexpr int kWorldNumbersOrder = 9;
// The canvas of numbers that belong to the world (damage, coins picked up), made on first use.
gg::GameObject* WorldNumbersCanvas(gg::Scene& s);
// The message pop-up's template on `canvas` (inactive), with the markers it slides between.
SendingMessage* BuildMessage(gg::Scene& s, gg::GameObject* canvas);

// World x of each view, by view number.
float ViewCentreX(int view);
