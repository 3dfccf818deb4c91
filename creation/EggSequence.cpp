#include "creation/EggSequence.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "creation/ScripCreate.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/Motion.h"
#include "presentation/InventoryPanel.h"

using namespace gg;

namespace {

Animator* animatorOf(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }

void setBool(GameObject* o, const char* name, bool v) {
    if (auto* a = animatorOf(o)) a->SetBool(name, v);
}
void setBool(const Ref<GameObject>& o, const char* name, bool v) { setBool(o.get(), name, v); }

// A sibling of the animator's object by index (the creator's parts find one another so).
GameObject* sibling(Animator& a, int index) {
    GameObject* p = a.gameObject().parent();
    return p ? p->child(index) : nullptr;
}

bool slotFilled(const Ref<GameObject>& coreSlot, const Ref<GameObject>& materialSlot) {
    auto* c = coreSlot ? coreSlot->GetComponent<CoreInventory>() : nullptr;
    auto* m = materialSlot ? materialSlot->GetComponent<MaterialInventory>() : nullptr;
    if (!c || !m || c->ReturnLength() == 0 || m->ReturnLength() == 0) return false;
    CoreRef core = c->ReturnIndexCore(0);
    MaterialRef mt = m->ReturnIndexMaterial(0);
    return core && core->coreID != 0 && mt && mt->materialID != 0;
}

// The engine's approximate equality of positions.
bool samePlace(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 1e-10f;
}

}  // namespace

// ---- the creator panel

void ButtonSwitSC::OnMouseDown() {
    // A creation holds the creator shut: a tap then opens nothing, not even the inventory.
    if (SwitSC || ScripCreate::IsCreation || !ButtonStartBattle::Clickable) return;
    if (target) target->SetActive(true);
    if (target2) target2->SetActive(true);
    ButtonSwitch::Swit = true;
    SwitSC = true;
}

void ButtonCloseSC::ClickSwitSCFalse() {
    ButtonSwitch::Swit = false;
    ButtonSwitSC::SwitSC = false;
}

void TransFormUISC::Update() {
    // The panel belongs to the creator's room: it closes when the camera leaves for another view
    // or a battle begins.
    if (!ButtonStartBattle::Clickable || CameraController::CameraPosition != View) ButtonSwitSC::SwitSC = false;
    // The item details open where the creator's panel stands: not while it is open.
    if (ButtonSwitSC::SwitSC) {
        CoreUI::SwitchCoreUI = false;
        MaterialUI::SwitchMaterialUI = false;
        EquipmentUI::SwitchEQUI = false;
    }
    if (Dummy) target = Dummy->position();
    if (DummyOriginal) Original = DummyOriginal->position();
    if (clickable && ButtonSwitSC::SwitSC) {
        gameObject().SetActive(true);
        SmoothMove(gameObject(), target.xy());
    }
    if (!ButtonSwitSC::SwitSC) {
        if (std::abs(gameObject().position().x - Original.x) < 0.1f) gameObject().SetActive(false);
        SmoothMove(gameObject(), Original.xy());
    }
}

// ---- the creation bar and the halves

void BarAuto::Update() {
    GameObject* deco = gameObject().child(0);
    if (ScripCreate::IsCreation) {
        if (auto* img = GetComponent<UIImage>()) img->fillAmount -= 0.1f * Time::deltaTime;
        if (deco && !deco->activeSelf()) deco->SetActive(true);
    } else if (deco && deco->activeSelf()) {
        deco->SetActive(false);
    }
}

void CreatorHalf::Start() {
    Original = gameObject().position();
    target = Original + Vec3{0, 0.5f * towards_, 0};
    PlaceHereWhenCreate = Original + Vec3{0, 1.05f * towards_, 0};
}

void CreatorHalf::Update() {
    if (ScripCreate::IsCreation) {
        SmoothMove(gameObject(), PlaceHereWhenCreate.xy(), 0.1f);
        if (auto* a = GetComponent<Animator>()) a->SetBool("Creating", true);
        i = 2001;
        return;
    }
    ++i;
    if (i <= 500) {
        SmoothMove(gameObject(), target.xy(), 0.5f);
        return;
    }
    SmoothMove(gameObject(), Original.xy(), 0.5f);
    if (i >= 1001 && i <= 1999) i = 0;
    if (i >= 2001) {
        SmoothMove(gameObject(), Original.xy(), 0.1f);
        if (i >= 2301) i = 0;
    }
}

// ---- the lever

void ClickRev::Start() {
    if (Scene* s = gameObject().scene()) Rev = s->Find("Rev");
    Animator_Rev = GetComponent<Animator>();
    if (!Animator_Rev && Rev) Animator_Rev = Rev->GetComponent<Animator>();
}

void ClickRev::Update() {
    if (Animator_Rev && Animator_Rev->IsInState("Stopping")) Animator_Rev->SetBool("Clicked", false);
}

void ClickRev::OnMouseDown() {
    if (Animator_Rev) Animator_Rev->SetBool("Clicked", true);
    // One show at a time, and none over a creation: both would use up the same items.
    if (SequenceRunning || ScripCreate::IsCreation || !slotFilled(DatabaseCore, DatabaseMaterial)) return;
    TransFormUISC::clickable = false;
    SequenceRunning = true;
    setBool(SC, "True", true);
    setBool(SC2, "True", true);
}

// ---- the egg

void EggCreateTransfer::Start() {
    if (TransferEggs1) target1 = TransferEggs1->position();
    if (TransferEggs2) target2 = TransferEggs2->position();
    Original = gameObject().position();
}

void EggCreateTransfer::Update() {
    GameObject* egg = Instant.get();
    if (IsCreated && NowPosition == 0) {
        if (egg) SmoothMove(*egg, target1.xy(), velocity);
        Invoke("SetTarget1Pos", 1.0, [this] { SetTarget1Pos(); });
    }
    if (egg && samePlace(egg->position(), target1) && NowPosition == 0) NowPosition = 1;
    if (NowPosition == 1) {
        if (egg) SmoothMove(*egg, target2.xy(), velocity);
        Invoke("SetTarget2Pos", 2.0, [this] { SetTarget2Pos(); });
    }
    if (egg && samePlace(egg->position(), target2) && NowPosition == 1) NowPosition = 2;
    if (NowPosition == 2) {
        if (auto* rb = egg ? egg->GetComponent<Rigidbody2D>() : nullptr) rb->SetGravityScale(gravitiyScale);
        NowPosition = 0;
        IsCreated = false;
        Invoke("SetTarget2Pos", 2.0, [this] { SetTarget2Pos(); });
    }
}

void EggCreateTransfer::SlimeCreate() {
    Scene* s = gameObject().scene();
    if (!EmptySlime || !s) return;
    GameObject* egg = s->Instantiate(*EmptySlime, gameObject().position(), gameObject().rotation(), &gameObject());
    egg->SetParent(gameObject().parent());
    Instant = egg;
    if (auto* rb = egg->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
}

void EggCreateTransfer::SCDataClear() {
    auto* creator = Creator ? Creator->GetComponent<ScripCreate>() : nullptr;
    if (!creator) return;
    GameObject* egg = Instant.get();
    const Vec3 at = egg && !egg->destroyed() ? egg->position() : gameObject().position();
    if (!creator->MakeSlime(at, HatchHop)) return;
    if (egg && !egg->destroyed()) egg->scene()->Destroy(egg);
    Instant = nullptr;
}

void EggCreateTransfer::SetEndingParameterForSC() {
    setBool(SC1, "END", true);
    setBool(SC2, "END", true);
    setBool(Liq1, "AF", false);
    setBool(Liq2, "AF", false);
    setBool(Liq2, "ENDUPLIQ", false);
    setBool(Liq1, "ENDUPLIQ", false);
}

void EggCreateTransfer::ALLRESET() {
    setBool(SC1, "END", false);
    setBool(SC2, "END", false);
    setBool(Liq1, "AF", false);
    setBool(Liq2, "AF", false);
    setBool(Liq2, "ENDUPLIQ", true);
    setBool(Liq1, "ENDUPLIQ", true);
    setBool(&gameObject(), "BallMixRun", false);
}

void EggCreateTransfer::SetTarget1Pos() {
    if (NowPosition == 0 && IsCreated && Instant) Instant->SetPosition(target1);
}

void EggCreateTransfer::SetTarget2Pos() {
    if (NowPosition == 1 && IsCreated && Instant) Instant->SetPosition(target2);
}

// ---- hooks

void AfterFillIn::OnStateUpdate(Animator& a, const AnimatorStateInfo& info) {
    if (info.normalizedTime < 0.99f) return;
    setBool(sibling(a, creator_parts::Liquid1), "AF", true);
    setBool(sibling(a, creator_parts::Liquid2), "AF", true);
}

void AfterLiq::OnStateEnter(Animator& a, const AnimatorStateInfo&) { setBool(sibling(a, creator_parts::MixingBall), "BallMixRun", true); }

void SlimeCreation::OnStateEnter(Animator& a, const AnimatorStateInfo&) {
    if (auto* t = a.GetComponent<EggCreateTransfer>()) t->SlimeCreate();
    EggCreateTransfer::IsCreated = true;
}
void SlimeCreation::OnStateExit(Animator&, const AnimatorStateInfo&) { EggCreateTransfer::IsAtDummy1 = true; }

void ExitCreation::OnStateExit(Animator&, const AnimatorStateInfo&) {
    EggCreateTransfer::IsAtDummy2 = true;
    EggCreateTransfer::IsAtDummy1 = false;
}

void ResettingSC::OnStateExit(Animator& a, const AnimatorStateInfo&) {
    EggCreateTransfer::IsCreated = false;
    EggCreateTransfer::IsAtDummy1 = false;
    EggCreateTransfer::IsAtDummy2 = false;
    a.SetBool("BallMixRun", false);
    TransFormUISC::clickable = true;
    ClickRev::SequenceRunning = false;
    if (auto* t = a.GetComponent<EggCreateTransfer>()) {
        t->SCDataClear();
        t->SetEndingParameterForSC();
    }
}

void Ending::OnStateEnter(Animator& a, const AnimatorStateInfo&) { a.SetBool("True", false); }
void Ending::OnStateExit(Animator& a, const AnimatorStateInfo&) {
    a.SetBool("END", false);
    if (GameObject* ball = sibling(a, creator_parts::MixingBall))
        if (auto* t = ball->GetComponent<EggCreateTransfer>()) t->ALLRESET();
}

void Ending2::OnStateEnter(Animator& a, const AnimatorStateInfo&) { a.SetBool("ENDUPLIQ", false); }
void Ending2::OnStateExit(Animator& a, const AnimatorStateInfo&) { a.SetBool("AF", false); }

void EggRemover::OnStateUpdate(Animator& a, const AnimatorStateInfo&) {
    if (GameObject* egg = a.gameObject().parent()) {
        Vec3 s = egg->localScale();
        s.x += 0.0005f;
        s.y += 0.0005f;
        egg->SetLocalScale(s);
    }
}
void EggRemover::OnStateExit(Animator& a, const AnimatorStateInfo&) {
    if (GameObject* egg = a.gameObject().parent()) {
        Vec3 p = egg->localPosition();
        p.y += 0.2f;
        egg->SetLocalPosition(p);
        egg->SetLocalScale({0.5f, 0.5f, 0});
    }
    a.gameObject().SetActive(false);
}

void IsAnimationFinished::Start() {
    animator = GetComponent<Animator>();
    const float len = animator ? animator->GetCurrentAnimatorStateInfo().length : 0;
    gameObject().scene()->Destroy(&gameObject(), double(len + delay));
}

void EggMake::OnMouseDown() { DebugLog("egg tapped"); }

SlimeSelection* ScriptDissa::selection() {
    if (!ButtonCancel)
        if (Scene* s = gameObject().scene()) ButtonCancel = s->Find("SC");
    return ButtonCancel ? ButtonCancel->GetComponent<SlimeSelection>() : nullptr;
}

void ScriptDissa::Update() {
    SlimeSelection* sel = selection();
    if (!Dis || !sel) return;
    const bool selected = bool(sel->SelectedSlime);
    if (selected && !Dis->activeSelf()) Dis->SetActive(true);
    else if (!selected && Dis->activeSelf()) Dis->SetActive(false);
}

void ScriptDissa::ClickDisa() {
    if (SlimeSelection* sel = selection(); sel && sel->SelectedSlime) sel->SelectedSlime = nullptr;
}
