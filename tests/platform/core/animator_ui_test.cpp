/*
 * Runs small scenes frame by frame to check the animator and the interface from outside. Objects
 * and components are set up first, Finish puts the first animation state in place, and Frame then
 * moves time on and handles queued pointer events. State hooks write to a log owned by the test,
 * whose order shows which states were entered and left. The interface tests lay out canvases and
 * buttons, then read back click counts and world positions.
 */
#include <gtest/gtest.h>

#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"

using namespace gg;

namespace {

// The log belongs to the test and has to outlive the hook. done is not reset on entry, so one hook
// object reports reaching the end a single time, however many updates follow.
struct HookLog : StateHook {
    std::vector<std::string>* log;
    explicit HookLog(std::vector<std::string>* l) : log(l) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& i) override { log->push_back("enter " + i.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& i) override { log->push_back("exit " + i.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& i) override {
        if (i.normalizedTime >= 1 && !done) {
            done = true;
            log->push_back("update " + i.name + " done");
        }
    }
    bool done = false;
};

TEST(Animator, TransitionsFollowParametersAndExitTimes) {
    Scene scene;
    std::vector<std::string> log;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->parameters = {{"Attack", false}, {"Dead", false}};
    auto walkHook = std::make_shared<HookLog>(&log);
    auto dieHook = std::make_shared<HookLog>(&log);
    ctrl->states = {{"Walk", 0.5f, true, {}, {walkHook}}, {"Attack", 0.3f, false, {}, {}}, {"Death", 0.4f, false, {}, {dieHook}}};
    // An empty source name lets the transition start from whichever state is current. The last
    // field is the exit time as a share of the state's length: nullopt leaves at once, 1 waits for
    // the end.
    ctrl->transitions = {
        {"Walk", "Attack", {{"Attack", true}}, std::nullopt},
        {"Attack", "Walk", {{"Attack", false}}, 1.0f},
        {"", "Death", {{"Dead", true}}, std::nullopt},
    };
    auto* o = scene.CreateObject("enemy");
    auto* anim = o->AddComponent<Animator>();
    anim->controller = ctrl;
    scene.Finish();
    EXPECT_TRUE(anim->IsInState("Walk"));
    anim->SetBool("Attack", true);
    scene.Frame(0.01f);
    EXPECT_TRUE(anim->IsInState("Attack"));
    anim->SetBool("Attack", false);
    scene.Frame(0.1f);
    EXPECT_TRUE(anim->IsInState("Attack")) << "waits for its exit time";
    // 0.1 + 0.25 = 0.35 s in a state 0.3 s long, so the exit time has now passed.
    scene.Frame(0.25f);
    EXPECT_TRUE(anim->IsInState("Walk"));
    anim->SetBool("Dead", true);
    scene.Frame(0.01f);
    EXPECT_TRUE(anim->IsInState("Death"));
    // 0.6 s runs past Death's 0.4 s with Dead still true; entering Death again would add lines to
    // the log.
    for (int i = 0; i < 30; ++i) scene.Frame(0.02f);
    EXPECT_TRUE(anim->IsInState("Death")) << "no transition from Death to itself";
    // Attack has no hook and so leaves no lines. Walk is left long before its 0.5 s are up, so its
    // hook reports no end.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Walk", "exit Walk", "enter Walk", "exit Walk", "enter Death", "update Death done"}));
}

TEST(Animator, ClipsStepSpritesAndInterpolateValues) {
    Scene scene;
    auto a = std::make_shared<SpriteAsset>();
    auto b = std::make_shared<SpriteAsset>();
    auto ctrl = std::make_shared<AnimatorController>();
    AnimationClip clip;
    clip.sprites = {{0, a}, {0.5f, b}};
    clip.localScale = {{0, {1, 1, 1}}, {1, {3, 1, 1}}};
    ctrl->states = {{"Pop", 1, false, {clip}, {}}};
    auto* o = scene.CreateObject("o");
    auto* sr = o->AddComponent<SpriteRenderer>();
    o->AddComponent<Animator>()->controller = ctrl;
    scene.Finish();
    // The first keys are applied by Finish, before a frame has run.
    EXPECT_EQ(sr->sprite, a);
    scene.Frame(0.25f);
    EXPECT_EQ(sr->sprite, a);
    // Scale goes from 1 to 3 over one second: 1 + 2 × 0.25 = 1.5 here, and 1 + 2 × 0.55 = 2.1
    // below. Sprites hold the last key reached instead.
    EXPECT_NEAR(o->localScale().x, 1.5f, 1e-4);
    scene.Frame(0.3f);
    EXPECT_EQ(sr->sprite, b);
    EXPECT_NEAR(o->localScale().x, 2.1f, 1e-4);
}

struct Clicks { int n = 0; };

TEST(Interface, TopmostElementTakesThePressAndButtonsClickOnlyWhenInteractable) {
    Scene scene;
    auto* cam = scene.CreateObject("Camera1");
    cam->AddComponent<Camera>();
    InstallInterfaceRaycaster(scene);
    auto* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // The listener keeps a reference to c, so the counter must last as long as taps are sent.
    auto makeButton = [&](const char* name, Vec2 at, Clicks& c) {
        auto* o = scene.CreateObject(name, canvas);
        o->SetLocalPosition(Vec3{at});
        auto* img = o->AddComponent<UIImage>();
        img->size = {200, 100};
        auto* b = o->AddComponent<Button>();
        b->AddListener([&c] { ++c.n; });
        return b;
    };
    Clicks under, over;
    Button* bUnder = makeButton("under", {0, 0}, under);
    // Around the centre, under spans x -100..100 and over -50..150, so a tap at +60 falls on both
    // and one at -80 on under alone.
    Button* bOver = makeButton("over", {50, 0}, over);  // later sibling: drawn on top
    auto* label = scene.CreateObject("label", bOver->object());
    // At 400 wide the label covers both tap points; if it caught hits, the tap at -80 would not
    // reach under.
    label->AddComponent<Text>()->size = {400, 400};    // texts do not catch hits
    scene.Finish();
    scene.Frame(0.01f);
    auto tap = [&](Vec2 view) {
        scene.QueuePointerEvent({PointerInput::Kind::Down, 0, view});
        scene.QueuePointerEvent({PointerInput::Kind::Up, 0, view});
        scene.Frame(0.01f);
    };
    const Vec2 centre{640, 360};
    tap(centre + Vec2{60, 0});   // both cover it: the upper one
    tap(centre + Vec2{-80, 0});  // only the lower one
    EXPECT_EQ(over.n, 1);
    EXPECT_EQ(under.n, 1);
    bOver->interactable = false;
    tap(centre + Vec2{60, 0});
    EXPECT_EQ(over.n, 1) << "a disabled button takes the press but does nothing";
    EXPECT_EQ(under.n, 1);
    EXPECT_EQ(bOver->StateColor(), bOver->disabledColor);
    bUnder->object()->SetActive(false);
    tap(centre + Vec2{-80, 0});
    EXPECT_EQ(under.n, 1);
}

TEST(Interface, AScreenCanvasFollowsTheCameraAndAWorldSpaceCanvasStaysOnItsObject) {
    Scene scene;
    auto* cam = scene.CreateObject("Camera1");
    cam->AddComponent<Camera>();
    auto* screen = scene.CreateObject("Screen")->AddComponent<Canvas>();
    auto* holder = scene.CreateObject("Slime");
    holder->SetLocalPosition({3, -2, 0});
    auto* labelObj = scene.CreateObject("Label", holder);
    labelObj->SetLocalPosition({0, 1, 0});
    labelObj->SetLocalScale({0.02f, 0.02f, 1});
    auto* label = labelObj->AddComponent<Canvas>();
    label->worldSpace = true;
    scene.Finish();
    // The camera moves after Finish, so the screen canvas can match it only by being placed again
    // during the frame.
    cam->SetLocalPosition({10, 4, -10});
    scene.Frame(0.01f);
    EXPECT_EQ(screen->gameObject().position().xy(), (Vec2{10, 4}));
    EXPECT_EQ(labelObj->position().xy(), (Vec2{3, -1}));
    EXPECT_FLOAT_EQ(labelObj->lossyScale().x, 0.02f) << "its own scale, not the view's";
    holder->SetLocalPosition({-5, 0, 0});
    scene.Frame(0.01f);
    EXPECT_EQ(labelObj->position().xy(), (Vec2{-5, 1}));
}

}  // namespace
