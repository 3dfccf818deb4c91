// The slime creator in the real game scene, driven by taps: items in and out of its slots, the
// create button and its refusals, the material bonus, the creation bar, the new slime, the lever's
// egg sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "aids/LifetimeStats.h"
#include "creation/EggSequence.h"
#include "creation/CreatorPanel.h"
#include "creation/ScripCreate.h"
#include "creation/SlimeHomeward.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/ItemRefactorizing.h"
#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "presentation/SendingMessage.h"
#include "presentation/InventoryPanel.h"
#include "records/Holders.h"
#include "records/SaveSystem.h"
#include "scenes/CreatorBuilder.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "scenes/Statics.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "tests/game/records/SaveTestUtil.h"

using namespace gg;

namespace {

// The scene moves only when a test runs frames of this fixed length, so the waits below are game
// time counted in sixtieths of a second and do not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60;
constexpr int kFlameCore = 6;      // rank C, fire
constexpr int kPlainCore = 1;      // rank D, no element
constexpr int kLuckyClover = 11;   // LUK +1
constexpr int kGrowthElixir = 36;  // one core level up
constexpr int kMoonHerb = 12;      // no bonus
constexpr int kIronOre = 7;

// Each test gets its own scene and its own save directory. The raw pointers are looked up once in
// SetUp and belong to the scene, so they hold as long as the scene does. The directory is declared
// before the scene and is therefore destroyed after it.
struct Creator : ::testing::Test {
    savetest::TempDir dir;
    Scene scene;
    CoreInventory* cores = nullptr;
    MaterialInventory* materials = nullptr;
    CoreInventory* coreSlot = nullptr;
    MaterialInventory* materialSlot = nullptr;
    ScripCreate* creator = nullptr;
    GameObject* slimeParent = nullptr;
    GameObject* canvas = nullptr;

    // The order matters: the game's statics outlive a test and are reset first, then both paths
    // are set so that the build already sees the test's own directory, and the lookups wait until
    // the scene is finished. Three frames then run, so a test body starts with a scene in motion.
    void SetUp() override {
        ResetGameStatics();
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir.path;
        BuildGameScene(scene);
        scene.Finish();
        cores = scene.Find("CoreInventory")->GetComponent<CoreInventory>();
        materials = scene.Find("MaterialInventory")->GetComponent<MaterialInventory>();
        coreSlot = scene.Find("CoreInventory_Creator")->GetComponent<CoreInventory>();
        materialSlot = scene.Find("MaterialInventory_Creator")->GetComponent<MaterialInventory>();
        creator = scene.Find("Creator")->GetComponent<ScripCreate>();
        slimeParent = scene.Find("SlimeParent");
        canvas = scene.Find("Canvas");
        frames(3);
    }
    // The scene still exists here, because gtest destroys the fixture after TearDown. The data
    // path is static and would otherwise go on naming this test's directory.
    void TearDown() override {
        GamePaths::dataDir.clear();
        ResetGameStatics();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: 1.2 seconds give 72.5, cut to 72. Plain truncation
    // would lose a frame whenever the product came out just below a whole number.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }

    // The databases are inventories too, with the item's id as the slot number. What comes back is
    // the catalogue's record, so a test that wants to change one makes a deep copy first.
    CoreRef catalogueCore(int id) { return scene.Find("DatabaseCore")->GetComponent<CoreInventory>()->ReturnIndexCore(id); }
    MaterialRef catalogueMaterial(int id) { return scene.Find("DatabaseMT")->GetComponent<MaterialInventory>()->ReturnIndexMaterial(id); }
    // Gives the player a core (as a drop would) and returns its slot.
    int giveCore(int id) {
        // The slot must be read before the core is added: afterwards the first empty slot is the
        // next one.
        int at = cores->FindEmptyFirstIndex();
        EXPECT_TRUE(cores->AddCore(*catalogueCore(id)));
        return at;
    }
    int giveMaterial(int id, int amount = 1) {
        // The amount is written into a deep copy, since writing it into the catalogue's record
        // would change what later lookups return. The slot is searched by kind after the add,
        // which gives the right one whether the items joined a stack or started a new one.
        MaterialRef m = MaterialInventory::DeepCopyMT(*catalogueMaterial(id));
        m->Amount = amount;
        EXPECT_TRUE(materials->AddMaterialAmount(*m));
        return materials->IsThereSuchMaterialReturnIndex(id);
    }

    GameObject* panel() const { return canvas->FindChild("SlimeCreatorUI"); }
    GameObject* inventoryPanel() const { return canvas->FindChild("InventoryUI"); }
    // The cells hang two levels below the scroll view, and a cell's child number is the number of
    // the inventory slot it shows. That is why the slots returned by giveCore and giveMaterial can
    // be used as cell numbers.
    GameObject* grid(const char* view) const { return inventoryPanel()->FindChild(view)->child(0)->child(0); }
    GameObject* coreCell(int i) const { return grid("ScrollViewCore")->child(i); }
    GameObject* materialCell(int i) const { return grid("ScrollViewMaterial")->child(i); }
    GameObject* inPanel(const char* name) const { return below(panel(), name); }
    // Depth-first search with its own stack, root included. The last child is visited first, so a
    // name that occurs twice below the root gives the later branch. A missing name gives null,
    // which tap reports as a failure.
    static GameObject* below(GameObject* root, const char* name) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->name == name) return o;
            for (int i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
        }
        return nullptr;
    }
    GameObject* part(int i) const { return scene.Find("Creator")->FindChild("Parts")->child(i); }
    Animator* animator(GameObject* o) const { return o->GetComponent<Animator>(); }

    // As a player does it: taps on what is on screen, a frame for the tap to arrive.
    void tap(GameObject* o) {
        // A failed ASSERT leaves this helper but not the test that called it, so the first failure
        // reported is the one to read; those after it may merely follow from it.
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(play::TapObject(scene, *o)) << o->name << " is not reachable";
        frames(1);
    }
    void goToCreatorRoom() {
        // The view is chosen directly instead of by a swipe, and the wait gives the camera time to
        // get there. Taps need it, because an object out of sight is not reachable.
        CameraController::CameraPosition = kCreatorView;
        seconds(1.5);
    }
    // The creator brings the inventory in with it, so once this returns a test can tap tabs and
    // cells without opening anything else. The second of waiting lets the panels arrive.
    void openCreator() {
        goToCreatorRoom();
        tap(scene.Find("Creator"));
        seconds(1);
        ASSERT_TRUE(ButtonSwitSC::SwitSC);
    }
    void tapTab(const char* name) { tap(below(inventoryPanel(), name)); }
    // A core and a material of the given kinds into the open creator, by taps.
    void fillCreator(int coreId, int materialId) {
        const int coreAt = giveCore(coreId);
        openCreator();
        putCoreIn(coreAt);
        putMaterialIn(giveMaterial(materialId));
    }
    // The tab comes first because a cell can be tapped only while its view is showing. A further
    // core can then be tapped directly, as the tab stays chosen.
    void putCoreIn(int slot) {
        tapTab("TabCores");
        tap(coreCell(slot));
    }
    void putMaterialIn(int slot) {
        tapTab("TabMaterials");
        tap(materialCell(slot));
    }
    // Texts of the messages now showing, in child order. Tests take the last one as the newest,
    // and an empty result means that nothing is being said.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (int i = 0; i < canvas->childCount(); ++i) {
            GameObject* c = canvas->child(i);
            if (c->name == "Message" && c->activeSelf())
                if (GameObject* t = c->FindChild("Text")) out.push_back(t->GetComponent<Text>()->text);
        }
        return out;
    }
    int slimes() const { return LiveSlimeCount(*slimeParent); }
    // Puts slimes under the parent straight from the prefab, past the creator and its limit, to
    // reach a given count quickly. The new ones count in slimes() at once. Returns the last one,
    // or null when n is 0.
    GameObject* addSlimes(int n) {
        GameObject* last = nullptr;
        auto* db = slimeParent->GetComponent<SlimeDB>();
        for (int i = 0; i < n; ++i) last = scene.Instantiate(*db->InstantSlime, Vec3{0, 0, 10}, 0, slimeParent);
        return last;
    }
    // Finds a core by kind, for when it may have changed its slot on the way out of the creator.
    // The first match wins, and -1 means there is none.
    int slotOfCore(int id) const {
        for (int i = 0; i < cores->ReturnLength(); ++i)
            if (cores->ReturnIndexCore(i)->coreID == id) return i;
        return -1;
    }
    // Compares references, not ids, so a second core of the same kind does not count. It covers
    // the player's inventory and the creator's slot, the two places a core could be left in by
    // mistake.
    bool inAnyInventory(const CoreRef& c) const {
        for (auto& r : cores->cores)
            if (r == c) return true;
        return coreSlot->cores[0] == c;
    }
};

TEST_F(Creator, ANewGameMakesAThirdSlimeFromACoreAndAMaterialThatLivesOnTheHomeFieldAndInTheSave) {
    const int coreAt = giveCore(kFlameCore);
    const int clover = giveMaterial(kLuckyClover, 3);
    // A second reference to the same record, with which the test can follow the core from the
    // inventory through the creator's slot into the slime. The luck is copied out as a number
    // because the bonus is later written into this very record.
    CoreRef core = cores->ReturnIndexCore(coreAt).share();
    const float luck = core->LUKOri;
    ASSERT_EQ(slimes(), 2);
    // The count is compared with its value before the creation, so the test does not depend on it
    // starting at zero.
    const std::int64_t created = LifetimeStats::Get(LifetimeStats::Stat::SlimesCreated);

    openCreator();
    EXPECT_TRUE(ButtonSwitch::Swit) << "the inventory comes in beside the creator";
    putCoreIn(coreAt);
    putMaterialIn(clover);
    EXPECT_EQ(coreSlot->cores[0], core) << "the very record moved in";
    // Of three clovers one went in, which leaves two. The same two must remain after the creation,
    // when the one in the slot has been used up.
    EXPECT_EQ(materials->HowManyItems(kLuckyClover), 2);
    EXPECT_EQ(materialSlot->materials[0]->Amount, 1);

    tap(inPanel("ButtonCreate"));
    EXPECT_TRUE(ScripCreate::IsCreation);
    // The bar takes ten seconds, so after five it must be half full. The tolerance of 0.03 is 0.3
    // seconds of draining, or 18 frames, enough for the frames that the taps themselves take.
    seconds(5);
    EXPECT_FALSE(ButtonSwitSC::SwitSC) << "the panel stays shut while the bar drains";
    EXPECT_FALSE(ButtonSwitch::Swit);
    const float half = scene.Find("Creator")->FindChild("CreationBar")->GetComponent<UIImage>()->fillAmount;
    EXPECT_NEAR(half, 0.5f, 0.03f);
    EXPECT_EQ(slimes(), 2) << "nothing yet, half-way";
    seconds(5);
    EXPECT_FALSE(ScripCreate::IsCreation);
    ASSERT_EQ(slimes(), 3);
    EXPECT_EQ(LifetimeStats::Get(LifetimeStats::Stat::SlimesCreated), created + 1) << "the lifetime statistics hear of the creation";

    GameObject* made = creator->LastMade();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), slimeParent);
    Slime& rec = *made->GetComponent<SlimeState>()->slimeState;
    EXPECT_EQ(rec.UsedCore, core) << "the slime carries the very core";
    EXPECT_EQ(rec.Level, 1);
    EXPECT_EQ(rec.SlimeRank, core->coreRank) << "a new slime of the core's rank";
    EXPECT_FLOAT_EQ(core->LUKOri, luck + 1) << "the clover's bonus";
    EXPECT_FALSE(inAnyInventory(core)) << "the core belongs to the slime only";
    // An empty slot holds a record with id 0, not a null reference, so emptiness is tested by the
    // id here and in the other tests.
    EXPECT_EQ(coreSlot->cores[0]->coreID, 0);
    EXPECT_EQ(materialSlot->materials[0]->materialID, 0);
    EXPECT_EQ(materials->HowManyItems(kLuckyClover), 2) << "the material is used up";
    EXPECT_EQ(made->GetComponent<SlimeState>()->TypeOfElement, 1) << "a fire core makes a fire slime";

    // Two waits, eight seconds together: after the first the slime must be visible and tappable
    // near the creator, after the second it must have walked to the home field, between -9 and 9.
    seconds(1.2);
    EXPECT_TRUE(play::Reaches(scene, *made)) << "it comes to rest in sight, under no control";
    seconds(6.8);
    const float x = made->position().x;
    EXPECT_GE(x, -9.0f) << "it found its way to the home field";
    EXPECT_LE(x, 9.0f);

    // Quitting writes the save. Reading the file back shows that the third slime is on disk and
    // not just in the scene.
    scene.ApplicationQuit();
    auto loaded = SaveSystem::Read(GamePaths::SaveFile());
    ASSERT_TRUE(loaded.data);
    EXPECT_EQ(loaded.data->NumberOfSlime, 3);
}

// Calls the bonus step directly, without panel, taps or bar, so that every row of the table can be
// checked in one scene.
TEST_F(Creator, TheMaterialBonusChangesTheBaseValuesOfItsTableAndTheCoreIsReDerived) {
    struct Case {
        int material;
        float str, intel, dex, luk, fire, ice, light, dark;
        int level;
    };
    // Each row gives what the material adds to the flame core's base values. Material 39, for
    // example, must raise DEX and LUK by 3 and leave the other six values and the level alone,
    // while 36 raises nothing but the level. The moon herb's row of zeros checks that a material
    // without a bonus changes nothing.
    const Case cases[] = {
        {11, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {23, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {24, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {25, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {27, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {29, 0, 2, 0, 0, 0, 0, 0, 0, 0},
        {31, 2, 2, 0, 0, 0, 0, 0, 0, 0}, {32, 0, 0, 0, 0, 2, 0, 0, 0, 0}, {33, 0, 0, 0, 0, 0, 2, 0, 0, 0},
        {34, 0, 0, 0, 0, 0, 0, 2, 0, 0}, {35, 0, 0, 0, 0, 0, 0, 0, 2, 0}, {36, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {38, 0, 0, 1, 1, 0, 0, 0, 0, 0}, {39, 0, 0, 3, 3, 0, 0, 0, 0, 0}, {kMoonHerb, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("material " + std::to_string(c.material));
        // Two separate copies: one goes into the slot and is changed, the other stays as it was
        // for the comparison. With one shared record the differences would come out as zero. Fresh
        // copies for each row also keep bonuses from adding up.
        CoreRef before = CoreInventory::DeepCopyCore(*catalogueCore(kFlameCore));
        coreSlot->cores[0] = CoreInventory::DeepCopyCore(*before);
        materialSlot->materials[0] = MaterialInventory::DeepCopyMT(*catalogueMaterial(c.material));
        creator->CoreValueAdded();
        const Core& after = *coreSlot->cores[0];
        EXPECT_FLOAT_EQ(after.STROri, before->STROri + c.str);
        EXPECT_FLOAT_EQ(after.INTOri, before->INTOri + c.intel);
        EXPECT_FLOAT_EQ(after.DEXOri, before->DEXOri + c.dex);
        EXPECT_FLOAT_EQ(after.LUKOri, before->LUKOri + c.luk);
        EXPECT_FLOAT_EQ(after.Originalfire, before->Originalfire + c.fire);
        EXPECT_FLOAT_EQ(after.Originalice, before->Originalice + c.ice);
        EXPECT_FLOAT_EQ(after.Originallight, before->Originallight + c.light);
        EXPECT_FLOAT_EQ(after.Originaldark, before->Originaldark + c.dark);
        EXPECT_EQ(after.coreLevel, before->coreLevel + c.level);
        // Deriving a second time must change nothing. If the bonus had been added without working
        // out the core again, power and price would still belong to the old values, and this
        // freshly derived copy would differ from them.
        Core expect = after;
        ItemRefactorizing::ChangingCore(expect);
        EXPECT_FLOAT_EQ(after.corePower, expect.corePower) << "derived at its new values and level";
        EXPECT_EQ(after.price, expect.price);
    }
}

TEST_F(Creator, AGrowthElixirMakesASlimeWhoseCoreIsOneLevelHigher) {
    const int coreAt = giveCore(kFlameCore);
    CoreRef core = cores->ReturnIndexCore(coreAt).share();
    // Level and power are copied as numbers, because the creation changes the record in place and
    // the reference would show the new values on both sides of the comparison.
    const int level = core->coreLevel;
    const float power = core->corePower;
    openCreator();
    putCoreIn(coreAt);
    putMaterialIn(giveMaterial(kGrowthElixir));
    tap(inPanel("ButtonCreate"));
    // Half a second more than the bar needs, so the slime exists whatever frame the creation ends
    // on.
    seconds(10.5);
    ASSERT_EQ(slimes(), 3);
    const Core& used = *creator->LastMade()->GetComponent<SlimeState>()->slimeState->UsedCore;
    EXPECT_EQ(used.coreLevel, level + 1);
    EXPECT_GT(used.corePower, power) << "its values follow the new level";
}

// The two cores show the exchange. The first goes in and leaves its slot empty; the second goes in
// and the first takes the second's slot; when the second is taken out again it lands in the slot
// the first one left. No core is copied or lost, which the comparisons by reference prove.
TEST_F(Creator, TappingItemsInSwapsCoresAndKeepsAMaterialStackWhole) {
    const int first = giveCore(kFlameCore), second = giveCore(kPlainCore);
    CoreRef a = cores->ReturnIndexCore(first).share(), b = cores->ReturnIndexCore(second).share();
    const int ore = giveMaterial(kIronOre, 5);
    openCreator();

    putCoreIn(first);
    EXPECT_EQ(coreSlot->cores[0], a);
    EXPECT_EQ(cores->ReturnIndexCore(first)->coreID, 0) << "whatever was in the creator (nothing) takes the tapped slot";
    tap(coreCell(second));
    EXPECT_EQ(coreSlot->cores[0], b);
    EXPECT_EQ(cores->ReturnIndexCore(second), a) << "the tapped slot now holds the core that was in the creator";

    putMaterialIn(ore);
    EXPECT_EQ(materials->HowManyItems(kIronOre), 4);
    // Tapping the same stack again exchanges like for like: the ore in the creator goes back,
    // making five, and another comes out, leaving four. The slot must end with an amount of 1, not
    // 2.
    tap(materialCell(ore));
    EXPECT_EQ(materials->HowManyItems(kIronOre), 4) << "one out, one back";
    EXPECT_EQ(materialSlot->materials[0]->materialID, kIronOre);
    EXPECT_EQ(materialSlot->materials[0]->Amount, 1);

    // Out again through the icons in the panel.
    tap(inPanel("CoreSlot")->FindChild("Icon"));
    tap(inPanel("MaterialSlot")->FindChild("Icon"));
    EXPECT_EQ(coreSlot->cores[0]->coreID, 0);
    EXPECT_EQ(materialSlot->materials[0]->materialID, 0);
    EXPECT_EQ(materials->HowManyItems(kIronOre), 5);
    EXPECT_EQ(cores->ReturnIndexCore(first), b) << "back into the first empty slot";
}

TEST_F(Creator, AFullMaterialInventoryBlocksTheSwapAndTheRemovalOfAKindItHasNoStackOf) {
    openCreator();
    const int herb = giveMaterial(kMoonHerb);
    // This was the only herb, so its stack falls to nothing. It must be gone from the inventory
    // before the filling starts, or the herb in the creator would have a stack to return to.
    putMaterialIn(herb);
    frames(1);  // the emptied stack clears
    ASSERT_FALSE(materials->IsThereSuchMaterial(kMoonHerb));
    // Hands out one of each kind until no slot is empty, passing over catalogue entries with id 0
    // and the herb. Leaving out the herb is the point: the inventory is then full and has no stack
    // that the herb could join.
    for (int id = 1; materials->FindEmptyFirstIndex() != -1; ++id)
        if (id != kMoonHerb && catalogueMaterial(id)->materialID) giveMaterial(id);
    const int ore = materials->IsThereSuchMaterialReturnIndex(kIronOre);
    const int before = materials->HowManyItems(kIronOre);

    // The ore's stack has to make room for nothing and can spare one, so the only obstacle to the
    // swap is the way back for the herb. A swap that took the ore first and then failed would show
    // in its count.
    tap(materialCell(ore));
    EXPECT_EQ(materialSlot->materials[0]->materialID, kMoonHerb) << "no swap: the herb could not come back";
    EXPECT_EQ(materials->HowManyItems(kIronOre), before);
    tap(inPanel("MaterialSlot")->FindChild("Icon"));
    EXPECT_EQ(materialSlot->materials[0]->materialID, kMoonHerb) << "no removal either";
}

TEST_F(Creator, ACoreDraggedFromTheGridOntoTheCreatorSwapsWithTheOneInIt) {
    const int first = giveCore(kFlameCore), second = giveCore(kPlainCore);
    CoreRef a = cores->ReturnIndexCore(first).share(), b = cores->ReturnIndexCore(second).share();
    openCreator();
    putCoreIn(first);
    // Two more frames, so that a details window opened late by the same tap would be noticed.
    frames(2);
    EXPECT_FALSE(CoreUI::SwitchCoreUI) << "the tap put it in instead of opening its details";
    auto drag = [&](GameObject* from, GameObject* onto) {
        // Both points are taken before the press, because the icon moves with the pointer once the
        // drag has begun.
        const Vec2 at = play::ScreenPointOf(*from), to = play::ScreenPointOf(*onto);
        play::Press(scene, at);
        frames(1);
        // The pointer moves in six equal steps with a frame for each, so the third is half-way.
        // The game thus sees a drag in progress; a jump from press to release could pass for a
        // tap.
        for (int k = 1; k <= 6; ++k) {
            play::MoveTo(scene, at + (to - at) * (float(k) / 6));
            frames(1);
        }
        play::Release(scene, to);
        frames(2);
    };
    drag(coreCell(second)->child(0), inPanel("CoreSlot"));
    EXPECT_EQ(coreSlot->cores[0], b);
    EXPECT_EQ(cores->ReturnIndexCore(second), a);
    // An empty slot's icon does not move, and its drop changes nothing.
    drag(coreCell(first)->child(0), inPanel("CoreSlot"));
    // The first slot was emptied when its core was tapped in, which makes it the empty one here.
    // Had the drop counted, the creator would have lost its core to that slot.
    EXPECT_EQ(coreSlot->cores[0], b);
    // A material never goes in by a drag.
    const int herb = giveMaterial(kMoonHerb);
    tapTab("TabMaterials");
    drag(materialCell(herb)->child(0), inPanel("MaterialSlot"));
    // The same herb would go in by a tap, so the empty slot and the unchanged count show that the
    // drag alone is refused.
    EXPECT_EQ(materialSlot->materials[0]->materialID, 0);
    EXPECT_EQ(materials->HowManyItems(kMoonHerb), 1);
}

TEST_F(Creator, TapsOnTheInventoryPutNothingInWhileTheCreatorIsClosed) {
    // Opens the inventory by its own button and then makes the same taps as putCoreIn. The only
    // difference is that the creator is closed, and the core must stay where it is.
    const int coreAt = giveCore(kFlameCore);
    tap(scene.Find("ButtonInventory"));
    seconds(1);
    tapTab("TabCores");
    tap(coreCell(coreAt));
    EXPECT_EQ(coreSlot->cores[0]->coreID, 0);
    EXPECT_EQ(cores->ReturnIndexCore(coreAt)->coreID, kFlameCore);
}

TEST_F(Creator, TheCreateButtonAsksForBothItemsAndRefusesAThirtyFirstSlime) {
    const int coreAt = giveCore(kFlameCore);
    const int herb = giveMaterial(kMoonHerb);
    openCreator();
    // The steps share one scene and run in order, each starting from the slots the one before it
    // left.
    struct Step {
        const char* what;
        std::function<void()> before;
        const char* message;
    };
    // Slots go from empty, to a core alone, to a herb alone, to both. The last step looks the core
    // up by kind, since taking it out may have put it in another slot. A new game has two slimes
    // and 28 more make thirty, so with both items in place the limit is the only reason left to
    // refuse.
    const Step steps[] = {
        {"both empty", [] {}, "Please insert core and material"},
        {"only a core", [&] { putCoreIn(coreAt); }, "Please insert core and material"},
        {"only a material", [&] { tap(inPanel("CoreSlot")->FindChild("Icon")); putMaterialIn(herb); }, "Please insert core and material"},
        {"thirty slimes", [&] { putCoreIn(slotOfCore(kFlameCore)); addSlimes(28); frames(2); }, "The amount of Slimes cannot be more than 30."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        // Without this wait an old message could still be on screen, and since three steps expect
        // the same text, a button that said nothing would pass unnoticed.
        seconds(3);  // earlier messages leave
        tap(inPanel("ButtonCreate"));
        frames(2);
        EXPECT_FALSE(ScripCreate::IsCreation);
        EXPECT_TRUE(ButtonSwitSC::SwitSC) << "nothing else changes";
        std::vector<std::string> shown = messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), s.message);
    }
}

TEST_F(Creator, TheLimitReachedWhileTheBarDrainsEndsTheCreationSilentlyWithBothItemsStillIn) {
    // The limit is reached after the button has accepted the creation: two slimes and 28 more make
    // thirty, two seconds into the bar. Waiting nine more gives eleven, past the bar's end, where
    // the count is tested again. The items are used up only when a slime is made, so both must
    // still be in their slots.
    fillCreator(kFlameCore, kMoonHerb);
    tap(inPanel("ButtonCreate"));
    seconds(2);
    addSlimes(28);
    seconds(9);
    EXPECT_FALSE(ScripCreate::IsCreation);
    EXPECT_EQ(slimes(), 30);
    EXPECT_EQ(coreSlot->cores[0]->coreID, kFlameCore);
    EXPECT_EQ(materialSlot->materials[0]->materialID, kMoonHerb);
    EXPECT_TRUE(TransFormUISC::clickable) << "the panel can be opened again";
    EXPECT_EQ(scene.Find("Creator")->FindChild("CreationBar")->GetComponent<UIImage>()->fillAmount, 1.0f);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Creator, TappingTheCreatorDuringACreationOpensNothingAndTheHalvesClose) {
    fillCreator(kFlameCore, kMoonHerb);
    GameObject* upper = part(creator_parts::UpperHalf);
    GameObject* lower = part(creator_parts::LowerHalf);
    // The distance between the halves while the creator is open, measured before the button starts
    // closing them. The check below compares with it and so does not depend on where the machine
    // stands.
    const float gap = upper->position().y - lower->position().y;
    tap(inPanel("ButtonCreate"));
    // The panel needs this time to slide away before a tap can reach the machine behind it. The
    // second wait would let a panel opened by that tap come in.
    seconds(1.5);
    tap(scene.Find("Creator"));
    seconds(1);
    EXPECT_FALSE(ButtonSwitSC::SwitSC);
    EXPECT_FALSE(ButtonSwitch::Swit) << "not even the inventory";
    EXPECT_EQ(panel()->activeSelf(), false) << "slid away";
    EXPECT_LT(upper->position().y - lower->position().y, gap - 1.5f) << "the halves closed";
    EXPECT_TRUE(scene.Find("Creator")->FindChild("CreationBar")->child(0)->activeSelf()) << "the bar shows";
}

TEST_F(Creator, TheLeverWithOnlyACoreMovesButStartsNothing) {
    const int coreAt = giveCore(kFlameCore);
    openCreator();
    putCoreIn(coreAt);
    tap(inPanel("ButtonCloseCreator"));  // the inventory beside the creator covers the lever
    seconds(1);
    tap(scene.Find("Rev"));
    // Looks at the lever twice: pulled after two frames, up again three seconds later. The
    // remaining checks show that nothing else moved, the core stayed in and the panel can still be
    // opened.
    frames(2);
    EXPECT_TRUE(animator(scene.Find("Rev"))->IsInState("Pulled"));
    seconds(3);
    EXPECT_TRUE(animator(scene.Find("Rev"))->IsInState("Up")) << "and back";
    EXPECT_FALSE(ClickRev::SequenceRunning);
    EXPECT_TRUE(animator(part(creator_parts::UpperHalf))->IsInState("Idle"));
    EXPECT_TRUE(animator(part(creator_parts::MixingBall))->IsInState("Idle"));
    EXPECT_TRUE(TransFormUISC::clickable);
    EXPECT_EQ(coreSlot->cores[0]->coreID, kFlameCore);
}

TEST_F(Creator, TheLeverPlaysTheEggSequenceWhichHatchesTheSlimeAndEmptiesBothSlots) {
    const int coreAt = giveCore(kPlainCore);
    CoreRef core = cores->ReturnIndexCore(coreAt).share();
    openCreator();
    putCoreIn(coreAt);
    putMaterialIn(giveMaterial(kLuckyClover));
    tap(inPanel("ButtonCloseCreator"));
    seconds(1);
    tap(scene.Find("Rev"));
    EXPECT_TRUE(ClickRev::SequenceRunning);
    // The mixing ball makes the egg and carries it. Its Instant is empty until there is an egg and
    // again once the egg is gone.
    auto* ball = part(creator_parts::MixingBall)->GetComponent<EggCreateTransfer>();
    GameObject* way1 = scene.Find("Creator")->FindChild("EggWaypoint1");
    GameObject* way2 = scene.Find("Creator")->FindChild("EggWaypoint2");
    bool mixed = false, carried = false, atFirst = false, atSecond = false, fell = false;
    GameObject* egg = nullptr;
    // The stages are short, so they are watched frame by frame and each flag stays set once its
    // stage has been seen. The loop ends when the egg has dropped and the sequence is over, or
    // after 720 frames, which is twelve seconds, so that a stuck sequence fails instead of
    // hanging.
    for (int f = 0; f < 60 * 12 && !(fell && !ClickRev::SequenceRunning); ++f) {
        frames(1);
        mixed |= animator(part(creator_parts::MixingBall))->IsInState("Mixing");
        carried |= EggCreateTransfer::IsCreated;
        if (!egg && ball->Instant) egg = ball->Instant.get();
        // The egg's plain pointer is followed only while the ball still has its egg. After
        // hatching it may point to nothing.
        if (egg && ball->Instant) {
            atFirst |= egg->position().x == way1->position().x && egg->position().y == way1->position().y;
            atSecond |= std::abs(egg->position().x - way2->position().x) < 1e-3f && std::abs(egg->position().y - way2->position().y) < 1e-3f;
            // Being low counts as falling only after the second waypoint was reached. Without that
            // condition an egg that was merely below the waypoint on its way there would set the
            // flag.
            fell |= atSecond && egg->position().y < way2->position().y - 0.5f;
        }
    }
    EXPECT_TRUE(mixed);
    EXPECT_TRUE(carried);
    EXPECT_TRUE(atFirst) << "the egg reached its first waypoint";
    EXPECT_TRUE(atSecond) << "and its second";
    EXPECT_TRUE(fell) << "and dropped";
    EXPECT_FALSE(ClickRev::SequenceRunning);
    EXPECT_EQ(coreSlot->cores[0]->coreID, 0);
    EXPECT_EQ(materialSlot->materials[0]->materialID, 0);
    ASSERT_EQ(slimes(), 3) << "the egg hatched the slime made of the core and the material";
    EXPECT_EQ(creator->LastMade()->GetComponent<SlimeState>()->slimeState->UsedCore, core);
    seconds(3);
    EXPECT_TRUE(animator(part(creator_parts::UpperHalf))->IsInState("Idle")) << "the halves settle";
    EXPECT_TRUE(animator(part(creator_parts::Liquid1))->IsInState("Full")) << "the tubes fill up again";
}

TEST_F(Creator, TheDelayedSnapPutsAStalledEggOnItsWaypointAndTheCarryingGoesOn) {
    auto* ball = part(creator_parts::MixingBall)->GetComponent<EggCreateTransfer>();
    // A larger value makes the smoothing slower. At this size the egg practically stands still, so
    // if it arrives, the snap must have put it there.
    ball->velocity = 1e6f;  // the smoothing step hardly moves it
    GameObject* way1 = scene.Find("Creator")->FindChild("EggWaypoint1");
    GameObject* way2 = scene.Find("Creator")->FindChild("EggWaypoint2");
    // Makes the egg and sets the carrying flag by hand, which starts the transport without the
    // lever and the mixing before it.
    ball->SlimeCreate();
    EggCreateTransfer::IsCreated = true;
    GameObject* egg = ball->Instant.get();
    const Vec3 start = egg->position();
    // Checked at 0.9 and at 1.1 seconds, the snap must fall between the two. Both coordinates are
    // compared exactly, because the egg is set on the waypoint and not moved towards it. Stage 1
    // means it is now on its way to the second.
    seconds(0.9);
    EXPECT_NEAR(egg->position().y, start.y, 0.01f) << "stalled";
    seconds(0.2);
    EXPECT_EQ(egg->position().x, way1->position().x);
    EXPECT_EQ(egg->position().y, way1->position().y);
    EXPECT_EQ(ball->Stage(), 1);
    seconds(2.1);
    EXPECT_EQ(ball->Stage(), 0) << "arrived at the second waypoint and let go";
    EXPECT_FALSE(EggCreateTransfer::IsCreated);
    EXPECT_LT(egg->position().y, way2->position().y) << "falling";
}

TEST_F(Creator, TheBackButtonShowsExactlyWhileASlimeIsSelectedAndDeselectsIt) {
    auto* sel = scene.Find("SC")->GetComponent<SlimeSelection>();
    GameObject* back = canvas->FindChild("ButtonCancel");
    ASSERT_NE(back, nullptr);
    // The button must be hidden with nothing selected, before any slime has been touched;
    // otherwise its appearance later on would prove little.
    seconds(1.5);
    EXPECT_FALSE(back->activeSelf());
    // A slime that has just come out of the creator is selected by a tap in the creator's room.
    goToCreatorRoom();
    fillCreator(kFlameCore, kMoonHerb);
    tap(inPanel("ButtonCreate"));
    seconds(10.5);
    GameObject* made = creator->LastMade();
    ASSERT_NE(made, nullptr);
    tap(made);
    ASSERT_EQ(sel->SelectedSlime.get(), made);
    // The button follows the selection, so it gets one frame more than the tap itself, both when
    // it appears and when it goes.
    frames(1);
    EXPECT_TRUE(back->activeSelf());
    tap(back);
    EXPECT_FALSE(sel->SelectedSlime);
    frames(1);
    EXPECT_FALSE(back->activeSelf());
}

TEST_F(Creator, TappingTheEggLeavesNothingInTheGameLog) {
    // The two logs are caught separately. Lines arrive as views, so they are copied into strings
    // that outlast the call.
    std::vector<std::string> log, debug;
    SetLogSink([&](std::string_view l) { log.emplace_back(l); });
    SetDebugLogSink([&](std::string_view l) { debug.emplace_back(l); });
    goToCreatorRoom();
    auto* ball = part(creator_parts::MixingBall)->GetComponent<EggCreateTransfer>();
    ball->SlimeCreate();
    ASSERT_TRUE(ball->Instant);
    EggCreateTransfer::IsCreated = true;
    seconds(4.5);  // carried out of the machine and dropped beside it, where a player can tap it
    tap(ball->Instant.get());
    // The sinks hold references to the local vectors and must be removed before the test returns,
    // or a line logged during teardown would be written into vectors that no longer exist.
    SetLogSink(nullptr);
    SetDebugLogSink(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(debug.size(), 1u);

}

TEST_F(Creator, WhatIsInTheCreatorGoesBackToTheInventoriesBeforeTheGameIsSaved) {
    fillCreator(kFlameCore, kMoonHerb);
    // Both items are still in the creator's slots when the game quits. The save is searched for
    // them in the player's lists, so they are found only if they were moved back before the file
    // was written.
    scene.ApplicationQuit();
    auto loaded = SaveSystem::Read(GamePaths::SaveFile());
    ASSERT_TRUE(loaded.data);
    bool core = false, herb = false;
    for (auto& c : loaded.data->Core) core |= c.coreID == kFlameCore;
    for (auto& m : loaded.data->Material) herb |= m.MaterialID == kMoonHerb && m.Amount == 1;
    EXPECT_TRUE(core);
    EXPECT_TRUE(herb);
}

}  // namespace
