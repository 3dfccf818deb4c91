#include "scenes/Scenes.h"

#include "platform/core/Camera.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Physics.h"

void BuildTitleScene(gg::Scene& scene) {
    auto* cam = scene.CreateObject("Camera1");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<gg::Camera>();
}

void BuildGameScene(gg::Scene& scene) {
    gg::PhysicsWorld::Install(scene);
    auto* cam = scene.CreateObject("Camera1");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<gg::Camera>();
}

void RegisterScenes() {
    gg::SceneManager::Register(kTitleScene, BuildTitleScene);
    gg::SceneManager::Register(kGameScene, BuildGameScene);
}
