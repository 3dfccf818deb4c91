/*
 * Declares the builders of both scenes and the call registering them.
 */
#pragma once
#include <string>

#include "platform/core/Scene.h"
#include "platform/engine/SceneList.h"
#include "records/GamePaths.h"

void BuildTitleScene(gg::Scene& scene);
void BuildGameScene(gg::Scene& scene);
void RegisterScenes();
