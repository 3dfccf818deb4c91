#include "aids/FirstSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/ButtonStartBattle.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/core/Camera.h"
#include "platform/engine/Lang.h"
#include "creation/ButtonSwitSC.h"
#include "economy/PurchaseController.h"
#include "items/DetailSwitches.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "skills/SkillUpgrade.h"
#include "aids/Prefs.h"
#include "presentation/SendingMessage.h"
#include "records/Records.h"
#include "economy/MoneyUnitControl.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

// How far right of the start button's middle the hint arrow points, clear of its stage line.
constexpr float kBesideStageLine = 78;

// Where an object shows on screen: the centre of its interface rectangle, or its world position.
// Where an object shows on screen: the middle of its top edge (`bottom` gets the middle of its
// lower edge), or for a world object a point above its level label.
bool screenPoint(const GameObject& o, Vec2& out, Vec2* bottom = nullptr) {
    if (!Camera::main) return false;
    for (auto& b : o.behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get())) {
            Rect r = g->WorldRect();
            out = Camera::main->WorldToScreen({r.x + r.w / 2, r.y + r.h});
            if (bottom) *bottom = Camera::main->WorldToScreen({r.x + r.w / 2, r.y});
            return true;
        }
    out = Camera::main->WorldToScreen(o.position().xy() + Vec2{0, 1.5f});
    if (bottom) *bottom = Camera::main->WorldToScreen(o.position().xy());
    return true;
}

bool anyPlaced(const GameObject* holder) {
    auto* copy = holder ? holder->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!copy) return false;
    for (int i = 0; i < CastlePlaceCount; ++i)
        if (SlimeOnPlace(copy->SlimeList1, i)) return true;
    return false;
}

bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

Rect screenRect(const Graphic& g) {
    Rect r = g.WorldRect();
    Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), c = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
    return {a.x, a.y, c.x - a.x, c.y - a.y};
}

bool overlap(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

// Panels are interface pictures that catch taps and are too big to be a button or a slot. Those
// on screen below `o`, except the one the hint points into, go into `out`.
void panelsBelow(const GameObject& o, const GameObject* target, const std::vector<gg::Ref<GameObject>>& skip, std::vector<Rect>& out) {
    for (auto& k : skip)
        if (k.get() == &o) return;
    // The cached look-up tells cheaply that most objects hold no picture at all.
    if (o.GetComponent<UIImage>() && !within(target, &o))
        for (auto& b : o.behaviours()) {
            auto* img = dynamic_cast<UIImage*>(b.get());
            if (!img || !img->enabled() || !img->raycastTarget) continue;
            Rect r = screenRect(*img);
            if (r.w >= 300 && r.h >= 180 && overlap(r, {0, 0, 1280, 720})) {
                out.push_back(r);
                return;
            }
        }
    for (int i = 0; i < o.childCount(); ++i)
        if (const GameObject* c = o.child(i); c->activeSelf()) panelsBelow(*c, target, skip, out);
}

}  // namespace

std::string FirstSteps::Words(Step s, KeyControls::Device d) {
    using D = KeyControls::Device;
    // Each step in the words of the hands the player plays with: pointer, keys, controller.
    auto say = [d](const char* pointer, const char* keys, const char* pad) -> std::string {
        return d == D::Keys ? keys : d == D::Pad ? pad : pointer;
    };
    switch (s) {
        case Step::TapSlime: return say("Tap a slime", "Press S to pick a slime, then Enter", "Press X to pick a slime, then A");
        case Step::TapNextSlime:
            return say("Tap your next slime", "Press S for your next slime, then Enter", "Press X for your next slime, then A");
        case Step::TapBack: return say("Tap Back for your next slime", "Press Escape for your next slime", "Press B for your next slime");
        case Step::TapPlace: return say("Now tap Place", "Arrows to Place, then Enter", "D-pad to Place, then A");
        case Step::TapCell: return say("Tap a place on the castle", "Arrows to a castle place, then Enter", "D-pad to a castle place, then A");
        case Step::TapBattle: return say("Tap Battle! to start", "Press B to start", "Press Y to start");
        case Step::HoldLaunch: return say("Hold until the ring is full", "Hold Space until the ring is full", "Hold a trigger until the ring is full");
        case Step::DragAim:
            return say("Drag to aim - shots fly the other way", "Arrows steer the dotted arc", "The stick steers the dotted arc");
        case Step::Release: return say("Let go to fire!", "Let go of Space to fire!", "Let go of the trigger to fire!");
        case Step::LevelSlime:
            return say("Coins buy level-ups: tap a slime", "Coins buy level-ups: press S for a slime, then Enter",
                       "Coins buy level-ups: press X for a slime, then A");
        case Step::ToCastle:
            return say("Coins buy level-ups: go to the castle", "Coins buy level-ups: E to the castle", "Coins buy level-ups: R shoulder to the castle");
        case Step::TapStatus: return say("Now tap Status", "Arrows to Status, then Enter", "D-pad to Status, then A");
        case Step::TapLevelUp: return say("Tap Level Up", "Arrows to Level Up, then Enter", "D-pad to Level Up, then A");
        case Step::Done: break;
    }
    return {};
}

void FirstSteps::Start() {
    if (Prefs::GetBool(kDoneKey, false)) finish();
}

void FirstSteps::Restart() {
    Prefs::SetBool(kDoneKey, false);
    Prefs::SetBool(kLevelUpDoneKey, false);
    step_ = Step::TapSlime;
    levelUp_ = Step::LevelSlime;
    battleStep_ = Step::HoldLaunch;
}

void FirstSteps::finish() {
    step_ = Step::Done;
    SlimeWander::AskedFor = nullptr;
    Prefs::SetBool(kDoneKey, true);
    if (Hint && Hint->activeSelf()) Hint->SetActive(false);
}

void FirstSteps::finishLevelUp() {
    levelUp_ = Step::Done;
    SlimeWander::AskedFor = nullptr;
    Prefs::SetBool(kLevelUpDoneKey, true);
    if (Hint && Hint->activeSelf()) Hint->SetActive(false);
}

// A slime whose next level the coins pay for; with `onScreen`, only one shown in the view.
GameObject* FirstSteps::levelableSlime(bool onScreen) const {
    for (int i = 0; SlimeParent && i < SlimeParent->childCount(); ++i) {
        GameObject* slime = SlimeParent->child(i);
        auto* st = slime->GetComponent<SlimeState>();
        if (!st || !st->slimeState || st->slimeState->Level >= maxValueController::MaxSlimeLevel ||
            st->slimeState->PriceToLevelUP > PlayerInfor::Money)
            continue;
        Vec2 at;
        if (!onScreen || (slime->activeInHierarchy() && screenPoint(*slime, at) && at.x >= 0 && at.x <= 1280 && at.y >= 0 && at.y <= 720))
            return slime;
    }
    return nullptr;
}

bool FirstSteps::advanceLevelUp() {
    if (levelUp_ == Step::Done) return false;
    // Taught already, or a player well past the first win (an old save): nothing to teach.
    if (!levelUpSeen_) {
        levelUpSeen_ = true;
        if (Prefs::GetBool(kLevelUpDoneKey, PlayerInfor::Stage > 2)) {
            finishLevelUp();
            return false;
        }
    }
    if (StageCurrent::IsItFighting || PlayerInfor::Stage < 2) return false;
    auto* sel = Selection ? Selection->GetComponent<SlimeSelection>() : nullptr;
    GameObject* picked = sel ? sel->SelectedSlime.get() : nullptr;
    // The picked slime's level rising is the level-up done, whichever way it was bought.
    Slime* record = nullptr;
    if (auto* st = picked ? picked->GetComponent<SlimeState>() : nullptr) record = st->slimeState.get();
    if (record && record == watched_ && record->Level > watchedLevel_) {
        finishLevelUp();
        return false;
    }
    watched_ = record;
    watchedLevel_ = record ? record->Level : 0;
    if (MoveStatusUI::SwitchStatusUI && picked) levelUp_ = Step::TapLevelUp;
    else if (picked) levelUp_ = Step::TapStatus;
    // Without the coins for it, the step waits.
    if (picked) return record && record->PriceToLevelUP <= PlayerInfor::Money;
    // Slimes all on the castle: the way to its view first.
    const bool shownHere = levelableSlime() != nullptr;
    levelUp_ = shownHere || CameraController::CameraPosition != 0 ? Step::LevelSlime : Step::ToCastle;
    return levelUp_ == Step::LevelSlime ? shownHere : levelableSlime(false) != nullptr;
}

GameObject* FirstSteps::nextFieldSlime() const {
    for (int i = 0; SlimeParent && i < SlimeParent->childCount(); ++i) {
        GameObject* slime = SlimeParent->child(i);
        auto* st = slime->GetComponent<SlimeState>();
        // In the home field: not on the castle and not away in the mine or elsewhere.
        if (slime->activeInHierarchy() && st && st->slimeState && st->slimeState->SlimePlaceIndex == -1 &&
            std::abs(slime->position().x) < 9.0f)
            return slime;
    }
    return nullptr;
}

FirstSteps::Step FirstSteps::homeStep() const {
    // Every slime in the field goes onto the castle before the first battle: one slime alone
    // rarely holds the first stage.
    if (!nextFieldSlime()) return anyPlaced(Places.get()) ? Step::TapBattle : Step::TapSlime;
    auto* sel = Selection ? Selection->GetComponent<SlimeSelection>() : nullptr;
    GameObject* picked = sel ? sel->SelectedSlime.get() : nullptr;
    if (!picked) return Step::TapSlime;
    auto* st = picked->GetComponent<SlimeState>();
    if (st && st->slimeState && st->slimeState->SlimePlaceIndex != -1) return Step::TapBack;
    if (!SlimeCasUITrans::SwitchCasUI) return Step::TapPlace;
    return Step::TapCell;
}

GameObject* FirstSteps::target(Step s) const {
    switch (s) {
        case Step::TapSlime:
        case Step::TapNextSlime: {
            GameObject* slime = nextFieldSlime();
            Vec2 at;
            return slime && screenPoint(*slime, at) && at.x >= 0 && at.x <= 1280 ? slime : nullptr;
        }
        case Step::TapBack: return BackButton.get();
        case Step::TapPlace: return PlaceButton.get();
        case Step::TapCell: {
            auto* copy = Places ? Places->GetComponent<SlimeInventoryCopy>() : nullptr;
            for (int i = 0; copy && PlacementPanel && i < CastlePlaceCount; ++i)
                if (!SlimeOnPlace(copy->SlimeList1, i))
                    if (GameObject* cell = GameObject::FindBelow(PlacementPanel.get(), "Place" + std::to_string(i))) return cell;
            return nullptr;
        }
        case Step::TapBattle: return BattleButton.get();
        case Step::HoldLaunch:
        case Step::DragAim:
        case Step::Release: return Lunch.get();
        case Step::LevelSlime: return levelableSlime();
        case Step::TapStatus: return StatusButton.get();
        case Step::TapLevelUp: return LevelUpButton.get();
        case Step::ToCastle: return CastleMarker.get();
        case Step::Done: break;
    }
    return nullptr;
}

void FirstSteps::LateUpdate() {
    // The step the player is on: the first chain's, then once that is done the first level-up's.
    if (advanceStep()) shown_ = step_;
    else if (advanceLevelUp()) shown_ = levelUp_;
    else {
        if (Hint && Hint->activeSelf() && levelUp_ != Step::Done) Hint->SetActive(false);
        if (levelUp_ != Step::Done && SlimeWander::AskedFor) SlimeWander::AskedFor = nullptr;
        return;
    }
    // Nothing to point at while the start banner, another view or an opened panel has the screen.
    GameObject* t = hintWaits() ? nullptr : target(shown_);
    Vec2 at, low;
    const bool on = pointable(t, at, low);  // a target off screen is not pointed at
    // The slime a hint points at waits for the tap.
    const bool forSlime = shown_ == Step::TapSlime || shown_ == Step::TapNextSlime;
    SlimeWander::AskedFor = on && forSlime ? t : nullptr;
    if (!on || !Hint) {
        if (Hint && Hint->activeSelf()) Hint->SetActive(false);
        return;
    }
    if (Line) Line->text = Words(shown_ == Step::TapSlime && anyPlaced(Places.get()) ? Step::TapNextSlime : shown_);
    placeArrow(at, low);  // just above the target, bobbing
    placeBubble();        // the words, clear of what the player has to tap
    const bool clear = clearOfPanels(t, at, low);  // any other panel on screen keeps its buttons
    if (Hint->activeSelf() != clear) Hint->SetActive(clear);
    if (!clear) SlimeWander::AskedFor = nullptr;
}

bool FirstSteps::advanceStep() {
    // A player past the first stage knows all this already, unless they asked for the hints
    // again. Asked here, once every Start has run: the save is read in one.
    if (!stageSeen_) {
        stageSeen_ = true;
        if (step_ != Step::Done && Prefs::GetBool(kDoneKey, PlayerInfor::Stage > 1)) finish();
    }
    if (step_ == Step::Done) return false;
    auto* lunch = Lunch ? Lunch->GetComponent<LunchingAttack>() : nullptr;
    if (StageCurrent::IsItFighting) {
        // In battle the steps only go forwards; letting go before a drag starts the hold again.
        bool held = lunch && lunch->pointerDown;
        bool dragged = held && Lunch->parent() != lunch->bar->parent();
        switch (battleStep_) {
            case Step::HoldLaunch:
                // A player who aims before the ring is full has learnt the hold already.
                if (dragged) battleStep_ = Step::Release;
                else if (held && lunch->Gauge() >= 1.0f) battleStep_ = Step::DragAim;
                break;
            case Step::DragAim:
                if (dragged) battleStep_ = Step::Release;
                else if (!held) battleStep_ = Step::HoldLaunch;
                break;
            case Step::Release:
                if (!held) {
                    finish();
                    return false;
                }
                break;
            default: battleStep_ = Step::HoldLaunch;
        }
        step_ = battleStep_;
    } else {
        step_ = homeStep();
    }
    return true;
}

bool FirstSteps::hintWaits() const {
    // Between the start and the fight (the start banner), nothing to point at.
    bool between = !StageCurrent::IsItFighting && !ButtonStartBattle::Clickable;
    // The home steps belong to the home field and the battle view; the mine, the creator and the
    // workshop have their own panels to look at.
    const int view = CameraController::CameraPosition;
    if (!StageCurrent::IsItFighting && view != 0 && view != 2) between = true;
    if (StageCurrent::IsItFighting && StallBar && StallBar->activeSelf()) between = true;
    // A panel the player opened has the screen; the hints wait until it is closed.
    if (!StageCurrent::IsItFighting && shown_ != Step::TapLevelUp &&
        (ButtonSwitch::Swit || MoveStatusUI::SwitchStatusUI || MoveWorkUI::SwitchWorkUI || SkillUI::SkillUISwit || ShopTransferUI::ShopSwit ||
         ButtonSwitSC::SwitSC || CoreUI::SwitchCoreUI || MaterialUI::SwitchMaterialUI || EquipmentUI::SwitchEQUI))
        between = true;
    return between;
}

bool FirstSteps::pointable(GameObject* t, Vec2& at, Vec2& low) const {
    // A target that has slid off screen (a menu making way for a panel) is not pointed at.
    // The launch control dragged towards the foot of the screen (the natural pull, since shots
    // fly the other way) still has its top in view: the release hint must stay while it is held.
    const bool onLaunch = StageCurrent::IsItFighting;
    return t && t->activeInHierarchy() && screenPoint(*t, at, &low) && at.x >= 0 && at.x <= 1280 &&
              (onLaunch ? at.y >= 0 && at.y <= 720 : low.y >= 0 && low.y <= 720);
}

void FirstSteps::placeArrow(Vec2 at, Vec2 low) {
    // The arrow bobs just above the target. The bubble keeps to the top of the screen, clear of
    // what the player has to tap, and is as wide as its words.
    float bob = 8.0f * std::sin(float(Time::time) * 5.0f);
    Vec2 local = at - Vec2{640, 360};
    Hint->SetLocalPosition({0, 0, 0});
    // Pointing down from above; a target at the top of the screen is pointed at from below.
    const bool fromBelow = local.y + 60 > 330;
    if (Arrow) {
        float x = local.x, y = fromBelow ? low.y - 360 - 34 - bob : local.y + 34 + bob;
        // The start button has its stage line ("Stage 3") just above it, about centred, and the
        // castle panel may reach down close over that: the arrow points down at the button's
        // right end, beside the line, and bobs no higher than its rest.
        if (shown_ == Step::TapBattle && !fromBelow) {
            x += kBesideStageLine;
            y = local.y + 30 - std::abs(bob);
        }
        // The castle's places lie one tier above another with little room between: an arrow
        // above a place would sit in the place of the tier above. It bobs on the place itself.
        if (shown_ == Step::TapCell) y = (at.y + low.y) / 2 - 360 + 6 + 0.5f * bob;
        Arrow->SetLocalPosition({x, y, 0});
        // Pointing up at a target from below takes the upward picture (a mirrored image would
        // still be drawn pointing down).
        auto* look = Arrow->GetComponent<UIImage>();
        if (look && ArrowUpLook && ArrowDownLook) {
            look->sprite = fromBelow ? ArrowUpLook : ArrowDownLook;
            Arrow->SetLocalScale({1, 1, 1});
        } else {
            Arrow->SetLocalScale({1, fromBelow ? -1.0f : 1.0f, 1});
        }
    }
}

namespace {
// The line as shown, in widths of a Latin letter: the bubble grows with the translation, and a
// Japanese character is about two letters wide.
float shownWidth(const std::string& text) {
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;  // inside a character
        w += c >= 0xE3 ? 1.9f : 1.0f;      // from U+3000: kana, kanji, full-width signs
    }
    return w;
}
}  // namespace

void FirstSteps::placeBubble() {
    const int view = CameraController::CameraPosition;
    if (Bubble) {
        float width = std::clamp(70.0f + 11.5f * shownWidth(Line ? gg::Lang::Tr(Line->text) : std::string(20, ' ')), 220.0f, 620.0f) + 90.0f;
        Bubble->size.x = width;
        // Top of the screen below the view's title, or at the foot of the screen while the
        // placement panels fill the top; in a slime's close-up, under the slime (its head fills
        // the top) and over its menu. In the battle view the foot of the screen holds the castle
        // and launch controls.
        float y = StageCurrent::IsItFighting ? 178.0f
                  : shown_ == Step::TapSlime || shown_ == Step::LevelSlime || shown_ == Step::ToCastle ? 235.0f
                  : shown_ == Step::TapLevelUp ? 300.0f
                  : shown_ == Step::TapPlace || shown_ == Step::TapStatus ? -190.0f
                  : shown_ == Step::TapBattle && view == 2 ? -215.0f
                                             : -282.0f;
        Bubble->object()->SetLocalPosition({0, y, 0});
        if (Line) {
            Line->size.x = width - 110;
            Line->object()->SetLocalPosition({-40, 0, 0});
        }
        if (Skip) Skip->SetLocalPosition({width / 2 - 50, 0, 0});
    }
}

// Any other panel on screen (a pop-up, a results card, the workbench) keeps its buttons: a hint
// that would lie over it, or point at what it covers, waits.
bool FirstSteps::clearOfPanels(GameObject* t, Vec2 at, Vec2 low) const {
    std::vector<Rect> panels;
    std::vector<Ref<GameObject>> skip = FlowPanels;
    if (shown_ == Step::TapLevelUp) skip.push_back(StatusPanel);
    skip.push_back(Hint);
    for (Canvas* c : Canvas::all)
        if (c->object() && c->gameObject().activeInHierarchy()) {
            // A message on screen is read first: the hint waits rather than cover its words.
            if (c->GetComponent<SendingMessage>()) {
                if (auto* img = c->GetComponent<UIImage>()) panels.push_back(screenRect(*img));
                continue;
            }
            panelsBelow(c->gameObject(), t, skip, panels);
        }
    std::vector<Rect> pieces{{at.x - 2, at.y - 2, 4, 4}, {low.x - 2, low.y - 2, 4, 4}};
    for (GameObject* piece : {Arrow.get(), Bubble ? Bubble->object() : nullptr})
        if (auto* g = piece ? piece->GetComponent<UIImage>() : nullptr) pieces.push_back(screenRect(*g));
    bool clear = true;
    for (const Rect& p : panels)
        for (const Rect& q : pieces) clear &= !overlap(p, q);
    return clear;
}
