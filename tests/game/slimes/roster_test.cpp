/*
 * Checks how slimes are selected, placed on the castle, taken down, deleted and let go when a
 * battle starts. A placement is held twice, as a pointer in a shared list of 25 places and as an
 * index in the slime's record, and the tests watch that both agree. RosterWorld builds the scene,
 * and the tests then either call a component's handler directly or tap through the screen, running
 * frames wherever positions, panels or switches have to follow. Several switches are static and
 * outlive a scene, so they are reset before a world is built and after a test ends. The last tests
 * play the placement through by taps and load a faulty content file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/ButtonStartBattle.h"
#include "battle/StageCurrent.h"
#include "items/DetailSwitches.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/SendingMessage.h"
#include "presentation/SmallBehaviours.h"
#include "records/Holders.h"
#include "autoplay/PlayerInput.h"
#include "scenes/BattleBuilder.h"
#include "scenes/Content.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/RosterBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/Statics.h"
#include "art/Sprites.h"
#include "skills/SkillDatabase.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"
#include "tests/TempDir.h"

using namespace gg;

namespace {

constexpr float kFrame = 1.0f / 60;
// Expected marker positions are this point plus the offsets from art::CastlePlaces.
const Vec3 kCastlePivot{11.5f, -3.2f, 0};

// The presentation and the roster as the game builds them, with a stand-in castle.
struct RosterWorld {
    Scene scene;
    GameObject* castle = nullptr;
    GameObject* parent = nullptr;
    GameObject* panel = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    SlimeSelection* sel = nullptr;
    SlimeInventory* inv = nullptr;
    SlimeInventoryCopy* copy = nullptr;

    // The order matters. Statics left by an earlier world go first, the asset path is set before
    // anything is built, and the castle exists before the roster, whose place markers end up
    // beneath it. Objects are looked up only after Finish.
    void Build() {
        ResetGameStatics();
        GamePaths::assets = std::string(GG_SOURCE_DIR) + "/assets";
        PhysicsWorld::Install(scene);
        BuildPresentation(scene);
        castle = scene.CreateObject("GateWayMain");
        castle->SetLocalPosition(kCastlePivot);
        BuildRoster(scene);
        scene.Finish();
        parent = scene.Find("SlimeParent");
        ASSERT_TRUE(parent);
        ASSERT_EQ(parent->childCount(), 2);
        a = parent->child(0);
        b = parent->child(1);
        sel = scene.Find("SC")->GetComponent<SlimeSelection>();
        copy = scene.Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
        panel = scene.Find("Canvas")->FindChild("SlimeCascleUI");
        ASSERT_TRUE(panel);
        inv = panel->GetComponent<SlimeInventory>();
        // A few frames let the components start and derive their values before a test changes
        // anything.
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    static Slime& rec(GameObject* s) { return *s->GetComponent<SlimeState>()->slimeState; }
    // The 25 cells lie in five groups of five, so cell 17 is position 2 of group 3. Two layers sit
    // between a group and its cells, while the castle's markers hang directly under their group.
    GameObject* cell(int i) const { return panel->child(i / 5)->child(0)->child(0)->child(i % 5); }
    GameObject* marker(int i) const { return castle->FindChild("SlimePlaces")->child(i / 5)->child(i % 5); }
    // Writes both halves of a placement, the list entry and the record's index. It clears no
    // earlier place, so it suits a slime that is still in the field.
    void put(GameObject* s, int i) {
        // A negative place means the slime stays in the field. Without this return, -1 would
        // become a huge index when cast to size_t.
        if (i < 0) return;
        (*copy->SlimeList1)[size_t(i)] = s;
        rec(s).SlimePlaceIndex = i;
    }
    // Clones the database's own slime under SlimeParent, because the slime count in these tests is
    // that parent's number of children.
    GameObject* addSlime() {
        auto* db = parent->GetComponent<SlimeDB>();
        GameObject* s = scene.Instantiate(*db->InstantSlime, Vec3{0, 0, 10}, 0, parent);
        s->SetActive(true);
        return s;
    }
    GameObject* confirm() const { return scene.Find("Canvas")->FindChild("SlimeDeleteConfirmUI"); }
};

// Gives each test a newly built world, and clears the statics afterwards so that nothing carries
// over.
struct Roster : ::testing::Test, RosterWorld {
    void SetUp() override { Build(); }
    void TearDown() override { ResetGameStatics(); }
};

// A place number is group times five plus position, so 17 is 3 * 5 + 2. Cells and castle markers
// must agree on it, as a tap on a cell decides which marker the slime stands on.
TEST_F(Roster, CellsAndCastleMarkersNumberThePlacesByGroupAndPosition) {
    EXPECT_EQ(SlimeInInv::CellIndex(*cell(17)), 17);
    EXPECT_EQ(cell(17)->parent()->parent()->parent()->siblingIndex(), 3) << "group 3";
    EXPECT_EQ(cell(17)->siblingIndex(), 2) << "position 2";
    const auto spots = art::CastlePlaces();
    for (int i = 0; i < CastlePlaceCount; ++i) {
        EXPECT_EQ(SlimeInInv::CellIndex(*cell(i)), i);
        // The name matters too: a cell can be looked up in the scene as Place followed by its
        // number.
        EXPECT_EQ(cell(i)->name, "Place" + std::to_string(i));
        auto* onCas = marker(i)->GetComponent<SlimeOnCas>();
        ASSERT_TRUE(onCas);
        EXPECT_EQ(onCas->InvIndex, i);
        EXPECT_NEAR(marker(i)->position().x, kCastlePivot.x + spots[size_t(i)].x, 1e-4);
        EXPECT_NEAR(marker(i)->position().y, kCastlePivot.y + spots[size_t(i)].y, 1e-4);
    }
}

// Both holders point to one list, so a write through either is seen through the other at once.
TEST_F(Roster, ThePlaceListIsOneListUnderBothNames) {
    EXPECT_EQ(copy->SlimeList1.get(), inv->SlimeList.get());
    EXPECT_EQ(copy->SlimeList1->size(), 25u);
    (*inv->SlimeList)[3] = a;
    EXPECT_EQ(SlimeOnPlace(copy->SlimeList1, 3), a);
    // A holder given a new list (as a loaded game does) takes the other name along.
    copy->SlimeList1 = MakeSlimePlaceList();
    (*copy->SlimeList1)[9] = b;
    // Only one holder was given the new list, and the other takes it over during a frame.
    frames(1);
    EXPECT_EQ(SlimeOnPlace(inv->SlimeList, 9), b);
    // The slime entered at place 3 is gone, so the list was replaced and not merged.
    EXPECT_EQ(SlimeOnPlace(inv->SlimeList, 3), nullptr);
}

// One tap on a cell, with both slimes' places and the selection before and after it.
struct PlaceCase {
    const char* name;
    int aAt, bAt;     // before: -1 in the field
    char selected;    // 'A', 'B' or 0
    int tap;          // the cell tapped
    int aAfter, bAfter;
    char selectedAfter;
};

// GoogleTest finds this overload by name lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public Roster, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, TappingACell) {
    const PlaceCase& c = GetParam();
    put(a, c.aAt);
    put(b, c.bAt);
    auto pick = [&](char who) -> GameObject* { return who == 'A' ? a : who == 'B' ? b : nullptr; };
    sel->SelectedSlime = pick(c.selected);
    // The handler is called directly and no frame runs before the checks, so the tap alone must
    // leave the list, both records and the selection in their final state.
    cell(c.tap)->GetComponent<SlimeInInv>()->ClickedThisOneSlime();

    EXPECT_EQ(rec(a).SlimePlaceIndex, c.aAfter);
    EXPECT_EQ(rec(b).SlimePlaceIndex, c.bAfter);
    EXPECT_EQ(sel->SelectedSlime.get(), pick(c.selectedAfter));
    // Walks all 25 places, so a slime left behind in its old place fails as surely as one missing
    // from its new place.
    for (int i = 0; i < 25; ++i) {
        GameObject* expected = c.aAfter == i ? a : c.bAfter == i ? b : nullptr;
        EXPECT_EQ(SlimeOnPlace(copy->SlimeList1, i), expected) << "place " << i;
    }
    // A slime that came off the castle drops into the field.
    for (auto [s, before, after] : {std::tuple{a, c.aAt, c.aAfter}, std::tuple{b, c.bAt, c.bAfter}}) {
        // Leaves only slimes that had a place and lost it, such as B in the case where an unplaced
        // A takes place 3 from it.
        if (before == -1 || after != -1) continue;
        // The field look undoes the castle look: full field size instead of 0.3, gravity back on,
        // no mirroring and the ordinary drawing order.
        EXPECT_FLOAT_EQ(s->localScale().x, 0.5f);
        EXPECT_FLOAT_EQ(s->position().x, 0);
        EXPECT_FLOAT_EQ(s->position().y, 0);
        EXPECT_FLOAT_EQ(s->position().z, 10);
        EXPECT_FLOAT_EQ(s->GetComponent<Rigidbody2D>()->gravityScale(), 1);
        EXPECT_FALSE(s->GetComponent<SpriteRenderer>()->flipX);
        EXPECT_EQ(s->GetComponent<SpriteRenderer>()->sortingOrder, 1);
    }
}

// What happens to an occupant depends on where the selected slime comes from. An unplaced A
// tapping B's place sends B to the field, while A placed at 1 and tapping B's place 2 swaps them.
// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::Values(
    PlaceCase{"NothingSelectedEmptyPlace", -1, -1, 0, 4, -1, -1, 0},
    PlaceCase{"NothingSelectedSelectsTheOccupant", -1, 4, 0, 4, -1, 4, 'B'},
    PlaceCase{"PutOnAnEmptyPlace", -1, -1, 'A', 3, 3, -1, 'A'},
    PlaceCase{"PutOnAnOccupiedPlaceTakesTheOccupantDown", -1, 3, 'A', 3, 3, -1, 'A'},
    PlaceCase{"MoveToAnEmptyPlace", 1, -1, 'A', 6, 6, -1, 'A'},
    PlaceCase{"MoveBesideAnother", 5, 9, 'A', 10, 10, 9, 'A'},
    PlaceCase{"TapOwnPlaceTakesDown", 6, -1, 'A', 6, -1, -1, 'A'},
    PlaceCase{"SwapTwoPlaced", 1, 2, 'A', 2, 2, 1, 'A'},
    PlaceCase{"SwapAcrossGroups", 0, 24, 'B', 0, 24, 0, 'B'}),
    [](const auto& info) { return std::string(info.param.name); });

// Taking a slime down keeps it selected, and that is why the second tap on the now empty cell puts
// it back.
TEST_F(Roster, TappingTheOwnPlaceTwiceTakesDownAndPutsBack) {
    put(a, 12);
    sel->SelectedSlime = a;
    auto* c = cell(12)->GetComponent<SlimeInInv>();
    c->ClickedThisOneSlime();
    EXPECT_EQ(rec(a).SlimePlaceIndex, -1);
    EXPECT_EQ(SlimeOnPlace(copy->SlimeList1, 12), nullptr);
    c->ClickedThisOneSlime();
    EXPECT_EQ(rec(a).SlimePlaceIndex, 12);
    EXPECT_EQ(SlimeOnPlace(copy->SlimeList1, 12), a);
}

TEST_F(Roster, PlacedSlimesStandOnTheirMarkersAndThePanelShowsThem) {
    // Gives the slime a work index other than 0, so that the reset caused by placing it can be
    // seen.
    a->GetComponent<SlimeWork>()->WorkIndex = 1;
    put(a, 17);
    sel->SelectedSlime = a;
    SlimeCasUITrans::SwitchCasUI = true;
    // Time for the controller to switch the panel on and for the panel to slide to its shown
    // position.
    frames(40);
    ASSERT_TRUE(panel->activeSelf()) << "the controller opens the placement panel";
    EXPECT_NEAR(panel->position().x, scene.Find("SlimeCasShown")->position().x, 0.05) << "slid in";

    EXPECT_NEAR(a->position().x, marker(17)->position().x, 1e-4);
    EXPECT_NEAR(a->position().y, marker(17)->position().y, 1e-4);
    EXPECT_FLOAT_EQ(a->localScale().x, 0.3f);
    EXPECT_TRUE(a->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->sortingOrder, 10);
    // With gravity on, the body would fall away from its marker.
    EXPECT_FLOAT_EQ(a->GetComponent<Rigidbody2D>()->gravityScale(), 0);
    EXPECT_EQ(a->GetComponent<SlimeWork>()->WorkIndex, 0) << "a placed slime never works";
    EXPECT_TRUE(a->child(SlimeChildren::Gauges)->child(0)->activeSelf()) << "charge gauge on the castle";
    EXPECT_FALSE(b->child(SlimeChildren::Gauges)->child(0)->activeSelf());

    auto portrait = [&](int i) { return cell(i)->child(0)->GetComponent<UIImage>(); };
    auto level = [&](int i) { return cell(i)->child(0)->child(0)->GetComponent<Text>()->text; };
    EXPECT_EQ(portrait(17)->sprite, rec(a).SlimeSprite);
    EXPECT_TRUE(portrait(17)->sprite);
    EXPECT_EQ(level(17), "LV 1");
    // Changes the record while the panel is open: the cell must follow without being tapped or
    // reopened.
    rec(a).Level = 12;
    frames(2);
    EXPECT_EQ(level(17), "LV 12");
    EXPECT_FALSE(portrait(16)->sprite);
    EXPECT_EQ(level(16), "");
}

// The limit applies to the count before deleting: with two slimes it is refused, with three it
// goes ahead and leaves two. Each case builds its own world, because the first must not affect the
// second's count.
TEST(RosterDelete, NeedsMoreThanTwoSlimes) {
    struct Case { int extra; bool deleted; };
    for (Case c : {Case{0, false}, Case{1, true}}) {
        RosterWorld fresh;
        fresh.Build();
        for (int i = 0; i < c.extra; ++i) fresh.addSlime();
        fresh.frames(1);
        const int before = fresh.parent->childCount();
        // The slime is placed before it is deleted, to see what its entry in the list reads
        // afterwards.
        fresh.put(fresh.a, 4);
        fresh.sel->SelectedSlime = fresh.a;
        // Taps are off while a slime is selected, so a successful deletion has to switch them on
        // again.
        SlimeSelection::NowClickable = false;
        fresh.confirm()->SetActive(true);
        fresh.confirm()->GetComponent<SlimeDeleteConfirm>()->DeleteTheSlimeConfirm();
        auto* msg = fresh.scene.Find("Canvas")->FindChild("Message")->GetComponent<SendingMessage>();
        // The count and the message are read after a frame, once the deletion or the refusal has
        // taken effect.
        fresh.frames(1);
        EXPECT_EQ(fresh.parent->childCount(), c.deleted ? before - 1 : before) << before << " slimes";
        if (c.deleted) {
            EXPECT_FALSE(fresh.sel->SelectedSlime);
            EXPECT_TRUE(SlimeSelection::NowClickable);
            EXPECT_FALSE(fresh.confirm()->activeSelf());
            EXPECT_EQ(SlimeOnPlace(fresh.copy->SlimeList1, 4), nullptr) << "its place reads empty";
            EXPECT_FALSE(msg->Instant);
        } else {
            // A refusal changes nothing but the message: the selection, the open confirmation and
            // the slime's place all stay.
            ASSERT_TRUE(msg->Instant);
            EXPECT_EQ(msg->Instant->GetComponentInChildren<Text>(true)->text, "The number of slimes cannot be less than 2.");
            EXPECT_EQ(fresh.sel->SelectedSlime.get(), fresh.a);
            EXPECT_TRUE(fresh.confirm()->activeSelf());
            EXPECT_EQ(SlimeOnPlace(fresh.copy->SlimeList1, 4), fresh.a);
        }
    }
    // A plain TEST has no fixture to tidy up after it, so the statics are reset here.
    ResetGameStatics();
}

// Without a selected slime there is nothing to confirm, so the dialog switches itself off within a
// frame.
TEST_F(Roster, TheConfirmationClosesWithoutASelection) {
    confirm()->SetActive(true);
    frames(1);
    EXPECT_FALSE(confirm()->activeSelf());
}

TEST_F(Roster, ThirtySlimesAreTheMaximum) {
    while (parent->childCount() < 30) addSlime();
    // The maximum flag is recounted by the frame and not by adding a slime.
    frames(1);
    EXPECT_TRUE(SlimeNumberCounter::IsMaximumSlimeNow);
    sel->SelectedSlime = parent->child(29);
    confirm()->GetComponent<SlimeDeleteConfirm>()->DeleteTheSlimeConfirm();
    frames(2);
    EXPECT_EQ(parent->childCount(), 29);
    // One deletion, from 30 to 29, is enough to lift the maximum again.
    EXPECT_FALSE(SlimeNumberCounter::IsMaximumSlimeNow);
}

// A tap selects only if nothing is selected, taps are allowed and no battle runs. Each refusing
// case breaks just one of these conditions, so each is shown to block on its own.
TEST_F(Roster, TapsOnFieldSlimesSelectOnlyWhenAllowed) {
    struct Case { const char* name; bool preselectB; bool clickable; bool battle; bool selectsA; };
    const Case cases[] = {
        {"free", false, true, false, true},
        {"another is selected", true, true, false, false},
        {"taps are off", false, false, false, false},
        {"a battle runs", false, true, true, false},
    };
    for (const Case& c : cases) {
        // Everything a case depends on is set anew, because a successful tap leaves a selection
        // behind and turns further taps off.
        sel->SelectedSlime = c.preselectB ? b : nullptr;
        SlimeSelection::NowClickable = c.clickable;
        ButtonStartBattle::Clickable = !c.battle;
        // Cleared so that the camera position found here afterwards can only come from this tap.
        SlimeClick::OriginalCamPlace = {};
        const Vec3 cam = scene.Find("Camera1")->position();
        a->GetComponent<SlimeClick>()->OnMouseDown();
        EXPECT_EQ(sel->SelectedSlime.get() == a, c.selectsA) << c.name;
        if (c.selectsA) {
            EXPECT_FALSE(SlimeSelection::NowClickable) << c.name;
            EXPECT_FLOAT_EQ(SlimeClick::OriginalCamPlace.x, cam.x) << c.name;
            EXPECT_FLOAT_EQ(SlimeClick::OriginalCamPlace.z, cam.z) << c.name;
        } else {
            // A refused tap must leave the flag as it was, whether that was on or off.
            EXPECT_EQ(SlimeSelection::NowClickable, c.clickable) << c.name;
        }
    }
    // This flag is static, so the battle of the last case is ended here.
    ButtonStartBattle::Clickable = true;
}

TEST_F(Roster, AScreenTapOnAFieldSlimeSelectsItAndTheCameraZoomsOntoIt) {
    frames(60);  // settled on the ground
    EXPECT_NEAR(a->position().y, -3.5f, 0.1f) << "standing in the home field";
    // Goes through the screen position, unlike the direct handler calls above, so the slime must
    // also be where a finger can hit it.
    ASSERT_TRUE(play::TapObject(scene, *a));
    frames(2);
    EXPECT_EQ(sel->SelectedSlime.get(), a);
    auto* cam = scene.Find("Camera1");
    EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->orthographicSize, 1);
    EXPECT_NEAR(cam->position().x, a->position().x, 0.05);
    EXPECT_NEAR(cam->position().y, a->position().y, 0.05);
    EXPECT_TRUE(a->child(0)->activeSelf()) << "selection ring";
    EXPECT_TRUE(scene.Find("ButtonSlimePlace")) << "the slime menu is out";
    // A neighbour wandering through the close-up passes behind the picked slime, weapons too.
    auto order = [](GameObject* s) { return s->GetComponent<SpriteRenderer>()->sortingOrder; };
    auto weapon = [](GameObject* s) { return s->FindChild("BowHolder")->FindChild("Bow")->GetComponent<SpriteRenderer>()->sortingOrder; };
    EXPECT_GT(order(a), order(b));
    // The picked slime's weapon has to be drawn in front of the neighbour's body as well, or the
    // neighbour would pass between the slime and its bow.
    EXPECT_GT(weapon(a), order(b));
    // Let go, both stand in the same row again.
    sel->SelectedSlime = nullptr;
    frames(2);
    EXPECT_EQ(order(a), order(b));
    EXPECT_EQ(weapon(a), weapon(b));
}

TEST_F(Roster, StartingABattleClosesEveryPanel) {
    frames(60);
    ASSERT_TRUE(play::TapObject(scene, *a));
    frames(2);
    ASSERT_EQ(sel->SelectedSlime.get(), a);
    // Opens every panel at once, to show that the start of a battle closes each of them and not
    // just the one in front.
    SlimeCasUITrans::SwitchCasUI = true;
    MoveWorkUI::SwitchWorkUI = true;
    MoveStatusUI::SwitchStatusUI = true;
    CoreUI::SwitchCoreUI = true;
    EquipmentUI::SwitchEQUI = true;
    MaterialUI::SwitchMaterialUI = true;
    frames(30);
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_TRUE(scene.Find("ButtonSlimeWork"));
    // The battle is signalled by this flag alone. The switches must drop on the next frame, while
    // the panels need longer to slide away.
    ButtonStartBattle::Clickable = false;
    frames(1);
    EXPECT_FALSE(SlimeCasUITrans::SwitchCasUI || MoveWorkUI::SwitchWorkUI || MoveStatusUI::SwitchStatusUI || CoreUI::SwitchCoreUI ||
                 EquipmentUI::SwitchEQUI || MaterialUI::SwitchMaterialUI);
    frames(90);
    EXPECT_FALSE(panel->activeSelf()) << "slid away and switched off";
    // Find no longer returns the button once the menu is switched off.
    EXPECT_FALSE(scene.Find("ButtonSlimeWork")) << "the slime menu too";
    // The selection the battle dropped must not leave the field's slimes deaf to taps after it.
    ButtonStartBattle::Clickable = true;
    // Sets the camera position back and gives it two seconds, so that the tap on the second slime
    // is made on a settled view.
    CameraController::CameraPosition = 0;
    frames(120);
    ASSERT_TRUE(play::TapObject(scene, *b));
    frames(2);
    EXPECT_EQ(sel->SelectedSlime.get(), b) << "a slime can be selected after the battle";
}

TEST_F(Roster, StarterSlimesFightWithABowAndAStaff) {
    frames(2);
    EXPECT_EQ(rec(a).AttackType, "Physical");
    EXPECT_EQ(rec(b).AttackType, "Magical");
    EXPECT_GT(rec(a).PhysicalATK, 6);
    EXPECT_GT(rec(b).MagicalATK, 6);
    // The starters must differ in element as well as in kind of attack.
    EXPECT_NE(a->GetComponent<SlimeState>()->TypeOfElement, b->GetComponent<SlimeState>()->TypeOfElement);
}

}  // namespace

namespace {

// The whole way a player places both starter slimes, in the scene as the game assembles it.
TEST(RosterPlay, BothStarterSlimesArePlacedByTaps) {
    ResetGameStatics();
    GamePaths::assets = std::string(GG_SOURCE_DIR) + "/assets";
    Scene scene;
    PhysicsWorld::Install(scene);
    // Needed here because buttons and cells are tapped on the screen, where RosterWorld's tests
    // call the cells' handlers directly.
    InstallInterfaceRaycaster(scene);
    BuildPresentation(scene);
    BuildBattleField(scene);
    BuildRoster(scene);
    scene.Finish();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    };
    frames(60);
    GameObject* parent = scene.Find("SlimeParent");
    auto* copy = scene.Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
    // The loop number serves as both slime and place: slime 0 goes to place 0 and slime 1 to place
    // 1.
    for (int k = 0; k < 2; ++k) {
        GameObject* slime = parent->child(k);
        ASSERT_TRUE(play::TapObject(scene, *slime)) << "slime " << k;
        frames(30);
        GameObject* placeButton = scene.Find("ButtonSlimePlace");
        ASSERT_TRUE(placeButton && play::TapObject(scene, *placeButton)) << "slime " << k;
        frames(30);
        GameObject* cell = scene.Find("Place" + std::to_string(k));
        // Checked before the tap, so that a cell covered by something else fails here with the
        // slime's number and not later as a missing placement.
        ASSERT_TRUE(cell && play::Reaches(scene, *cell)) << "slime " << k;
        play::TapObject(scene, *cell);
        frames(1);
        // Leaving drops the selection. While the first slime stayed selected, a tap on the second
        // would be ignored.
        ASSERT_TRUE(play::TapObject(scene, *scene.Find("ButtonCancel")));
        frames(60);
        EXPECT_EQ(SlimeOnPlace(copy->SlimeList1, k), slime);
    }
    frames(5);
    auto start = scene.FindAll<ButtonStartBattle>(true);
    ASSERT_FALSE(start.empty());
    // Ties placement to battle: the start button has to find the slimes that the taps put into the
    // list.
    EXPECT_TRUE(start.front()->CheckIfThereIsSomething()) << "the start button sees the placed slimes";
    auto spots = art::CastlePlaces();
    GameObject* castle = scene.Find("GateWayMain");
    EXPECT_NEAR(parent->child(1)->position().x, castle->position().x + spots[1].x, 1e-3);
    ResetGameStatics();
}

}  // namespace

namespace {

// All problems must arrive in a single ContentError, so reading has to go on after the first one.
TEST(RosterContent, ABadSlimeFileNamesEveryProblem) {
    const testdir::TempDir tmp{"gg-roster-content"};
    const std::filesystem::path& dir = tmp.path;
    {
        // The stream lives in its own block, so the file is closed and fully written before the
        // roster reads it.
        std::ofstream out(dir / "slimes.json");
        // Holds four separate problems: the groundY field, the rank Q, the weapon's extra colour
        // field and a single starter where two are expected.
        out << R"({"template": {"colliderSize": [1, 1], "groundY": 3},
                   "starters": [{"name": "Solo", "rank": "Q", "x": 0,
                                 "core": {"id": 1, "name": "c", "rank": "C", "STR": 1, "INT": 1, "DEX": 1, "LUK": 1,
                                          "fire": 0, "ice": 0, "light": 0, "dark": 0},
                                 "weapon": {"id": 1, "name": "w", "rank": "C", "icon": "bow", "attack": "Physical",
                                            "physical": 1, "magical": 0, "critical": 0, "fire": 0, "ice": 0, "light": 0, "dark": 0,
                                            "colour": "red"}}],
                   "auras": []})";
    }
    // The asset path is static, so it is saved here and put back after the catch for the tests
    // that follow.
    const auto saved = GamePaths::assets;
    GamePaths::assets = dir;
    Scene scene;
    PhysicsWorld::Install(scene);
    try {
        BuildRoster(scene);
        // Reached only if building did not throw.
        FAIL() << "a bad file must not build";
    } catch (const ContentError& e) {
        const std::string m = e.what();
        for (const char* part : {"slimes.json: top level.template, field \"groundY\"", "top level.starters[0], field \"rank\"",
                                 "weapon, field \"colour\": unknown field", "field \"starters\": expected exactly two"})
            EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
    }
    GamePaths::assets = saved;
    ResetGameStatics();
}

}  // namespace
