/*
 * Turns the core and material in the creator's two slots into a slime, and moves items between
 * those slots and the player's inventories. ClickCreate only checks and raises IsCreation; Update
 * then watches the bar and, when it has drained, goes through CreateTheSlime to MakeSlime, which
 * the egg sequence also calls for its hatch. Entry 0 of each slot is the shared state: the click
 * and drop handlers swap or move it, the icon classes poll it, and MakeSlime empties it. An id of
 * 0 means empty, so an entry can exist and still hold nothing.
 */
#include "creation/ScripCreate.h"

#include "creation/EggSequence.h"
#include "creation/CreatorPanel.h"
#include "items/DetailSwitches.h"
#include "items/Grids.h"
#include "items/DragAndDrop.h"
#include "items/Inventories.h"
#include "items/ItemRefactorizing.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/SendingMessage.h"
#include "presentation/InventoryPanel.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

template <class T>
T* on(const Ref<GameObject>& o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// Entry 0 of a creator slot; null when the slot has no entry.
CoreRef coreIn(const Ref<GameObject>& slot) {
    auto* inv = on<CoreInventory>(slot);
    return inv && inv->ReturnLength() > 0 ? inv->ReturnIndexCore(0) : nullptr;
}
MaterialRef materialIn(const Ref<GameObject>& slot) {
    auto* inv = on<MaterialInventory>(slot);
    return inv && inv->ReturnLength() > 0 ? inv->ReturnIndexMaterial(0) : nullptr;
}
bool filled(const CoreRef& c) { return c && c->coreID != 0; }
bool filled(const MaterialRef& m) { return m && m->materialID != 0; }

// A fresh empty record, as a slot that was emptied holds it.
CoreRef emptyCore() {
    CoreRef c;
    c->IsItDescOnly = true;
    c->IsThisDesc = true;
    return c;
}
MaterialRef emptyMaterial() {
    MaterialRef m;
    m->IsItForDescOnly = true;
    m->IsThisDesc = true;
    return m;
}

void say(const Ref<GameObject>& templ, const char* text) {
    if (auto* msg = on<SendingMessage>(templ)) msg->ActTheText(text);
}

}  // namespace

// ---- the creator

void ScripCreate::Update() {
    if (IsCreation) {
        // Repeated on each frame of a creation, so a toggle of the panel during it does not last.
        TransFormUISC::clickable = false;
        ButtonSwitSC::SwitSC = false;
        auto* img = on<UIImage>(bar);
        if (img && img->fillAmount < 0.01f) {
            // The flag falls and the bar refills before the slime is made, so a refusal still ends
            // the creation and the next one starts with a full bar. At the limit the items stay in
            // their slots.
            IsCreation = false;
            img->fillAmount = 1;
            if (!SlimeNumberCounter::IsMaximumSlimeNow) CreateTheSlime();
        }
    }
    // An egg sequence holds the panel as a creation does.
    if (!IsCreation && !ClickRev::SequenceRunning) TransFormUISC::clickable = true;
}

// Returns the creator's items to the inventories. Each is cleared from its slot only after it
// found room, so with a full inventory it stays in the creator; the two are handled independently.
void ScripCreate::GiveBack() {
    auto* cores = on<CoreInventory>(CoreInv);
    auto* materials = on<MaterialInventory>(MaterialInv);
    CoreRef core = coreIn(SC1);
    MaterialRef material = materialIn(SC2);
    if (cores && filled(core)) {
        const int free = cores->FindEmptyFirstIndex();
        if (free != -1) {
            cores->cores[size_t(free)] = core;
            on<CoreInventory>(SC1)->cores[0] = emptyCore();
        }
    }
    if (materials && filled(material) && materials->AddMaterial(*material)) on<MaterialInventory>(SC2)->materials[0] = emptyMaterial();
}

void ScripCreate::CreateTheSlime() {
    MaterialUI::SwitchMaterialUI = false;
    CoreUI::SwitchCoreUI = false;
    const Vec3 at = ObjectPlace ? ObjectPlace->position() : gameObject().position();
    MakeSlime(at, kRollOut);
}

// The rank's place in kOrder is its index in SlimeByRank: B gives entry 2. An unknown rank, a
// short list or an unset entry falls back to Slime, which may itself be null.
const GameObject* ScripCreate::PrototypeFor(std::string_view coreRank) const {
    static constexpr std::string_view kOrder[] = {"S", "A", "B", "C", "D"};
    for (size_t r = 0; r < std::size(kOrder) && r < SlimeByRank.size(); ++r)
        if (kOrder[r] == coreRank && SlimeByRank[r]) return SlimeByRank[r].get();
    return Slime.get();
}

// The refusals come before the first change, so a null result leaves both slots and the core as
// they were.
GameObject* ScripCreate::MakeSlime(Vec3 at, Vec2 velocity) {
    CoreRef core = coreIn(SC1);
    MaterialRef material = materialIn(SC2);
    if (!filled(core) || !filled(material) || !SlimeParen) return nullptr;
    // Never more slimes than the game allows, whatever the counter saw last frame.
    if (LiveSlimeCount(*SlimeParen) >= SlimeNumberCounter::MaximumSlime) return nullptr;
    const GameObject* proto = PrototypeFor(core->coreRank);
    Scene* scene = gameObject().scene();
    if (!proto || !scene) return nullptr;

    // The bonus reads both slots, so it comes before they are emptied, and after the refusals, or
    // each failed attempt would strengthen the core again.
    CoreValueAdded();
    GameObject* copy = scene->Instantiate(*proto, at, 0, nullptr);
    instant = copy;
    if (auto* st = copy->GetComponent<SlimeState>(); st && st->slimeState) {
        st->slimeState->UsedCore = core;  // the very record: it belongs to the slime from now on
        st->slimeState->Level = 1;
    }
    // Fresh records replace the used ones; the slime keeps the core record, which later changes to
    // the slot must not reach.
    on<CoreInventory>(SC1)->cores[0] = CoreRef();
    on<MaterialInventory>(SC2)->materials[0] = MaterialRef();
    if (auto* rb = copy->GetComponent<Rigidbody2D>()) {
        rb->SetVelocity(velocity);
        rb->SetGravityScale(1);
    }
    copy->SetParent(SlimeParen.get());
    if (OnSlimeCreated) OnSlimeCreated();
    return copy;
}

// Adds to the core in place, so two calls with id 39 raise LUKOri and DEXOri by 6 each. An id
// without a case, 0 included, changes nothing.
void ScripCreate::AddMaterialBonus(Core& c, int materialID) {
    switch (materialID) {
        case 11: c.LUKOri += 1; break;
        case 23: c.INTOri += 1; c.STROri += 1; break;
        case 24: c.STROri += 1; break;
        case 25: c.INTOri += 1; break;
        case 27: c.STROri += 2; break;
        case 29: c.INTOri += 2; break;
        case 31: c.INTOri += 2; c.STROri += 2; break;
        case 32: c.Originalfire += 2; break;
        case 33: c.Originalice += 2; break;
        case 34: c.Originallight += 2; break;
        case 35: c.Originaldark += 2; break;
        case 36: c.coreLevel += 1; break;
        case 38: c.LUKOri += 1; c.DEXOri += 1; break;
        case 39: c.LUKOri += 3; c.DEXOri += 3; break;
        default: break;
    }
}

void ScripCreate::CoreValueAdded() {
    CoreRef core = coreIn(SC1);
    MaterialRef material = materialIn(SC2);
    if (!core) return;
    AddMaterialBonus(*core, material ? material->materialID : 0);
    // Comes second so that it gets the core with the bonus already in it.
    ItemRefactorizing::ChangingCore(*core);
}

// ---- the create button

bool ClickCreateButton::ClickCreate() {
    if (!filled(coreIn(SCC)) || !filled(materialIn(SCM))) {
        say(Mess, "Please insert core and material");
        return false;
    }
    if (SlimeNumberCounter::IsMaximumSlimeNow) {
        say(Mess, "The amount of Slimes cannot be more than 30.");
        return false;
    }
    ButtonSwitSC::SwitSC = false;
    ButtonSwitch::Swit = false;
    MaterialUI::SwitchMaterialUI = false;
    CoreUI::SwitchCoreUI = false;
    // No item is taken here; both stay in their slots until the bar has drained, and MakeSlime
    // checks them again then.
    ScripCreate::IsCreation = true;
    return true;
}

// ---- into and out of the creator

void ClickItemForCreator::OnClickItem() {
    if (SlotImport::IsDragging != -1 || !ButtonSwitSC::SwitSC) return;
    auto* player = on<CoreInventory>(ItemDatabase);
    auto* creator = on<CoreInventory>(SCDatabase);
    if (!player || !creator || creator->ReturnLength() == 0 || index < 0 || index >= player->ReturnLength()) return;
    CoreRef tapped = player->ReturnIndexCore(index);
    if (!filled(tapped)) return;
    // A straight swap: with core X in the creator and Y tapped at index 3, Y goes to the creator
    // and X to index 3. An empty creator record simply empties that inventory slot.
    TempCore = creator->cores[0];
    creator->cores[0] = tapped;
    player->cores[size_t(index)] = TempCore;
}

void ClickItemForCreatorMaterial::OnClickItem() {
    if (SlotImportM::IsDraggingM != -1 || !ButtonSwitSC::SwitSC) return;
    auto* player = on<MaterialInventory>(ItemDatabase);
    auto* creator = on<MaterialInventory>(SCDatabase);
    if (!player || !creator || creator->ReturnLength() == 0 || index < 0 || index >= player->ReturnLength()) return;
    MaterialRef tapped = player->ReturnIndexMaterial(index);
    if (!filled(tapped)) return;
    MaterialRef inCreator = creator->materials[0].share();
    // The material now in the creator must find room back in the inventory; an empty creator
    // slot gives nothing back and needs none.
    if (filled(inCreator) && !player->IsThereSuchMaterial(inCreator->materialID) && player->FindEmptyFirstIndex() == -1) return;
    TempMaterial = inCreator;
    // The creator takes one unit as its own record: a stack of 5 becomes 4, with 1 in the creator.
    // Setting Amount on the tapped record itself would cut the whole stack to 1.
    MaterialRef one = MaterialInventory::DeepCopyMT(*tapped);
    one->Amount = 1;
    creator->materials[0] = one;
    tapped->Amount -= 1;  // a stack that reaches 0 is cleared by the inventory's own sweep
    if (filled(TempMaterial)) player->AddMaterial(*TempMaterial);
}

void DroppingToCreatorCore::OnDrop(PointerEvent& e) {
    // Only a core dragged out of the core grid: the creator's own icon, or anything else, is ignored.
    auto* handle = e.pointerDrag ? e.pointerDrag->GetComponent<Dragger>() : nullptr;
    if (handle) DropFrom(handle->parentIndex);
}

void DroppingToCreatorCore::DropFrom(int from) {
    auto* player = on<CoreInventory>(Database);
    auto* creator = on<CoreInventory>(SlimeCreatorDatabase);
    if (!player || !creator || creator->ReturnLength() == 0 || from < 0 || from >= player->ReturnLength()) return;
    FromIndex = from;
    Alter = player->ReturnIndexCore(FromIndex);
    if (!filled(Alter)) return;  // an empty slot's icon does not move
    CoreRef was = creator->cores[0].share();
    creator->cores[0] = Alter;
    // The dragged core's own slot takes back what the creator held, so the swap needs no free
    // slot.
    player->cores[size_t(FromIndex)] = was;
}

void CoreInSCClick::ClickInCoreIcon() {
    auto* player = on<CoreInventory>(Database);
    auto* creator = on<CoreInventory>(DatabaseSC);
    if (!player || !creator || creator->ReturnLength() == 0) return;
    const int free = player->FindEmptyFirstIndex();
    if (free == -1) return;
    player->cores[size_t(free)] = creator->cores[0];
    creator->cores[0] = emptyCore();
}

void MaterialInSCClick::ClickInMaterialIcon() {
    auto* player = on<MaterialInventory>(Database);
    auto* creator = on<MaterialInventory>(DatabaseSC);
    if (!player || !creator || creator->ReturnLength() == 0) return;
    MaterialRef in = creator->materials[0].share();
    if (!filled(in)) return;
    // Tested before anything moves, since the slot is cleared regardless of what AddMaterial
    // returns. A full inventory that already lists this id still passes.
    if (!player->IsThereSuchMaterial(in->materialID) && player->FindEmptyFirstIndex() == -1) return;
    player->AddMaterial(*in);
    creator->materials[0] = emptyMaterial();
}

// ---- pictures of the slots

namespace {
void showPicture(GameObject& o, const Sprite& picture) {
    if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->sprite != picture) sr->sprite = picture;
    if (auto* img = o.GetComponent<UIImage>()) {
        if (img->sprite != picture) img->sprite = picture;
        img->color.a = picture ? 1.0f : 0.0f;  // an image without a picture would draw a plain box
    }
}
}  // namespace

// Read anew each frame, so handlers that change the slot need not tell the icon; an empty record
// gives an empty sprite and thus a transparent image.
void CoreSaverSC::Update() {
    CoreRef c = coreIn(SCDatabaes);
    showPicture(gameObject(), filled(c) ? c->itemImage : Sprite{});
}

void MaterialSaverSC::Update() {
    MaterialRef m = materialIn(SCDatabaes);
    showPicture(gameObject(), filled(m) ? m->MaterialImage : Sprite{});
}

void SlimeCreate::CreateSlimeEgg() {
    if (!Slime || !gameObject().scene()) return;
    GameObject* copy = gameObject().scene()->Instantiate(*Slime, gameObject().position(), gameObject().rotation(), nullptr);
    Slime = copy;
    // Zero gravity keeps the new egg from falling from where it appears.
    if (auto* rb = copy->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
}
