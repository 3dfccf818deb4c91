/*
 * Starts the egg sequence from the lever and carries its egg from the mixing ball over two
 * waypoints until gravity takes it. A pull with both slots filled takes the locks SequenceRunning
 * and clickable and sets a bool on the halves; animation hooks then call SlimeCreate, SCDataClear
 * and the two parameter resets at their states. The per-frame carry is a small stage counter,
 * started by IsCreated. Items stay in the creator until SCDataClear hatches the slime through
 * ScripCreate.
 */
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
#include "creation/CreatorPanel.h"

using namespace gg;

namespace {

Animator* animatorOf(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }

void setBool(GameObject* o, const char* name, bool v) {
    if (auto* a = animatorOf(o)) a->SetBool(name, v);
}
void setBool(const Ref<GameObject>& o, const char* name, bool v) { setBool(o.get(), name, v); }

// Only entry 0 counts, and an id of 0 marks an empty record, so an entry alone does not make a
// slot filled.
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
    // The squared distance is compared, so 1e-10 means closer than 0.00001 units, z included.
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 1e-10f;
}

}  // namespace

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
    // The lever is set moving on each tap, even when the checks below start nothing.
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
        // The timed call puts the egg exactly on the waypoint if it is still in this stage, since
        // smoothing is given only x and y while samePlace compares z too.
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
        // Stage 0 with IsCreated off is the idle state; leaving the flag on would carry the
        // falling egg back to the first waypoint.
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
    // Without gravity the egg cannot fall off its path; Update restores it after the second
    // waypoint.
    if (auto* rb = egg->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
}

void EggCreateTransfer::SCDataClear() {
    auto* creator = Creator ? Creator->GetComponent<ScripCreate>() : nullptr;
    if (!creator) return;
    GameObject* egg = Instant.get();
    const Vec3 at = egg && !egg->destroyed() ? egg->position() : gameObject().position();
    // A null result means no slime was made and nothing used up, so the egg is left as it is.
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

// The guards let a late call lapse: one queued in stage 0 that arrives in stage 1 leaves the egg
// alone.
void EggCreateTransfer::SetTarget1Pos() {
    if (NowPosition == 0 && IsCreated && Instant) Instant->SetPosition(target1);
}

void EggCreateTransfer::SetTarget2Pos() {
    if (NowPosition == 1 && IsCreated && Instant) Instant->SetPosition(target2);
}

// ---- what the egg carries

void IsAnimationFinished::Start() {
    animator = GetComponent<Animator>();
    // A 2 second state with the default delay of 5 destroys the object after 7 seconds; with no
    // animator only the delay counts.
    const float len = animator ? animator->GetCurrentAnimatorStateInfo().length : 0;
    gameObject().scene()->Destroy(&gameObject(), double(len + delay));
}

void EggMake::OnMouseDown() { DebugLog("egg tapped"); }
