// Dragging in the inventory as a player sees it: drawn through the real window layer (SDL's
// offscreen driver) while pointer events move a core from one slot to another.
#include <gtest/gtest.h>

#include <filesystem>

#include "items/Grids.h"
#include "items/Inventories.h"
#include "platform/core/Camera.h"
#include "platform/core/Events.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "scenes/PlayerInput.h"
#include "scenes/Scenes.h"

using namespace gg;

namespace {

// Checks a drag both in the picture and in the inventory's data. The fixture owns the window, the
// renderer and the loaded scene; frames steps and draws the scene, and change measures how far two
// of its pictures differ around a point. The test takes one picture before the drag, one halfway
// and one after the drop, then compares them at the old slot, the midpoint and the new slot.
struct DragOnScreen : ::testing::Test {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = ::testing::TempDir() + "gg-drag-screen";
        // Cleared before the scene loads, so nothing saved by an earlier run can already fill the
        // slots used here.
        std::filesystem::remove_all(GamePaths::dataDir);
        std::string err;
        window = Window::Create({}, &err);
        ASSERT_TRUE(window) << err;
        renderer = Renderer::Create(*window, &err);
        ASSERT_TRUE(renderer) << err;
        RegisterScenes();
        SceneManager::LoadNow(kGameScene);
    }
    void TearDown() override {
        // Reverse order of SetUp: the renderer was created on the window, so it goes first.
        SceneManager::Unload();
        renderer.reset();
        window.reset();
        std::filesystem::remove_all(GamePaths::dataDir);
    }
    Image frames(int n) {
        for (int i = 0; i < n; ++i) {
            Scene* s = SceneManager::current();
            s->Frame(1.0f / 60);
            renderer->BeginFrame();
            DrawScene(*s, *renderer);
            renderer->EndFrame();
        }
        Image img;
        // Only the last frame drawn is read back, so the earlier ones just move the scene on.
        EXPECT_TRUE(renderer->ReadView(img));
        return img;
    }
    // How different a square of the view around a point is between two pictures.
    static double change(const Image& a, const Image& b, Vec2 at, int half = 18) {
        // The point is in 1280x720 view units with y up, but half counts image pixels: 18 gives a
        // 36 by 36 square at every image size. The square is not clipped, so it must lie wholly
        // inside both pictures, which must be the same size. The result is the mean over pixels of
        // three summed channel differences, from 0 to 765.
        double sx = a.width / 1280.0, sy = a.height / 720.0;
        int cx = int(at.x * sx), cy = int((720 - at.y) * sy), n = 0;
        double diff = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x) {
                const Rgba p = a.at(x, y), q = b.at(x, y);
                diff += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b));
                ++n;
            }
        return n ? diff / n : 0;
    }
};

TEST_F(DragOnScreen, ACoreDraggedBetweenSlotsIsDrawnUnderThePointerAndLandsInTheOtherSlot) {
    Scene& s = *SceneManager::current();
    frames(90);
    auto* cores = s.Find("CoreInventory")->GetComponent<CoreInventory>();
    auto* catalogue = s.Find("DatabaseCore")->GetComponent<CoreInventory>();
    // A copy goes into slot 2, so the drag moves that and not the catalogue's own entry.
    cores->cores[2] = CoreInventory::DeepCopyCore(*catalogue->ReturnIndexCore(12));
    CoreRef core = cores->cores[2].share();
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonInventory")));
    frames(50);
    GameObject* ui = s.Find("InventoryUI");
    ASSERT_TRUE(ui);
    ASSERT_TRUE(play::TapObject(s, *ui->FindChild("Tabs")->FindChild("TabCores")));
    GameObject* grid = ui->FindChild("ScrollViewCore")->child(0)->child(0);
    Image before = frames(5);

    const Vec2 from = play::ScreenPointOf(*grid->child(2)), to = play::ScreenPointOf(*grid->child(13));
    const Vec2 midway = from + (to - from) * 0.5f;
    play::Press(s, from);
    frames(1);
    for (int k = 1; k <= 10; ++k) {
        // Twentieths of the way: k = 10 stops at 0.5, exactly the midpoint measured below, and the
        // second loop goes on from 11 to 20, which is the target slot.
        play::MoveTo(s, from + (to - from) * (float(k) / 20));
        frames(1);
    }
    Image during = frames(1);
    renderer->SavePng(::testing::TempDir() + "inventory-drag.png");
    EXPECT_GT(change(before, during, midway), 20) << "the core is drawn under the pointer, between the slots";
    EXPECT_GT(change(before, during, from), 20) << "its own slot looks empty while it travels";

    for (int k = 11; k <= 20; ++k) {
        play::MoveTo(s, from + (to - from) * (float(k) / 20));
        frames(1);
    }
    play::Release(s, to);
    Image after = frames(3);
    EXPECT_TRUE(cores->ReturnIndexCore(13) == core);
    // An ID of 0 stands for an empty slot.
    EXPECT_EQ(cores->ReturnIndexCore(2)->coreID, 0);
    EXPECT_EQ(SlotImport::IsDragging, -1);
    // The bound is relative: if the core changed the midpoint by 40, less than 10 may remain after
    // the drop.
    EXPECT_LT(change(before, after, midway), change(before, during, midway) / 4) << "nothing left between the slots";
    EXPECT_GT(change(before, after, to), 20) << "the core shows in its new slot";
    EXPECT_GT(change(before, after, from), 20) << "the old slot is empty";
}

}  // namespace
