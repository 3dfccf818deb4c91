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
// The message pop-up's template on `canvas` (inactive), with the markers it slides between.
SendingMessage* BuildMessage(gg::Scene& s, gg::GameObject* canvas);

// World x of each view, by view number.
float ViewCentreX(int view);
