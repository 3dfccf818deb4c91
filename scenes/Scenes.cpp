/*
 * Holds the recipes for the title and the game scene and hands them to the scene manager.
 * RegisterScenes stores one builder function per scene name; the manager is given functions, not
 * finished scenes. BuildGameScene is the game's recipe: a fixed sequence of builders that fill the
 * same scene, where later ones look up by name what earlier ones created.
 */
#include "scenes/Scenes.h"

#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/physics/Physics.h"
#include "scenes/BattleBuilder.h"
#include "scenes/CraftingBuilder.h"
#include "scenes/CreatorBuilder.h"
#include "scenes/CurrencyBuilder.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/PlayerAidsBuilder.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/RaidBuilder.h"
#include "scenes/RosterBuilder.h"
#include "scenes/ReinforceBuilder.h"
#include "scenes/SaveBuilder.h"
#include "scenes/SettingsBuilder.h"
#include "scenes/ShootingBuilder.h"
#include "scenes/SkillsBuilder.h"
#include "scenes/StatusBuilder.h"
#include "scenes/Statics.h"
#include "scenes/WorkBuilder.h"
#include "art/Sprites.h"

void BuildGameScene(gg::Scene& scene) {
    gg::PhysicsWorld::Install(scene);
    gg::InstallInterfaceRaycaster(scene);
    BuildPresentation(scene);
    BuildCurrency(scene);
    BuildItems(scene);
    BuildBattleField(scene);
    BuildRoster(scene);
    BuildSlimeStatus(scene);
    BuildReinforcement(scene);
    BuildSkills(scene);
    BuildShooting(scene);
    BuildWork(scene);
    BuildAdverts(scene);
    BuildShop(scene);
    BuildCrafting(scene);
    BuildRaids(scene);
    BuildPlayerAids(scene);
    BuildCreator(scene);
    // Must follow BuildShooting, which creates the aim panel and its markers that the left-handed
    // layout looks up by name.
    BuildSettings(scene);
    BuildSave(scene);  // it links to everything that is saved
    GiveTheMusic(scene);
}

void RegisterScenes() {
    // The static local runs its initialiser on the first call, so the reset of the game's statics
    // is registered once even if RegisterScenes is called again.
    static bool once = [] {
        gg::StaticReset::Register(ResetGameStatics);
        return true;
    }();
    (void)once;
    gg::SceneManager::Register(kTitleScene, [](gg::Scene& s) {
        gg::InstallInterfaceRaycaster(s);
        BuildTitleScene(s);
        BuildSettingsKeeper(s);
    });
    gg::SceneManager::Register(kGameScene, BuildGameScene);
    // What the camera zooms onto is drawn at the resolution it is shown at.
    gg::SetSpriteDetailSource({art::DetailSprite, art::DetailFrameDrawn});
}
