/*
 * Tests the presentation behaviours singly: sound pools, messages, fades, the camera,
 * letterboxing, long clicks, falling objects and the inventory slide. Apart from the viewport
 * arithmetic, the tests build a small scene by hand, link components to marker objects, call
 * Finish and then step time with Frame. They read the outcome from positions, colours and active
 * flags. The camera, battle and inventory switches are static and outlive a scene, so they are
 * reset before use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "platform/engine/AudioSource.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/SendingMessage.h"
#include "presentation/SmallBehaviours.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "presentation/Title.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

namespace {

// At 60 frames to the second the frame counts below read as time: 30 is half a second, 121 just
// over two seconds.
constexpr float kFrame = 1.0f / 60;

// Only the length matters, since it decides when a source falls silent: half a second fills half
// as many samples as the sample rate.
ClipPtr clipOf(double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(size_t(seconds * c->sampleRate), 0.1f);
    return c;
}

struct SoundPools : ::testing::Test {
    Scene scene;
    SoundController* sound = nullptr;
    // The index is the order of the addPool calls: 0 to 7 lie under "ui" with equip at 6 and sell
    // at 7, then bow is 8, magic 9 and hit 10.
    std::vector<std::vector<AudioSource*>> pools;  // by call: confirm .. sell, then bow, magic, hit

    void SetUp() override {
        // Playback has to age with the stepped frames, as the test below expects a half-second
        // clip to be over after 40 of them.
        InstallGameAudioClock();
        // The controller is given no links to the pools, so the shape and order of this tree are
        // what tell them apart. Moving an object here changes which pool a call plays from.
        auto* root = scene.CreateObject("SoundSources");
        sound = root->AddComponent<SoundController>();
        auto* ui = scene.CreateObject("ui", root);
        auto addPool = [&](GameObject* parent, int voices) {
            auto* pool = scene.CreateObject("pool", parent);
            std::vector<AudioSource*> v;
            for (int i = 0; i < voices; ++i) {
                auto* src = scene.CreateObject("voice", pool)->AddComponent<AudioSource>();
                src->SetClip(clipOf(0.5));
                v.push_back(src);
            }
            pools.push_back(v);
        };
        for (int i = 0; i < 8; ++i) addPool(ui, i == 6 ? 3 : i == 7 ? 1 : 2);  // equip has 3 voices, sell 1
        // Holds the place of root's child 1, so that bow, magic and hit are children 2, 3 and 4.
        scene.CreateObject("unused", root);
        addPool(root, 2);  // bow
        addPool(root, 2);  // magic
        addPool(root, 3);  // hit
        scene.Finish();
    }
    static int playing(const std::vector<AudioSource*>& pool) {
        int n = 0;
        for (auto* s : pool) n += s->isPlaying();
        return n;
    }
};

TEST_F(SoundPools, BusyPoolsDropCallsAndFinishedSourcesAreFreeAgain) {
    // Five calls meet three voices: three play, and the other two are dropped instead of queued or
    // cutting off a running clip.
    for (int i = 0; i < 5; ++i) sound->CallHitSound();
    EXPECT_EQ(playing(pools[10]), 3) << "as many hits as sources";
    for (int i = 0; i < 40; ++i) scene.Frame(kFrame);  // past the clip
    EXPECT_EQ(playing(pools[10]), 0);
    sound->CallHitSound();
    EXPECT_EQ(playing(pools[10]), 1);

    // Three calls, as many as the equip pool has voices. If they went there by mistake, pool 6
    // would show 3 instead of 0.
    for (int i = 0; i < 3; ++i) sound->CallSellSound();
    EXPECT_EQ(playing(pools[7]), 1) << "the sell pool's one source, not the equip pool's three";
    EXPECT_EQ(playing(pools[6]), 0);
    sound->CallBowSound();
    sound->CallMagicSound();
    EXPECT_EQ(playing(pools[8]), 1);
    EXPECT_EQ(playing(pools[9]), 1);
    // The six pools not called must stay silent, which catches a call that lands in a neighbour's
    // pool.
    int others = 0;
    for (int p = 0; p < 6; ++p) others += playing(pools[size_t(p)]);
    EXPECT_EQ(others, 0);
}

TEST(Messages, EachCopyLeavesOnItsOwnTimeAndInstantNamesTheNewest) {
    Scene scene;
    auto* parent = scene.CreateObject("Canvas");
    auto* rest = scene.CreateObject("rest", parent);
    auto* show = scene.CreateObject("show", parent);
    auto* leave = scene.CreateObject("leave", parent);
    // The markers sit at different heights, so a copy's y tells its stage: 10 at rest, 5 while
    // shown, 20 when it has left.
    rest->SetLocalPosition({0, 10, 0});
    show->SetLocalPosition({0, 5, 0});
    leave->SetLocalPosition({0, 20, 0});
    auto* tmpl = scene.CreateObject("Message", parent);
    tmpl->SetLocalPosition(rest->localPosition());
    tmpl->AddComponent<Text>();
    auto* msg = tmpl->AddComponent<SendingMessage>();
    msg->OriginalDummy = rest;
    msg->TargetDummy1 = show;
    msg->TargetDummy2 = leave;
    // The template stays inactive throughout, so ActTheText has to activate the copy it makes.
    tmpl->SetActive(false);
    scene.Finish();

    msg->ActTheText("Not enough money.");
    // Held as a Ref because it turns false once the object is destroyed, whereas a raw pointer
    // would dangle. Instant itself moves on to the next copy.
    Ref<GameObject> first = msg->Instant;
    for (int i = 0; i < 30; ++i) scene.Frame(kFrame);  // 0.5 s later
    msg->ActTheText("Your Inventory is full");
    Ref<GameObject> second = msg->Instant;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(msg->Instant.get(), second.get());
    EXPECT_EQ(first->GetComponent<Text>()->text, "Not enough money.");
    EXPECT_EQ(second->GetComponent<Text>()->text, "Your Inventory is full");
    EXPECT_NEAR(first->position().y, 5, 0.05) << "resting at the show marker";
    // The first copy is now 151 frames old, about 2.52 s, and the second 121 frames, about 2.02 s.
    // One having ended its display while the other has not shows that each keeps its own timer.
    for (int i = 0; i < 121; ++i) scene.Frame(kFrame);  // 2.5 s after the first call: time to read it
    EXPECT_FALSE(first->GetComponent<SendingMessage>()->SwitchMessage);
    EXPECT_TRUE(second->GetComponent<SendingMessage>()->SwitchMessage);
    // At about 3.2 s the first copy has reached the leave marker and is gone, while the second is
    // only about 2.7 s old and still exists.
    for (int i = 0; i < 40; ++i) scene.Frame(kFrame);
    EXPECT_FALSE(first) << "gone once it reached the leave marker";
    EXPECT_TRUE(second);
    for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
    EXPECT_FALSE(second);
    EXPECT_FALSE(tmpl->activeSelf()) << "the template itself never shows";
}

TEST(Messages, ALeaveMarkerNearTheShowMarkerEndsTheCopyAtOnce) {
    Scene scene;
    auto* show = scene.CreateObject("show");
    auto* leave = scene.CreateObject("leave");
    // The markers are only about 0.22 apart, so a resting copy is already close to where it would
    // leave. Nearness alone must not end it while it is still being shown.
    leave->SetLocalPosition({0.2f, 0.1f, 0});
    auto* tmpl = scene.CreateObject("Message");
    tmpl->AddComponent<Text>();
    auto* msg = tmpl->AddComponent<SendingMessage>();
    msg->OriginalDummy = show;
    msg->TargetDummy1 = show;
    msg->TargetDummy2 = leave;
    tmpl->SetActive(false);
    scene.Finish();
    msg->ActTheText("hi");
    Ref<GameObject> copy = msg->Instant;
    // These 1.5 s are shorter than the display time, so the copy must still be there.
    for (int i = 0; i < 90; ++i) scene.Frame(kFrame);
    EXPECT_TRUE(copy);
    // Ends the display by hand. From here the nearby leave marker counts as reached, with no
    // travel needed.
    copy->GetComponent<SendingMessage>()->SetFalseDF();
    scene.Frame(kFrame);
    scene.Frame(kFrame);  // destroyed at the end of the first frame after
    EXPECT_FALSE(copy);
}

TEST(Fades, AFrameLongerThanTheFadeEndsItInOneStep) {
    // The expected alpha is the frame time divided by the fade time, held between 0 and 1. A frame
    // of 0.2 in a fade of 0.1 gives 2, cut to 1; 0.25 in a fade of 1 gives 0.25, or 0.75 when
    // fading from black.
    struct Case { bool toBlack; float fadeTime; float frame; float expectAlphaAfterFirstFrame; };
    const Case cases[] = {
        {true, 0.1f, 0.2f, 1},
        {false, 0.1f, 0.2f, 0},
        {true, 1, 0.25f, 0.25f},
        {false, 1, 0.25f, 0.75f},
    };
    for (const auto& c : cases) {
        Scene scene;
        auto* panel = scene.CreateObject("Panel");
        auto* img = panel->AddComponent<UIImage>();
        img->color = Color{0, 0, 0, c.toBlack ? 0.0f : 1.0f};
        auto* o = scene.CreateObject("fader");
        auto* music = o->AddComponent<AudioSource>();
        music->SetVolume(1);
        FadeScript* fs = nullptr;
        if (c.toBlack) {
            fs = o->AddComponent<FadeScript>();
            fs->Panel = panel;
            fs->F_time = c.fadeTime;
        } else {
            auto* fo = o->AddComponent<FadOut>();
            fo->Panel = panel;
            fo->F_time = c.fadeTime;
        }
        scene.Finish();
        // A frame must run before Fade is called, because FadeScript takes its first step inside
        // that call, with the time step this frame left behind. Alpha is checked without another
        // frame.
        scene.Frame(c.frame);  // FadOut starts itself; FadeScript when tapped
        if (fs) fs->Fade();
        EXPECT_NEAR(img->color.a, c.expectAlphaAfterFirstFrame, 1e-5) << c.toBlack << " " << c.fadeTime;
        // Ten more frames outlast the longest fade: 10 times 0.25 is 2.5 s against 1 s. Steps
        // after the end must not push alpha past its limit.
        for (int i = 0; i < 10; ++i) scene.Frame(c.frame);
        EXPECT_NEAR(img->color.a, c.toBlack ? 1.0f : 0.0f, 1e-5);
        EXPECT_EQ(scene.runningSequenceCount(), 0u) << "the fade ends";
        // Only the fade to black turns the music down; the fade from black must leave the volume
        // as it was.
        if (fs) EXPECT_LT(music->volume(), 1.0f);
        else EXPECT_EQ(music->volume(), 1.0f);
        EXPECT_TRUE(panel->activeSelf());
    }
}

struct CameraFixture : ::testing::Test {
    Scene scene;
    GameObject* cam = nullptr;
    GameObject* uis = nullptr;
    GameObject* cancel = nullptr;
    SlimeSelection* sel = nullptr;
    CameraController* ctl = nullptr;
    void SetUp() override {
        // Views and battle state are static, so they are cleared before the controller exists.
        // Otherwise a test would start in the view the last one chose.
        ButtonStartBattle::ResetStatics();
        CameraController::ResetStatics();
        cam = scene.CreateObject("Camera1");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        auto* sc = scene.CreateObject("SC");
        sel = sc->AddComponent<SlimeSelection>();
        uis = scene.CreateObject("UIS");
        cancel = scene.CreateObject("ButtonCancel");
        ctl = scene.CreateObject("controller")->AddComponent<CameraController>();
        ctl->SelectedS = sc;
        ctl->Cam = cam;
        ctl->UIS = uis;
        ctl->CancelButton = cancel;
        scene.Finish();
    }
    void frames(int n) { for (int i = 0; i < n; ++i) scene.Frame(kFrame); }
};

TEST_F(CameraFixture, ViewsAndTheRestingInterface) {
    struct Case { int view; float x; };
    // Each glide starts where the last one ended. The longest, from view 4 back to 0, covers 54
    // units and must also be done within the 122 frames.
    const Case cases[] = {{2, 18}, {1, -18}, {3, -36}, {4, -54}, {0, 0}};
    for (const auto& c : cases) {
        CameraController::CameraPosition = c.view;
        frames(2);
        EXPECT_FALSE(uis->activeSelf()) << "hidden while gliding to view " << c.view;
        frames(120);
        EXPECT_NEAR(cam->position().x, c.x, 1e-3);
        EXPECT_EQ(cam->position().z, -10);
        EXPECT_TRUE(uis->activeSelf());
        EXPECT_FALSE(cancel->activeSelf());
    }
    CameraController::CameraPosition = 7;  // no such view: the camera stays
    frames(30);
    EXPECT_NEAR(cam->position().x, 0, 1e-3);
}

TEST_F(CameraFixture, TheInterfaceGroupReappearsOnlyWithinHalfAUnit) {
    struct Case { float x; bool startShown; bool expectShown; };
    // Beyond half a unit the interface is hidden, and nearer it is shown. At exactly 0.5, which a
    // float holds without rounding, neither applies and the previous state stays, hence the two
    // cases that differ only in how they start.
    const Case cases[] = {{0.6f, true, false}, {0.4f, false, true}, {0.5f, true, true}, {0.5f, false, false}};
    for (const auto& c : cases) {
        CameraController::CameraPosition = 0;
        uis->SetActive(c.startShown);
        cam->SetPosition(Vec3{c.x, 0, -10});
        Time::deltaTime = 0;  // judge the position before any move
        // Called directly, because a scene frame would set deltaTime anew and move the camera
        // before the check.
        ctl->Update();
        EXPECT_EQ(uis->activeSelf(), c.expectShown) << c.x << " " << c.startShown;
    }
}

TEST_F(CameraFixture, SelectingSnapsAndZoomsAndABattleForcesTheBattleView) {
    auto* slime = scene.CreateObject("slime");
    slime->SetLocalPosition({3, -2, 0});
    CameraController::CameraPosition = 1;
    frames(3);  // gliding
    // Selected in mid-glide, so the camera must drop the glide and be on the slime within one
    // frame. It takes the slime's x and y but keeps its own z of -10, and zooms from size 5 to 1.
    sel->SelectedSlime = slime;
    frames(1);
    EXPECT_EQ(cam->position(), (Vec3{3, -2, -10}));
    EXPECT_EQ(cam->GetComponent<Camera>()->orthographicSize, 1);
    EXPECT_TRUE(cancel->activeSelf());
    // Not being clickable is how the controller sees a running battle. It must then drop the
    // selection, undo the zoom and replace the view asked for, 0, with the battle view, 2.
    ButtonStartBattle::Clickable = false;
    CameraController::CameraPosition = 0;  // a marker tapped during the battle
    frames(1);
    EXPECT_FALSE(sel->SelectedSlime);
    EXPECT_EQ(CameraController::CameraPosition, 2);
    EXPECT_EQ(cam->GetComponent<Camera>()->orthographicSize, 5);
    // Tests outside this fixture do not run its SetUp, so the battle state is put back here.
    ButtonStartBattle::ResetStatics();
}

TEST(Viewport, LetterboxKeepsSixteenByNine) {
    struct Case { float w, h; Rect expect; };
    // Results are fractions of the window. At 2000 by 1000 a 16:9 picture is 1777.8 wide, 8/9 of
    // the window, leaving 1/18 on each side. At 1024 by 768 it is 576 high, 3/4, with 1/8 above
    // and below.
    const Case cases[] = {
        {2000, 1000, {1.0f / 18, 0, 8.0f / 9, 1}},
        {1024, 768, {0, 1.0f / 8, 1, 3.0f / 4}},
        {1280, 720, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        Rect r = Resolution::ViewportFor(c.w, c.h);
        EXPECT_NEAR(r.x, c.expect.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expect.y, 1e-5);
        EXPECT_NEAR(r.w, c.expect.w, 1e-5);
        EXPECT_NEAR(r.h, c.expect.h, 1e-5);
    }
}

TEST(LongClick, HoldFiresLongOnceAndTapFiresShortOnRelease) {
    struct Case { float hold; float required; int expectLong; int expectShort; };
    const Case cases[] = {
        {0.5f, 0.5f, 1, 0},    // exactly the hold time
        {2.0f, 0.5f, 1, 0},    // once only, however long
        {0.2f, 0.5f, 0, 1},
    };
    for (const auto& c : cases) {
        Scene scene;
        auto* o = scene.CreateObject("button");
        auto* b = o->AddComponent<ButtonLongClick>();
        auto* desc = scene.CreateObject("desc");
        b->Desc = desc;
        b->requireHoldTime = c.required;
        int longs = 0, shorts = 0;
        b->onLongClick.push_back([&] { ++longs; });
        b->onShortClick.push_back([&] { ++shorts; });
        scene.Finish();
        PointerEvent e;
        b->OnPointerDown(e);
        // Frame times that add up exactly (powers of two) so the hold is judged, not rounding.
        for (float t = 0; t < c.hold; t += 0.0625f) scene.Frame(0.0625f);
        // The loop runs whole steps: a hold of 0.2 takes four frames and really lasts 0.25 s,
        // still under 0.5, while a hold of 0.5 takes eight and hits the limit exactly. A release
        // after the long click must not fire the short one as well.
        b->OnPointerUp(e);
        EXPECT_EQ(longs, c.expectLong) << c.hold;
        EXPECT_EQ(shorts, c.expectShort) << c.hold;
        EXPECT_FALSE(desc->activeSelf());
    }
}

TEST(ThisResetTest, FallingBelowTheWorldPutsItBackStill) {
    Scene scene;
    PhysicsWorld::Install(scene);
    auto* o = scene.CreateObject("coin");
    o->SetLocalPosition({1, 2, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<ThisReset>();
    scene.Finish();
    // Runs once with the coin at its starting place, the position it must later return to.
    scene.Frame(kFrame);
    o->SetPosition(Vec2{1, -31});
    // Without clearing this speed, the reset would put the coin back only for it to go on falling
    // at 20 units a second.
    rb->SetVelocity({0, -20});
    scene.Frame(kFrame);  // no physics step in this frame: reset in the same frame
    EXPECT_NEAR(o->position().x, 1, 1e-5);
    EXPECT_NEAR(o->position().y, 2, 1e-5);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
}

TEST(InventoryPanel, SlidesClosedAndDeactivatesWithinATenth) {
    Scene scene;
    auto* open = scene.CreateObject("open");
    auto* closed = scene.CreateObject("closed");
    // The open marker stays at the origin, so the panel's x runs from 0 when open to -10 when
    // closed.
    closed->SetLocalPosition({-10, 0, 0});
    auto* panel = scene.CreateObject("InventoryUI");
    auto* t = panel->AddComponent<TransformUI>();
    t->Dummy = open;
    t->DummyOriginal = closed;
    auto* sw = scene.CreateObject("ButtonSwitch")->AddComponent<ButtonSwitch>();
    sw->UITarget = panel;
    // The switch is static and the click flips it, so a value left by another test would turn the
    // first click into a close.
    ButtonSwitch::ResetStatics();
    scene.Finish();
    sw->onClickButton();
    EXPECT_TRUE(ButtonSwitch::Swit);
    for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
    EXPECT_NEAR(panel->position().x, 0, 1e-3);
    sw->onClickButton();
    EXPECT_FALSE(ButtonSwitch::Swit);
    scene.Frame(kFrame);
    EXPECT_TRUE(panel->activeSelf()) << "still far from the closed marker";
    // Stops as soon as the panel goes inactive, so the position read afterwards is the one it had
    // when it was switched off. The limit of 60 frames keeps a panel that never closes from
    // hanging the test.
    for (int i = 0; i < 60 && panel->activeSelf(); ++i) scene.Frame(kFrame);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_LT(std::abs(panel->position().x + 10), 0.1f);
}

}  // namespace
