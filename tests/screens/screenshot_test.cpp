// The scenes as a player sees them: drawn through the real window layer (SDL's offscreen
// driver in tests) and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "items/Grids.h"
#include "items/Inventories.h"
#include "platform/core/Camera.h"
#include "platform/core/Events.h"
#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "presentation/CameraControl.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"
#include "tests/screens/DrawnView.h"
#include "tests/screens/WindowTest.h"

using namespace gg;

namespace {

struct Screen : WindowTest {
    Screen() : WindowTest("gg-screens") {}
    Image frames(int n) {
        for (int i = 0; i < n; ++i) {
            Scene* s = SceneManager::current();
            s->Frame(1.0f / 60);
            renderer->BeginFrame();
            DrawScene(*s, *renderer);
            renderer->EndFrame();
        }
        Image img;
        EXPECT_TRUE(renderer->ReadView(img));
        return img;
    }
    // Share of pixels in a view rectangle (1280x720 coordinates, top left) that pass a test.
    template <class F>
    static double share(const Image& img, int x0, int y0, int x1, int y1, F pass) {
        double sx = img.width / 1280.0, sy = img.height / 720.0;
        int n = 0, hit = 0;
        for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
            for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
                ++n;
                hit += pass(img.at(x, y));
            }
        return n ? double(hit) / n : 0;
    }
};

TEST_F(Screen, TitleShowsItsBlinkingPrompt) {
    SceneManager::LoadNow(kTitleScene);
    auto whiteText = [](Rgba p) { return p.r > 235 && p.g > 235 && p.b > 220; };
    Image hidden = frames(20);         // first 0.75 s: the prompt is empty
    Image shown = frames(40);          // then "Click To Start Game"
    double before = share(hidden, 390, 585, 890, 635, whiteText);
    double after = share(shown, 390, 585, 890, 635, whiteText);
    EXPECT_GT(after, before + 0.05) << "the prompt's letters appear";
    EXPECT_GT(share(shown, 0, 0, 1280, 300, [](Rgba p) { return p.b > p.r; }), 0.3) << "a sky behind the title";
}

// The prompt lies over the meadow's slimes: what shows between its letters is dark, whatever
// slime is behind them, so that the white letters read; a tap takes the band away with it.
TEST_F(Screen, TheTitlePromptReadsOverTheSlimes) {
    SceneManager::LoadNow(kTitleScene);
    Scene& s = *SceneManager::current();
    const Image shown = frames(60);
    auto* prompt = s.Find("TextBlink")->GetComponent<Text>();
    ASSERT_EQ(prompt->text, "Click To Start Game");
    // Between the letters: what is neither a letter's white nor its dark outline.
    const Rect r = prompt->WorldRect();
    const Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), b = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
    const double sx = shown.width / 1280.0, sy = shown.height / 720.0;
    double light = 0;
    int n = 0;
    for (int y = int((720 - b.y + 8) * sy); y < int((720 - a.y - 8) * sy); ++y)
        for (int x = int((a.x + 140) * sx); x < int((b.x - 140) * sx); ++x) {
            const Rgba p = shown.at(x, y);
            const int lum = (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
            if (lum > 225 || lum < 40) continue;
            light += lum;
            ++n;
        }
    ASSERT_GT(n, 100);
    EXPECT_LT(light / n, 100) << "the letters stand on a dark band, not on the bright slimes and grass";

    s.QueuePointerEvent({PointerInput::Kind::Down, 0, {640, 360}});
    s.QueuePointerEvent({PointerInput::Kind::Up, 0, {640, 360}});
    frames(2);
    EXPECT_EQ(s.Find("TextBlink"), nullptr);
    GameObject* band = GameObject::FindBelow(s.Find("Canvas"), "PromptBacking");
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->activeSelf()) << "the band goes with the prompt";
}

// After the tap the title fades to black; until the game scene is up the black shows life: a
// "Loading" line and a bouncing slime in the corner that change from frame to frame.
TEST_F(Screen, TheBlackBeforeTheGameShowsThatItIsLoading) {
    SceneManager::LoadNow(kTitleScene);
    Scene& s = *SceneManager::current();
    frames(5);
    s.QueuePointerEvent({PointerInput::Kind::Down, 0, {640, 360}});
    s.QueuePointerEvent({PointerInput::Kind::Up, 0, {640, 360}});
    const Image black = frames(75);  // the fade takes a second
    const Image later = frames(12);
    ASSERT_EQ(SceneManager::current(), &s) << "still the title: the game scene comes 3 s after the tap";
    auto dark = [](Rgba p) { return p.r < 8 && p.g < 8 && p.b < 8; };
    auto light = [](Rgba p) { return p.r > 200 && p.g > 200; };
    EXPECT_GT(share(black, 0, 0, 1280, 600, dark), 0.99) << "black but for the corner";
    EXPECT_GT(share(black, 900, 630, 1260, 700, light), 0.02) << "the loading line";
    double moved = 0;
    for (int y = 0; y < black.height; ++y)
        for (int x = 0; x < black.width; ++x) moved += black.at(x, y).r != later.at(x, y).r || black.at(x, y).g != later.at(x, y).g;
    EXPECT_GT(moved, 50) << "it moves";
}

TEST_F(Screen, TheBattleViewShowsTheCastle) {
    SceneManager::LoadNow(kGameScene);
    Image home = frames(90);  // the fade-in, at the home field
    CameraController::CameraPosition = 2;
    Image battle = frames(120);
    ASSERT_TRUE(Camera::main);
    EXPECT_NEAR(Camera::main->gameObject().position().x, 18, 0.05);
    auto stone = [](Rgba p) { return std::abs(int(p.r) - int(p.b)) < 30 && std::abs(int(p.g) - int(p.b)) < 30 && p.r > 120 && p.r < 235; };
    EXPECT_GT(share(battle, 40, 250, 300, 500, stone), 0.4) << "the castle's grey stone on the left";
    EXPECT_LT(share(home, 40, 250, 300, 500, stone), 0.1) << "no castle in the home field";
}

}  // namespace

namespace {

TEST_F(Screen, TheInventoryButtonSlidesThePanelInAndOut) {
    SceneManager::LoadNow(kGameScene);
    frames(90);
    Scene& s = *SceneManager::current();
    GameObject* button = s.Find("ButtonInventory");
    ASSERT_TRUE(button);
    Vec2 at = Camera::main->WorldToScreen(button->position().xy());
    s.QueuePointerEvent({PointerInput::Kind::Down, 0, at});
    s.QueuePointerEvent({PointerInput::Kind::Up, 0, at});
    Image open = frames(60);
    GameObject* panel = s.Find("InventoryUI");
    ASSERT_TRUE(panel) << "open and active";
    EXPECT_NEAR(panel->localPosition().x, -330, 1);
    EXPECT_GT(share(open, 80, 150, 560, 400, [](Rgba p) { return p.r > 225 && p.g > 205 && p.b > 160 && p.b < 235; }), 0.3) << "the parchment panel is on screen";
    renderer->SavePng((dir / "inventory-open.png").string());
    s.QueuePointerEvent({PointerInput::Kind::Down, 0, at});
    s.QueuePointerEvent({PointerInput::Kind::Up, 0, at});
    frames(90);
    EXPECT_EQ(s.Find("InventoryUI"), nullptr) << "closed: slid away and deactivated";
}

// Dragging in the inventory as a player sees it: a core moved from one slot to another by
// pointer events while the scene is drawn.
// How different a square of the view around a point is between two pictures.
double change(const Image& a, const Image& b, Vec2 at, int half = 18) {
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

TEST_F(Screen, ACoreDraggedBetweenSlotsIsDrawnUnderThePointerAndLandsInTheOtherSlot) {
    SceneManager::LoadNow(kGameScene);
    Scene& s = *SceneManager::current();
    frames(90);
    auto* cores = s.Find("CoreInventory")->GetComponent<CoreInventory>();
    auto* catalogue = s.Find("DatabaseCore")->GetComponent<CoreInventory>();
    cores->cores[2] = CoreInventory::DeepCopyCore(*catalogue->ReturnIndexCore(12));
    cores->cores[13] = CoreRef();  // whatever an earlier run saved there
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
        play::MoveTo(s, from + (to - from) * (float(k) / 20));
        frames(1);
    }
    Image during = frames(1);
    renderer->SavePng((dir / "inventory-drag.png").string());
    EXPECT_GT(change(before, during, midway), 20) << "the core is drawn under the pointer, between the slots";
    EXPECT_GT(change(before, during, from), 20) << "its own slot looks empty while it travels";

    for (int k = 11; k <= 20; ++k) {
        play::MoveTo(s, from + (to - from) * (float(k) / 20));
        frames(1);
    }
    play::Release(s, to);
    Image after = frames(3);
    EXPECT_TRUE(cores->ReturnIndexCore(13) == core);
    EXPECT_EQ(cores->ReturnIndexCore(2)->coreID, 0);
    EXPECT_EQ(SlotImport::IsDragging, -1);
    EXPECT_LT(change(before, after, midway), change(before, during, midway) / 4) << "nothing left between the slots";
    EXPECT_GT(change(before, after, to), 20) << "the core shows in its new slot";
    EXPECT_GT(change(before, after, from), 20) << "the old slot is empty";
}

}  // namespace


namespace {

// An interface element's rectangle in image pixels (top-left origin).
struct PixelBox { int x0, y0, x1, y1; };
PixelBox BoxOf(const GameObject& o, const Image& img) {
    Rect r = o.GetComponent<Graphic>()->WorldRect();
    Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), b = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
    const double sx = img.width / double(View::width), sy = img.height / double(View::height);
    return {int(a.x * sx), int((View::height - b.y) * sy), int(b.x * sx), int((View::height - a.y) * sy)};
}
// Mean colourfulness (largest minus smallest channel) and the spread of brightness in a box: a
// greyed, faded drawing has less of both than the same drawing in full.
double Colourfulness(const Image& img, PixelBox b) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(img.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(img.width, b.x1); ++x, ++n) {
            const Rgba p = img.at(x, y);
            sum += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
        }
    return n ? sum / n : 0;
}
double Contrast(const Image& img, PixelBox b) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(img.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(img.width, b.x1); ++x, ++n) {
            const double l = img.at(x, y).r + img.at(x, y).g + img.at(x, y).b;
            sum += l;
            sq += l * l;
        }
    if (!n) return 0;
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

TEST_F(Screen, BannerWordsStayOnOneLineWithinTheirRibbon) {
    SceneManager::LoadNow(kGameScene);
    Image img = frames(2);
    const double px = img.width / double(View::width);
    for (const char* name : {"BannerStart", "BannerVictory", "BannerDefeat"}) {
        GameObject* banner = SceneManager::current()->Find("Canvas")->FindChild(name);
        ASSERT_TRUE(banner) << name;
        auto* label = banner->FindChild("Text")->GetComponent<Text>();
        EXPECT_FALSE(label->wrap) << name;
        TextStyle st;
        st.face = FontFace::Bold;
        st.sizePx = float(label->fontSize * px);
        EXPECT_LE(renderer->MeasureText(label->text, st).x, label->size.x * px) << name << ": \"" << label->text << "\"";
    }
}

TEST_F(Screen, AnUpgradeWithoutItsMaterialLooksDisabled) {
    SceneManager::LoadNow(kGameScene);
    frames(90);
    CameraController::CameraPosition = 2;
    frames(120);
    Scene& s = *SceneManager::current();
    GameObject* castle = s.Find("ButtonCastle");
    ASSERT_TRUE(castle);
    Vec2 at = Camera::main->WorldToScreen(castle->position().xy());
    s.QueuePointerEvent({PointerInput::Kind::Down, 0, at});
    s.QueuePointerEvent({PointerInput::Kind::Up, 0, at});
    Image without = frames(60);
    GameObject* up = s.Find("UpgradeHP");
    ASSERT_TRUE(up);
    GameObject* icon = up->FindChild("Cost")->FindChild("MaterialIcon");
    GameObject* label = up->FindChild("Cost")->FindChild("Amount")->FindChild("Text");
    const double iconOff = Colourfulness(without, BoxOf(*icon, without)), labelOff = Contrast(without, BoxOf(*label, without));

    Material m;
    m.materialID = 1;
    m.Amount = 1;
    s.Find("MaterialInventory")->GetComponent<MaterialInventory>()->AddMaterialAmount(m);
    Image with = frames(5);
    ASSERT_TRUE(up->GetComponent<Button>()->interactable);
    EXPECT_GT(Colourfulness(with, BoxOf(*icon, with)), iconOff * 1.5) << "its material icon is greyed while it cannot be bought";
    EXPECT_GT(Contrast(with, BoxOf(*label, with)), labelOff * 1.3) << "and its cost faded";
    renderer->SavePng((dir / "upgrade-affordable.png").string());
}

}  // namespace

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine/SceneRenderer.h"
#include "art/Sprites.h"

namespace {

// How sharp the edges in a box are: the mean of the largest 2 % of brightness steps between
// neighbouring pixels. An upscaled picture spreads each edge over several pixels.
double EdgeSharpness(const Image& img, PixelBox b) {
    std::vector<int> steps;
    for (int y = std::max(0, b.y0); y < std::min(img.height, b.y1); ++y)
        for (int x = std::max(1, b.x0); x < std::min(img.width, b.x1); ++x) {
            auto l = [&](int px) { return int(img.at(px, y).r) + img.at(px, y).g + img.at(px, y).b; };
            steps.push_back(std::abs(l(x) - l(x - 1)));
        }
    if (steps.empty()) return 0;
    std::sort(steps.begin(), steps.end(), std::greater<int>());
    const std::size_t n = std::max<std::size_t>(1, steps.size() / 50);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += steps[i];
    return sum / double(n);
}

// The worst enlargement among the world pictures on screen in the last frame drawn.
std::pair<std::string, float> MostEnlarged() {
    std::pair<std::string, float> worst{"", 0};
    for (const WorldPictureShown& p : LastFrameWorldPictures())
        if (p.magnification > worst.second) worst = {p.name, p.magnification};
    return worst;
}

TEST_F(Screen, WhatIsZoomedOntoIsDrawnAtTheResolutionItIsShownAtAndDroppedAfter) {
    SceneManager::LoadNow(kGameScene);
    frames(90);
    Scene& s = *SceneManager::current();
    EXPECT_LE(MostEnlarged().second, 1.05f) << MostEnlarged().first << ": nothing is enlarged before the zoom";
    GameObject* slime = s.Find("SlimeParent")->child(0);
    Vec2 at = Camera::main->WorldToScreen(slime->position().xy());
    s.QueuePointerEvent({PointerInput::Kind::Down, 0, at});
    s.QueuePointerEvent({PointerInput::Kind::Up, 0, at});
    for (int i = 0; i < 10 && Camera::main->orthographicSize > 2; ++i) frames(1);
    ASSERT_LT(Camera::main->orthographicSize, 2) << "zoomed onto the slime";
    // The first zoomed frame shows the pictures enlarged, not waiting for sharper ones: those
    // follow from the background.
    const auto blurred = MostEnlarged();
    EXPECT_GT(blurred.second, 2.0f) << blurred.first;
    frames(40);
    // The slime's squash and stretch bring new pictures on screen as it moves: the frame looked
    // at is the one found sharp, not the one after it.
    Image sharp = frames(1);
    for (auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
         MostEnlarged().second > 1.25f && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10)), sharp = frames(1);
    const auto worst = MostEnlarged();
    EXPECT_LE(worst.second, 1.25f) << worst.first << " is still drawn enlarged";
    std::set<std::string> shown;
    for (const WorldPictureShown& p : LastFrameWorldPictures()) shown.insert(p.name);
    for (const char* name : {"view/0", "slime/ring"}) EXPECT_TRUE(shown.count(name)) << name << " is on screen";

    // Each redrawn picture's size follows how big it is shown: small ones whole, the
    // background only around the part on screen, never the whole of it enlarged.
    bool background = false;
    for (const art::DetailHeld& d : art::DetailPiecesHeld()) {
        const gg::Sprite plain = art::GetSprite(d.name);
        ASSERT_TRUE(plain && plain->image) << d.name;
        if (d.name == "view/0") {
            background = true;
            EXPECT_EQ(d.factor, 5) << "shown at five times its pixels";
            EXPECT_LT(double(d.width) * d.height, 3.0 * 1280 * 720) << "about the screen, not " << plain->image->width * d.factor << " wide";
            EXPECT_GE(d.width, 1280);
            EXPECT_GE(d.height, 720);
        } else if (d.width > 0) {
            EXPECT_EQ(d.width, plain->image->width * d.factor) << d.name;
            EXPECT_EQ(d.height, plain->image->height * d.factor) << d.name;
        }
    }
    EXPECT_TRUE(background) << "the grass and sky are redrawn too";

    const PixelBox box{470, 200, 830, 400};  // the slime's body and its ring, below any hint bubble over its head
    SetSpriteDetailSource({});
    Image upscaled = frames(1);
    SetSpriteDetailSource({art::DetailSprite, art::DetailFrameDrawn});
    renderer->SavePng((dir / "zoom-upscaled.png").string());
    EXPECT_GT(EdgeSharpness(sharp, box), EdgeSharpness(upscaled, box) * 1.4) << "edges one pixel wide, not smeared";

    // Back: the zoom ends and what was redrawn for it goes within half a second.
    GameObject* back = s.Find("Canvas")->FindChild("ButtonCancel");
    ASSERT_TRUE(back);
    ASSERT_TRUE(play::TapObject(s, *back));
    frames(60);
    EXPECT_EQ(Camera::main->orthographicSize, 5);
    EXPECT_TRUE(art::DetailPiecesHeld().empty()) << art::DetailPiecesHeld().front().name << " is kept after the zoom";
}

// A start with no pictures kept: the scene is built on pictures made by their size alone, and
// the first frame, drawn while workers draw the rest, shows what it shows whole: the same frame
// as one drawn again later from the pictures kept on disk. Views off screen are not needed for it.
TEST_F(Screen, AStartWithNothingKeptDrawsItsFirstFrameWhole) {
    const testdir::TempDir tmp{"gg-screens-cold"};
    const std::filesystem::path dir = tmp / "pictures";
    art::SetCacheDirectory(dir);
    art::MakeAllInBackground(3);
    SceneManager::LoadNow(kGameScene);
    Scene& s = *SceneManager::current();
    const std::vector<Sprite> shown = PicturesInView(s);
    std::set<std::string> names;
    for (const Sprite& p : shown) names.insert(p->name);
    EXPECT_TRUE(names.count("view/0") && names.count(std::string(art::sprite::Castle))) << "the home field and its castle";
    EXPECT_FALSE(names.count("view/3") || names.count("view/4")) << "views far off screen";
    for (const Sprite& p : shown) EXPECT_TRUE(p->image->pixels.empty()) << p->name << " is not drawn before the frame";
    art::DrawFirst(shown);
    const Image first = DrawnView(s, *renderer);
    for (const Sprite& p : shown) {
        const gg::Sprite direct = art::DrawSprite(p->name);
        EXPECT_EQ(p->image->Pixels(), direct->image->pixels) << p->name << " as drawn directly";
    }
    renderer.reset();
    std::string err;
    renderer = Renderer::Create(*window, &err);
    ASSERT_TRUE(renderer) << err;
    const Image again = DrawnView(s, *renderer);
    ASSERT_EQ(first.pixels.size(), again.pixels.size());
    EXPECT_TRUE(first.pixels == again.pixels) << "nothing missing or different in the first frame";
    SceneManager::Unload();
    art::SetCacheDirectory({});
}

}  // namespace
