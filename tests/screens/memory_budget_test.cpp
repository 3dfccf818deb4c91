// The picture caches against the memory budget, scene by scene as a player goes through them,
// drawn through the real window layer (SDL's offscreen driver in tests).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Camera.h"
#include "platform/core/Events.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/util/MemoryBudget.h"
#include "presentation/CameraControl.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "art/Sprites.h"
#include "tests/TempDir.h"
#include "tests/screens/WindowTest.h"

using namespace gg;

namespace {

// Plays one run through the real renderer and, at each stop, checks the caches twice: under the
// default limit, then under a limit with no room left for them. The memory limit and the picture
// cache directory are static state shared with the other tests in the process, so TearDown puts
// both back.
struct Budget : WindowTest {
    Budget() : WindowTest("gg-budget") {}
    void SetUp() override {
        // As in the game: pictures kept on disk hold no pixels in memory.
        art::SetCacheDirectory(dir / "cache");
        WindowTest::SetUp();
    }
    void TearDown() override {
        MemoryBudget::SetLimit(MemoryBudget::kDefaultLimit);
        WindowTest::TearDown();
        art::SetCacheDirectory({});
    }
    // Each frame advances the game by 1/60 s however long it takes to draw, so 60 frames are one
    // second of play. The current scene is fetched anew each time because a scene can be replaced
    // between frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Scene* s = SceneManager::current();
            s->Frame(1.0f / 60);
            renderer->BeginFrame();
            DrawScene(*s, *renderer);
            renderer->EndFrame();
        }
    }
    Scene& scene() { return *SceneManager::current(); }
    // Null is accepted and reported as false, so the result of a Find can be passed straight in.
    // The extra frame lets the scene act on the tap.
    bool tap(GameObject* o) {
        if (!o || !play::TapObject(scene(), *o)) return false;
        frames(1);
        return true;
    }
    // By the arrows at the view's edges (views from left to right: 4 3 1 0 2).
    void walkTo(int view) {
        static constexpr int order[] = {4, 3, 1, 0, 2};
        auto at = [](int v) { return int(std::find(std::begin(order), std::end(order), v) - std::begin(order)); };
        for (int tries = 0; tries < 8 && CameraController::CameraPosition != view; ++tries) {
            // Moves one place along the table towards the target: from view 2 (place 4) to view 3
            // (place 1) it goes through 0 and 1. Both views must be in the table, since at() gives
            // 5, one past its end, for others.
            const int next = order[at(CameraController::CameraPosition) + (at(view) < at(CameraController::CameraPosition) ? -1 : 1)];
            GameObject* markers = scene().Find("NavigationMarkers");
            // The search ends only on a tap that landed; if none did, the frames below still run
            // and the next try starts over.
            for (int i = 0; markers && i < markers->childCount(); ++i)
                if (auto* move = markers->child(i)->GetComponent<CameraMove01>(); move && move->Position == next && tap(markers->child(i))) break;
            frames(80);
        }
    }
    // Frames until the zoom redraws are made (on their own thread), for at most 2 minutes: a
    // sanitised build on a busy machine is slow.
    void untilSharp() {
        // Measured in real time, not frames: the redraws are made on another thread, and the sleep
        // below leaves it time to work.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2); std::chrono::steady_clock::now() < until;) {
            frames(1);
            bool blurred = false;
            for (const WorldPictureShown& p : LastFrameWorldPictures()) blurred |= p.magnification > 1.25f;
            if (!blurred) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    static std::int64_t largePieces() {
        std::int64_t n = 0;
        // Four bytes a pixel, widened to 64 bits before multiplying so that a large piece cannot
        // overflow an int.
        for (const art::DetailHeld& d : art::DetailPiecesHeld()) n += std::int64_t(d.width) * d.height * 4 >= std::int64_t(Renderer::kBigTextureBytes);
        return n;
    }
};

TEST_F(Budget, EachSceneKeepsItsCachesWithinTheBudgetAndDropsWhatIsOffScreenWhenSqueezed) {
    struct Step {
        const char* scene;
        std::function<void()> go;
    };
    // The order matters, as each step starts from where the one before left the game: the zoom has
    // to be open before it can be left.
    const Step steps[] = {
        {"title", [&] { SceneManager::LoadNow(kTitleScene); frames(60); }},
        {"home field", [&] { SceneManager::LoadNow(kGameScene); frames(90); }},
        {"zoomed onto a slime",
         [&] {
             ASSERT_TRUE(tap(scene().Find("SlimeParent")->child(0)));
             frames(40);
             untilSharp();
             ASSERT_GT(largePieces(), 0) << "the background is redrawn sharp around the part on screen";
         }},
        {"back from the zoom",
         [&] {
             ASSERT_TRUE(tap(scene().Find("Canvas")->FindChild("ButtonCancel")));
             // Stops as soon as the view has widened to 3, so the checks below come right after
             // the zoom rather than a second later.
             for (int i = 0; i < 60 && Camera::main->orthographicSize < 3; ++i) frames(1);
             frames(2);
             EXPECT_EQ(largePieces(), 0) << "a large redraw goes as soon as it is off screen";
             EXPECT_EQ(MemoryBudget::Held(MemoryBudget::Detail), 0);
             frames(60);
         }},
        {"battle field", [&] { walkTo(2); }},
        {"creator room", [&] { walkTo(3); }},
        {"inventory", [&] { ASSERT_TRUE(tap(scene().Find("ButtonInventory"))); frames(60); }},
    };
    bool keptIdle = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scene);
        MemoryBudget::SetLimit(MemoryBudget::kDefaultLimit);
        step.go();
        // A failed ASSERT inside a step's lambda leaves only that lambda, so the test has to stop
        // here itself.
        if (HasFatalFailure()) return;
        EXPECT_LE(MemoryBudget::Total(), MemoryBudget::Limit()) << MemoryBudget::Json();
        const RenderStats roomy = renderer->Stats();
        EXPECT_GT(roomy.texturesInUse, 0u);
        // One step with idle textures is enough; a scene may well be drawing everything it holds.
        keptIdle |= roomy.cachedTextures > roomy.texturesInUse;
        // No room left beside the sounds and kept pixels: the renderer holds only what it draws.
        MemoryBudget::SetLimit(MemoryBudget::Held(MemoryBudget::Sounds) + MemoryBudget::Held(MemoryBudget::Pictures));
        frames(int(Renderer::kTextureKeepFrames) + 2);
        const RenderStats squeezed = renderer->Stats();
        EXPECT_EQ(squeezed.cachedTextures, squeezed.texturesInUse) << "textures not drawn lately are dropped";
        EXPECT_EQ(squeezed.cachedPrepared, squeezed.preparedInUse) << "prepared copies not drawn in the last frame are dropped";
        // Without this, the equalities above would also hold for an empty cache, 0 == 0.
        EXPECT_GT(squeezed.texturesInUse, 0u) << "what is on screen is still drawn";
    }
    EXPECT_TRUE(keptIdle) << "within the budget, pictures off screen stay ready for their return";
}

}  // namespace
