// Every language drawn on the screens a player sees, and every item of the catalogues on its cards:
// each label, as drawn, stays within its box (a longer translation is drawn smaller, never past its edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>

#include "aids/BattleResults.h"
#include "aids/FirstSteps.h"
#include "aids/KeyControls.h"
#include "aids/Prefs.h"
#include "aids/Settings.h"
#include "aids/StallHint.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "battle/StageCurrent.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/engine/Lang.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "presentation/CameraControl.h"
#include "presentation/SendingMessage.h"
#include "records/Records.h"
#include "autoplay/PlayerInput.h"
#include "scenes/CreatorBuilder.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"
#include "tests/screens/DrawnView.h"
#include "tests/screens/WindowTest.h"

using namespace gg;

namespace {

// Takes the game through its screens in each known language and measures the visible labels
// against their boxes as the renderer draws them. Three of the tests loop over the languages: they
// switch, load the game scene afresh, reach a screen by taps and call expectLabelsFit there; the
// last one works the language row itself. The helpers share the scene pointer s, which must be
// fetched again after each LoadNow. Language, view, selection flag and player records are static,
// so a value set for one language is still there for the next unless it is put back.
struct Languages : SceneWindowTest {
    Languages() : SceneWindowTest("gg-languages") {}

    // The base class unloads the scene and closes the window first; then English is put back, so
    // that a test running later in the same process does not inherit the last language of the
    // loop.
    void TearDown() override {
        SceneWindowTest::TearDown();
        Lang::Use("en", GamePaths::assets / "lang");
    }
    // A button that cannot be reached is a non-fatal failure: the walk goes on and the later
    // screens are still checked. The default 40 frames, two thirds of a second, give a panel time
    // to open or close before the next step.
    void tap(const std::string& name, int after = 40) {
        if (!tapWhenReachable(name, nullptr, after)) ADD_FAILURE() << Lang::Code() << ": cannot tap " << name;
    }

    // Walks the view there by the arrows at the views' edges, as a player does.
    void view(int v) {
        // The view numbers do not follow their order in space, so this table lists them from left
        // to right and place() turns a number into its position there.
        static constexpr int leftToRight[] = {4, 3, 1, 0, 2};
        auto place = [](int w) { return int(std::find(std::begin(leftToRight), std::end(leftToRight), w) - std::begin(leftToRight)); };
        // The views at the two ends are four steps apart, so eight tries leave room for taps that
        // miss; a missed step is simply worked out again from the view the camera is still at.
        for (int tries = 0; tries < 8 && CameraController::CameraPosition != v; ++tries) {
            const int here = place(CameraController::CameraPosition);
            // One step towards the goal. From view 0 (place 3) to view 4 (place 0) the next views
            // are 1, 3 and then 4.
            const int next = leftToRight[here + (place(v) < here ? -1 : 1)];
            if (GameObject* markers = s->Find("NavigationMarkers"))
                for (int i = 0; i < markers->childCount(); ++i)
                    if (auto* move = markers->child(i)->GetComponent<CameraMove01>(); move && move->Position == next && play::TapObject(*s, *markers->child(i)))
                        break;
            frames(80);
        }
        // A fatal assertion inside a helper leaves only the helper, so the calling test carries on
        // after it.
        ASSERT_EQ(CameraController::CameraPosition, v);
    }
    // Chooses the first slime off the castle, as its tap does (a slime on the move is no sure
    // target), and waits for its menu.
    void chooseOnTheField() {
        GameObject* parent = s->Find("SlimeParent");
        GameObject* slime = nullptr;
        for (int i = 0; i < parent->childCount() && !slime; ++i)
            if (parent->child(i)->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex == -1) slime = parent->child(i);
        // Needs a slime whose SlimePlaceIndex is -1, which is why the tests call this before they
        // put a slime on the castle, or after a new game has begun.
        ASSERT_NE(slime, nullptr);
        auto* sel = s->Find("SC")->GetComponent<SlimeSelection>();
        // Waits up to two seconds for an earlier selection to be let go and for slimes to be
        // clickable again; setting a new one sooner would mix with a menu still closing.
        for (int i = 0; i < 120 && (sel->SelectedSlime || !SlimeSelection::NowClickable); ++i) frames(1);
        sel->SelectedSlime = slime;
        SlimeSelection::NowClickable = false;
        frames(40);
    }
    // Each shown label measured as drawn, against its box in view pixels.
    void expectLabelsFit(const std::string& where) {
        // Draws without stepping the scene, so text that a test has just written into a label is
        // measured before any component can replace it. SavePng below takes its picture from this
        // same draw.
        DrawnView(*s, *renderer);
        // GG_LANGUAGE_SHOTS=DIR keeps each view checked as a picture, for a translator to look at.
        if (const char* dir = std::getenv("GG_LANGUAGE_SHOTS"); dir && *dir) {
            // In English "a slime's status" becomes en-a-slimes-status.png. Checks that pass the
            // same words share one file name, as the three hands of one hint do.
            std::string file = Lang::Code() + "-" + where + ".png";
            std::replace(file.begin(), file.end(), ' ', '-');
            std::erase(file, '\'');
            renderer->SavePng((std::filesystem::path(dir) / file).string());
        }
        int seen = 0;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            // An inactive object ends the walk of its whole branch, since its children are not
            // shown either.
            if (!o->activeInHierarchy()) return;
            // Empty, fully transparent and zero-width labels draw nothing to judge. The width test
            // also keeps the division below from dividing by zero.
            if (auto* t = o->GetComponent<Text>(); t && !t->text.empty() && t->color.a > 0 && t->size.x > 0) {
                const Rect r = t->WorldRect();
                const Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), b = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
                // The scale from the label's own units to view pixels: a box 200 units wide that
                // covers 100 pixels gives 0.5.
                const float pxPerUnit = (b.x - a.x) / t->size.x;
                const LabelShown shown = ShownLabel(*renderer, *t, pxPerUnit);
                ++seen;
                const Vec2 measured = renderer->MeasureText(shown.text, shown.style);
                // Two checks must agree: the fit that ShownLabel reports, and a fresh measurement
                // of the text and style it chose, taken against the same box.
                EXPECT_TRUE(shown.fits && LabelFits(measured, shown.style, shown.boxPx, t->wrap))
                    << Lang::Code() << ", " << where << ": " << o->name << " \"" << shown.text << "\" is " << measured.x << "x" << measured.y
                    << " in a box of " << shown.boxPx.x << "x" << shown.boxPx.y;
            }
            for (int i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        for (GameObject* root : s->roots()) walk(root);
        // Without a lower bound, a screen that failed to open or a walk that found no labels would
        // pass with nothing measured.
        EXPECT_GT(seen, 3) << where << ": the labels on show were found";
    }
};

TEST_F(Languages, NoLabelLeavesItsBoxOnTheMainScreens) {
    for (const LanguageInfo& l : Lang::Known()) {
        SCOPED_TRACE(l.code);
        ASSERT_TRUE(Lang::Use(l.code, GamePaths::assets / "lang"));
        Prefs::SetBool(FirstSteps::kLevelUpDoneKey, false);  // skipped in the language before
        SceneManager::LoadNow(kGameScene);
        // LoadNow builds a new scene, so s and every object found through it must be looked up
        // again for each language.
        s = SceneManager::current();
        frames(90);
        expectLabelsFit("the home field");

        tap("ButtonSettings");
        expectLabelsFit("the settings");
        tap("ButtonStatistics");
        expectLabelsFit("the statistics");
        tap("ButtonStatsBack");
        tap("ButtonSettingsDone");

        // The first level-up's hints, each in the words of each of the hands, as they show after a
        // first win with coins to spend.
        {
            auto* guide = s->Find("FirstSteps")->GetComponent<FirstSteps>();
            // The opening steps are ended first, because the checks below read the level-up steps
            // that come after them.
            if (guide->step() != FirstSteps::Step::Done) guide->SkipAll();
            const std::int64_t money = PlayerInfor::Money;
            PlayerInfor::Stage = 2;
            PlayerInfor::Money = 100000;
            // Runs one step of the guide through pointer, keys and pad by setting the device last
            // used, and ends on the pointer, the hand that the taps of this test stand for.
            const auto eachHand = [&](FirstSteps::Step step, const std::string& where) {
                for (auto d : {KeyControls::Device::Pointer, KeyControls::Device::Keys, KeyControls::Device::Pad}) {
                    KeyControls::LastUsed = d;
                    frames(2);
                    // A message the view is showing is read first.
                    for (int i = 0; i < 300 && !s->Find("FirstStepHint"); ++i) frames(1);
                    // Checked before the words are, so that a guide standing at another step is
                    // reported as such and not as a label that does not fit.
                    ASSERT_EQ(guide->levelUpStep(), step) << where;
                    ASSERT_NE(s->Find("FirstStepHint"), nullptr) << where << ": the hint shows";
                    // The words in the code are English, so only the other languages need a
                    // translation; Covers names the piece it could not find in lacking.
                    if (Lang::Code() != "en") {
                        std::string lacking;
                        EXPECT_TRUE(Lang::Covers(FirstSteps::Words(step, d), &lacking)) << Lang::Code() << ": \"" << lacking << "\" untranslated";
                    }
                    expectLabelsFit(where);
                }
                KeyControls::LastUsed = KeyControls::Device::Pointer;
            };
            // The way to the castle's view, for slimes all on the castle: translated in each hand.
            for (auto d : {KeyControls::Device::Pointer, KeyControls::Device::Keys, KeyControls::Device::Pad}) {
                // Only the words are checked for this step: the slimes here are still on the
                // field, so the guide does not show it and there is no label to measure.
                std::string lacking;
                if (Lang::Code() != "en") {
                    EXPECT_TRUE(Lang::Covers(FirstSteps::Words(FirstSteps::Step::ToCastle, d), &lacking)) << Lang::Code() << ": \"" << lacking << "\" untranslated";
                }
            }
            // The three hints follow the player's actions: choosing a slime moves the guide from
            // LevelSlime to TapStatus, and opening the status panel moves it to TapLevelUp. Each
            // must be checked before the action that ends it.
            eachHand(FirstSteps::Step::LevelSlime, "the level-up hint");
            chooseOnTheField();
            eachHand(FirstSteps::Step::TapStatus, "the status hint");
            tap("ButtonSlimeStatus");
            eachHand(FirstSteps::Step::TapLevelUp, "the level up hint in the status panel");
            guide->SkipAll();
            tap("ButtonCancel");
            // Stage and coins are static and would otherwise carry over into the battle below and
            // into the next language's game.
            PlayerInfor::Stage = 1;
            PlayerInfor::Money = money;
        }

        GameObject* slime = s->Find("SlimeParent")->child(0);
        auto* copy = s->Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
        (*copy->SlimeList1)[0] = slime;
        // Places the slime without the castle's menu. The list entry and the slime's own index
        // must name the same place, here 0, and a battle does not start with no slime placed.
        slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = 0;
        frames(2);
        tap("ButtonBattle");
        frames(120);
        ASSERT_TRUE(StageCurrent::IsItFighting);
        expectLabelsFit("a battle");
        // A stalled battle's hint, in the words of each of the hands.
        auto* stall = s->Find("StallWatch")->GetComponent<StallHint>();
        if (GameObject* hint = s->Find("FirstStepHint")) hint->SetActive(false);  // it waits while the bar is taken
        for (auto d : {KeyControls::Device::Pointer, KeyControls::Device::Keys, KeyControls::Device::Pad}) {
            // Both lines are checked for a translation before either is drawn, so a missing one is
            // named even where its English text would fit the box.
            for (const std::string& t : {StallHint::AimWords(d), StallHint::GiveUpWords(d)})
                if (Lang::Code() != "en") {
                    std::string lacking;
                    EXPECT_TRUE(Lang::Covers(t, &lacking)) << Lang::Code() << ": \"" << lacking << "\" untranslated";
                }
            // The words are written straight into the bar, which is then shown, instead of waiting
            // for a battle to stall. No frame is stepped before the draw, so the hint's own update
            // cannot hide or rewrite them.
            stall->Line->text = StallHint::AimWords(d);
            stall->GiveUpLine->text = StallHint::GiveUpWords(d);
            stall->Bar->SetActive(true);
            expectLabelsFit("a stalled battle's hint");
        }
        // The bar is put away before the scene is stepped again by the next tap.
        stall->Bar->SetActive(false);

        tap("ButtonInventory");
        expectLabelsFit("the inventory");
        SceneManager::Unload();
    }
}

// The panels a player opens between battles, the pause panel, the defeat card and the message
// pop-up with each of its messages.
TEST_F(Languages, NoLabelLeavesItsBoxOnThePanelsCardsAndMessages) {
    // Messages as the game composes them, the longest names and files among them.
    const char* const messages[] = {
        "Not enough money.", "Reinforcement Failed...", "The number of slimes cannot be less than 2.",
        "The amount of Slimes cannot be more than 30.", "The Item has been Successfully Purchased!", "Please insert core and material",
        "Challenge Token C crafted: it is in your inventory.", "No room in the inventory for Challenge Token C.",
        "You need to place at least one slime.", "Tap Give Up again to end this battle as a defeat.", "Choose a slime first, then Equip.",
        "Only a core goes into the creator's core slot.", "A material goes in with a tap on it in the inventory.",
        "Tap the core in the creator to take it back.", "To put it on, tap it, then Equip.", "HP Regen needs 12 Silver Ore to rise (you have 10).",
        "Needs 3 Challenge Token C (you have 1).", "Sprout Goo goes back to the field for Knight Goo.",
        "Progress could not be saved: the file or its folder is protected against changes.",
        "Nothing exported: the file would be larger than this system allows.",
        "Save exported: save-export-2027-01-04-2.dat\nin ~/.local/share/goo-garrison",
        "Previous save loaded: there was no save file, only save.dat.bak.",
        "New game begun; the unreadable save.dat.bak is kept as save.dat.bak.unreadable-0123456789abcdef.",
        "Previous save loaded; the unreadable save file is left untouched.",
        "New game begun; unreadable save kept as save.dat.unreadable-0123456789abcdef.",
        "This game keeps no save file to export.",
        "Save mended, out of range: 12 levels, 1 count and 3 unknown items.",
        "Nothing exported: every name for today's copies is taken.",
    };
    for (const LanguageInfo& l : Lang::Known()) {
        SCOPED_TRACE(l.code);
        ASSERT_TRUE(Lang::Use(l.code, GamePaths::assets / "lang"));
        std::filesystem::remove(GamePaths::SaveFile());  // a new game each time: its slimes on the field
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        // A second and a half for the new game to settle before the first tap.
        frames(90);

        tap("ButtonSettings");
        tap("ButtonKeys");
        expectLabelsFit("the key list");
        tap("ButtonKeysBack");
        tap("ButtonSettingsDone");

        tap("ButtonSkills");
        tap("SkillRow2");
        expectLabelsFit("a skill");
        // A tap on the veil closes the skill pop-up, which leaves the raid button free for the
        // next step.
        tap("Veil");
        tap("ButtonRaid");
        expectLabelsFit("the raids");
        tap("Raid0");
        expectLabelsFit("a raid's question");
        // The question is answered with cancel, so no raid starts and the walk can go on to the
        // shop.
        tap("ButtonRaidCancel");
        tap("ButtonCloseRaid");
        tap("ButtonShop");
        expectLabelsFit("the shop");
        tap("ButtonClose");

        chooseOnTheField();
        tap("ButtonSlimeStatus");
        expectLabelsFit("a slime's status");
        SceneManager::LoadNow(kGameScene);  // the status panel's way back is another test's
        // The reload drops the open status panel together with its scene, so the slime for the
        // work panel is chosen anew in the new one.
        s = SceneManager::current();
        frames(90);
        chooseOnTheField();
        tap("ButtonSlimeWork");
        expectLabelsFit("the work panel");
        tap("ButtonCancel");

        view(kCreatorView);
        tap("Creator");
        expectLabelsFit("the creator");
        tap("ButtonCloseCreator");
        // The workbench is reached from view 4, the leftmost. The walk returns to view 0
        // afterwards, where the next steps expect to be.
        view(4);
        tap("ButtonWorkbench");
        expectLabelsFit("the workbench");
        tap("ButtonCloseCraft");
        view(0);

        for (const char* m : messages) {
            std::string lacking;
            if (Lang::Code() != "en") {
                // The messages are checked as finished sentences, with names and numbers already
                // filled in, so a translation has to be found for the composed text and not just
                // for its pattern.
                EXPECT_TRUE(Lang::Covers(m, &lacking)) << Lang::Code() << ": \"" << lacking << "\" untranslated";
            }
            s->Find("Canvas")->FindChild("Message")->GetComponent<SendingMessage>()->ActTheText(m);
        }
        // The labels are read 20 frames in, while the messages are up; the 300 frames after that,
        // five seconds, let them pass before the taps go on.
        frames(20);
        expectLabelsFit("the messages");
        frames(300);

        GameObject* slime = s->Find("SlimeParent")->child(0);
        auto* copy = s->Find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
        (*copy->SlimeList1)[0] = slime;
        // Set by hand as in the main screens' test, and only now: chooseOnTheField above needed
        // slimes that were off the castle.
        slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = 0;
        frames(2);
        view(2);
        // The same button opens and closes the castle panel, hence the second tap on it after the
        // check.
        tap("ButtonCastle");
        expectLabelsFit("the castle");
        tap("ButtonCastle");
        view(0);
        PlayerInfor::Money = 1000000;  // a level-up to buy: the defeat card gives two tips
        tap("ButtonBattle");
        frames(120);
        ASSERT_TRUE(StageCurrent::IsItFighting);
        tap("ButtonPause");
        expectLabelsFit("the pause panel");
        tap("ButtonResume");
        // Giving up takes two taps. Only two frames pass after the first, so the second comes
        // while the question still stands; the 300 frames after it leave time for the defeat card
        // to appear.
        tap("ButtonGiveUp", 2);
        tap("ButtonGiveUp", 300);
        expectLabelsFit("the defeat card");
        // Every tip the card gives, in both of its bands.
        GameObject* card = s->Find("ResultsCard");
        ASSERT_NE(card, nullptr);
        ASSERT_NE(GameObject::FindBelow(card, "Tip2")->GetComponent<Text>()->text, "") << "the coins gave the card a second tip";
        // Each tip is written into both bands and drawn at once, so a long one is tried in the box
        // of Tip and in that of Tip2, whichever of them the game would have used.
        for (const char* tip : BattleReport::kAllTips) {
            GameObject::FindBelow(card, "Tip")->GetComponent<Text>()->text = tip;
            GameObject::FindBelow(card, "Tip2")->GetComponent<Text>()->text = tip;
            expectLabelsFit("the defeat card's tips");
        }
        SceneManager::Unload();
    }
}

// Every item of the catalogues on its details card (a high level beside its name), and the
// widest names where they stand in a smaller box: the reinforcement panels, the creator, the
// workbench's recipes, the skill pop-ups and the shop's cards.
TEST_F(Languages, NoLabelLeavesItsBoxWhateverItemIsShown) {
    for (const LanguageInfo& l : Lang::Known()) {
        SCOPED_TRACE(l.code);
        ASSERT_TRUE(Lang::Use(l.code, GamePaths::assets / "lang"));
        std::filesystem::remove_all(GamePaths::dataDir);  // a new game, its inventories empty (no backup to fall back on)
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        frames(90);
        // The Database objects hold the catalogues. The player's own items are in other objects
        // with the same component types, such as CoreInventory, which are filled further down.
        auto* coreDb = s->Find("DatabaseCore")->GetComponent<CoreInventory>();
        auto* materialDb = s->Find("DatabaseMT")->GetComponent<MaterialInventory>();
        auto* equipmentDb = s->Find("DatabaseEQ")->GetComponent<EquipmentInventory>();
        auto* selected = SelectedItem::Find(*s);
        ASSERT_TRUE(coreDb && materialDb && equipmentDb && selected);

        // The name that is widest as drawn in this language.
        TextStyle style;
        // Any one size serves here, since the widths are only compared with each other.
        style.sizePx = 20;
        // Compares the translated names, because the widest item in one language need not be the
        // widest in another. On a tie the earlier item is kept.
        auto wider = [&](const std::string& a, const std::string& b) {
            return renderer->MeasureText(Lang::Tr(a), style).x < renderer->MeasureText(Lang::Tr(b), style).x;
        };
        // These point into the catalogues of the loaded scene, so they may be used only until it
        // is unloaded at the end of the loop.
        const Core* widestCore = nullptr;
        const Material* widestMaterial = nullptr;
        const Equipment* widestEquipment = nullptr;

        tap("ButtonInventory");
        for (const CoreRef& c : coreDb->cores) {
            // Empty entries and those with ID 0 are not items to show.
            if (!c || c->coreID == 0) continue;
            // The level is raised on a copy, so the catalogue entry keeps its own level. The two
            // digits of 20 take up room beside the name.
            CoreRef shown = CoreInventory::DeepCopyCore(*c);
            shown->coreLevel = 20;
            selected->ShowCore(shown);
            frames(3);
            expectLabelsFit("the core " + c->coreName);
            if (!widestCore || wider(widestCore->coreName, c->coreName)) widestCore = c.get();
        }
        for (const MaterialRef& m : materialDb->materials) {
            if (!m || m->materialID == 0) continue;
            // Shown without a copy, since nothing about the material is changed.
            selected->ShowMaterial(m);
            frames(3);
            expectLabelsFit("the material " + m->MaterialName);
            if (!widestMaterial || wider(widestMaterial->MaterialName, m->MaterialName)) widestMaterial = m.get();
        }
        for (const EquipmentRef& e : equipmentDb->eqs) {
            if (!e || e->EquipmentID == 0) continue;
            EquipmentRef shown = EquipmentInventory::DeepCopyEQ(*e);
            shown->EqLevel = 20;
            selected->ShowEquipment(shown);
            frames(3);
            expectLabelsFit("the equipment " + e->EquipmentName);
            if (!widestEquipment || wider(widestEquipment->EquipmentName, e->EquipmentName)) widestEquipment = e.get();
        }
        tap("ButtonInventory");
        ASSERT_TRUE(widestCore && widestMaterial && widestEquipment);

        // The widest of each kind in the player's inventory, raised, then reinforced and put in the creator.
        s->Find("CoreInventory")->GetComponent<CoreInventory>()->AddCore(*widestCore);
        // The new game's inventory was empty, so the core just added is at index 0; the equipment
        // below relies on the same.
        s->Find("CoreInventory")->GetComponent<CoreInventory>()->ReturnIndexCore(0)->coreLevel = 20;
        // The amount is set on a copy to leave the catalogue alone; 999 puts three digits on the
        // stack's label.
        MaterialRef stack = MaterialInventory::DeepCopyMT(*widestMaterial);
        stack->Amount = 999;
        s->Find("MaterialInventory")->GetComponent<MaterialInventory>()->AddMaterialAmount(*stack);
        s->Find("EquipmentInventory")->GetComponent<EquipmentInventory>()->AddEq(*widestEquipment);
        s->Find("EquipmentInventory")->GetComponent<EquipmentInventory>()->ReturnIndexEquipment(0)->EqLevel = 20;
        frames(2);
        GameObject* inventory = s->Find("Canvas")->FindChild("InventoryUI");
        // The first cell of a grid inside the inventory panel, which holds the one item of that
        // kind added above.
        auto slot = [&](const char* view) { return GameObject::FindBelow(GameObject::FindBelow(inventory, view), "Content")->child(0); };
        // Unlike tap, this takes an object already found and tries once. Names such as
        // ButtonCancel occur in several panels, so each is looked up below its own panel; one that
        // is not found counts as a failure.
        auto tapBelow = [&](GameObject* o, const std::string& what) {
            if (!o || !o->activeInHierarchy() || !play::TapObject(*s, *o)) ADD_FAILURE() << Lang::Code() << ": cannot tap " << what;
            frames(40);
        };
        // The sale question and the reinforcement panel of the widest equipment and core.
        struct Panels { const char *tab, *grid, *details, *sellConfirm, *reinforce; std::string name; };
        const Panels panels[] = {
            {"TabEquipment", "ScrollViewEquipment", "EquipmentUI", "EquipmentSellConfirm", "ReinforceUI", widestEquipment->EquipmentName},
            {"TabCores", "ScrollViewCore", "CoreUI", "CoreSellConfirm", "ReinforceCoreUI", widestCore->coreName},
        };
        tap("ButtonInventory");
        for (const Panels& p : panels) {
            tap(p.tab);
            tapBelow(slot(p.grid), p.name);
            // The sale is opened and then cancelled, and so is the reinforcement: the same item
            // must still be there for the next panel, and the core for the creator further down.
            tapBelow(GameObject::FindBelow(s->Find(p.details), "ButtonSell"), "sell " + p.name);
            expectLabelsFit("selling " + p.name);
            tapBelow(GameObject::FindBelow(s->Find(p.sellConfirm), "ButtonCancel"), "keep " + p.name);
            tapBelow(GameObject::FindBelow(s->Find(p.details), "ButtonReinforce"), "reinforce " + p.name);
            expectLabelsFit("reinforcing " + p.name);
            tapBelow(GameObject::FindBelow(s->Find(p.reinforce), "ButtonCancel"), "cancel reinforcing " + p.name);
        }
        tap("ButtonInventory");

        // The release question names the slime: the widest of the names the game gives.
        chooseOnTheField();
        std::string widestName = "Pebble";
        for (const char* name : {"Drizzle", "Star Goo", "Crown Goo", "Knight Goo", "Scout Goo", "Sprout Goo"})
            if (wider(widestName, name)) widestName = name;
        // The name is set on the chosen slime before the question opens, so the question is
        // written with the widest name.
        s->Find("SC")->GetComponent<SlimeSelection>()->SelectedSlime->GetComponent<SlimeState>()->slimeState->SlimeName = widestName;
        tap("ButtonSlimePlace");
        tap("ButtonDeleteSlime");
        expectLabelsFit("releasing " + widestName);
        // Cancelled, so the slime is kept and its menu can be closed by the next tap.
        tap("ButtonDeleteCancel");
        tap("ButtonCancel");

        view(kCreatorView);
        tap("Creator");
        tap("TabCores");
        // The creator is filled from the same inventory grids, a core first and then a material,
        // so both of the widest names stand in its boxes at once.
        tapBelow(slot("ScrollViewCore"), "the core");
        tap("TabMaterials");
        tapBelow(slot("ScrollViewMaterial"), "the material");
        expectLabelsFit("the creator with " + widestCore->coreName + " and " + widestMaterial->MaterialName);
        tap("ButtonCloseCreator");

        view(4);
        tap("ButtonWorkbench");
        for (const char* tab : {"Materials", "Equipment", "Cores", "Bows", "Staffs"}) {
            tap(std::string("CraftTab") + tab);
            expectLabelsFit(std::string("the workbench's ") + tab);
        }
        tap("ButtonCloseCraft");
        view(0);

        // Rows 0 to 6. The list is opened again for each one, because the tap on the veil that
        // closes a skill comes last in every round.
        for (int i = 0; i < 7; ++i) {
            tap("ButtonSkills");
            tap("SkillRow" + std::to_string(i));
            expectLabelsFit("skill " + std::to_string(i));
            tap("Veil");
        }

        tap("ButtonShop");
        for (const char* card : {"Card9", "Card14"}) {
            tap(card);
            expectLabelsFit(std::string("the shop's ") + card);
        }
        SceneManager::Unload();
    }
}

// The panel's language row changes the language at once and keeps the choice in the settings.
TEST_F(Languages, TheSettingsPanelPicksTheLanguage) {
    // Starts in whichever language is in use and compares with that, so the test does not depend
    // on which one it is.
    SceneManager::LoadNow(kGameScene);
    s = SceneManager::current();
    frames(90);
    tap("ButtonSettings");
    const std::string before = Lang::Code();
    tap("SettingLanguage");
    EXPECT_NE(Lang::Code(), before);
    // The stored setting must follow the language at once, without leaving the panel.
    EXPECT_EQ(Settings::Language(), Lang::Code());
    auto* value = s->Find("SettingLanguage")->FindChild("Text")->GetComponent<Text>();
    for (const LanguageInfo& l : Lang::Known())
        if (Lang::Code() == l.code) {
            EXPECT_EQ(value->text, l.name);
        }
    // One tap has been made already, so one fewer than the number of languages closes the circle:
    // with three languages, two more taps lead back to the first.
    for (std::size_t i = 1; i < Lang::Known().size(); ++i) tap("SettingLanguage");
    EXPECT_EQ(Lang::Code(), before) << "the row cycles through every language";
}

}  // namespace
