// Every text the game shows has a translation: the autoplayer plays a run in each language
// (battles, results, placement, the creator, the mine, the workbench, the shop, skills, a raid),
// then a tour opens what it leaves alone (settings, the key list, statistics, the pause panel, a
// battle given up); every label on show is looked up each frame, and the texts no catalogue entry
// covers are listed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/StageCurrent.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Lang.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/util/Random.h"
#include "autoplay/Autoplay.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

namespace {

struct MissingTexts : ::testing::Test {
    gg::Scene* s = nullptr;

    void TearDown() override {
        gg::Lang::NoteMissing(false);
        gg::Lang::Use("en", GamePaths::assets / "lang");
        gg::SceneManager::Unload();
        gg::SceneManager::onBuilt = nullptr;
        gg::Random::SetBaseSeed(std::nullopt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            s->Frame(1.0f / 60);
            gg::LookUpShownLabels(*s);
        }
    }
    // Taps the first active object of that name, waiting a little for it to show.
    void tap(const std::string& name, int after = 40) {
        for (int tries = 0; tries < 60; ++tries) {
            gg::GameObject* o = s->Find(name);
            if (o && o->activeInHierarchy() && play::TapObject(*s, *o)) {
                frames(after);
                return;
            }
            frames(5);
        }
        ADD_FAILURE() << code() << ": the tour cannot tap " << name;
    }
    static std::string code() { return gg::Lang::Code(); }
};

TEST_F(MissingTexts, EveryTextShownIsTranslatedInEveryLanguage) {
    for (const gg::LanguageInfo& l : gg::Lang::Known()) {
        if (l.code == std::string("en")) continue;
        testdir::TempDir dir("gg-missing-texts");
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir.path;
        gg::Random::SetBaseSeed(1);
        RegisterScenes();
        ASSERT_TRUE(gg::Lang::Use(l.code, GamePaths::assets / "lang"));
        gg::Lang::NoteMissing(true);

        // Enough battles for a raid, the workbench and the shop.
        Autoplayer::Install(10, [](const std::string&) {});
        gg::SceneManager::LoadNow(kGameScene);
        s = gg::SceneManager::current();
        gg::HeadlessHost host;
        host.afterFrame = [&](gg::Scene& scene, long) {
            gg::LookUpShownLabels(scene);
            return Autoplayer::finished;
        };
        host.Run(60L * 60 * 3 * 10);
        ASSERT_TRUE(Autoplayer::finished) << l.code;
        s = gg::SceneManager::current();
        frames(120);

        tap("ButtonSettings");
        tap("ButtonKeys");
        tap("ButtonKeysBack");
        tap("ButtonStatistics");
        tap("ButtonStatsBack");
        tap("ButtonSettingsDone");
        tap("ButtonInventory");
        for (const char* tab : {"TabCores", "TabMaterials", "TabEquipment"}) tap(tab, 10);
        tap("ButtonInventory");
        // A battle paused, then given up: the defeat card.
        tap("ButtonBattle", 120);
        EXPECT_TRUE(StageCurrent::IsItFighting) << l.code;
        tap("ButtonPause");
        tap("ButtonResume");
        tap("ButtonGiveUp", 2);
        tap("ButtonGiveUp", 240);

        std::string list;
        for (const std::string& text : gg::Lang::Missing()) list += "\n  " + nlohmann::json(text).dump();
        EXPECT_TRUE(gg::Lang::Missing().empty()) << l.code << ": " << gg::Lang::Missing().size() << " texts shown have no translation:" << list;
        gg::Lang::NoteMissing(false);
        gg::SceneManager::Unload();
        gg::SceneManager::onBuilt = nullptr;
    }
}

}  // namespace
