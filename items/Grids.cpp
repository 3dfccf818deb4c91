#include "items/Grids.h"

#include <charconv>

#include "items/Inventories.h"
#include "items/PanelParts.h"
#include "items/SelectedItem.h"
#include "slimes/SlimeState.h"

using namespace gg;
using namespace panel_parts;

namespace {

template <class Inv>
Inv* inventoryOn(const Ref<GameObject>& o) {
    return o ? o->GetComponent<Inv>() : nullptr;
}

void collect(GameObject& content, std::vector<Ref<GameObject>>& slots, int& count) {
    slots.clear();
    for (int i = 0; i < content.childCount(); ++i) slots.emplace_back(content.child(i));
    count = int(slots.size());
}

// The rank letters of the grids in the details panels' colours, so a grid reads at a glance.
void rankText(GameObject* o, const std::string& rank) {
    SetText(o, rank);
    Color c;
    if (!ColorControl::Default(rank, c)) return;
    if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->color = c;
}

void showSlot(GameObject* slot, const Sprite& image, const std::string& first, const std::string& rank) {
    GameObject* icon = slot ? slot->child(0) : nullptr;
    if (!icon) return;
    SetIcon(icon, image);
    SetText(icon->child(0), first);
    rankText(icon->child(1), rank);
}

std::string levelText(int level) { return level != 0 ? "+" + std::to_string(level) : std::string(); }

}  // namespace

// ---- grids

void SlotImport::Start() { collect(gameObject(), slots, Index); }
void SlotImportE::Start() { collect(gameObject(), slots, Index); }
void SlotImportM::Start() { collect(gameObject(), slots, Index); }

void SlotImport::Update() {
    auto* inv = inventoryOn<CoreInventory>(Database);
    if (Index == 0 || !inv) return;
    for (int i = 0; i < Index; ++i) {
        if (i == IsDragging) continue;
        CoreRef r = inv->ReturnIndexCore(i);
        showSlot(slots[size_t(i)].get(), r->itemImage, levelText(r->coreLevel), r->coreRank);
    }
}

void SlotImportE::Update() {
    auto* inv = inventoryOn<EquipmentInventory>(Database);
    if (Index == 0 || !inv) return;
    for (int i = 0; i < Index; ++i) {
        if (i == IsDraggingE) continue;
        EquipmentRef r = inv->ReturnIndexEquipment(i);
        showSlot(slots[size_t(i)].get(), r->EquipmentImage, levelText(r->EqLevel), r->EquipmentRank);
    }
}

void SlotImportM::Update() {
    auto* inv = inventoryOn<MaterialInventory>(Database);
    if (Index == 0 || !inv) return;
    for (int i = 0; i < Index; ++i) {
        if (i == IsDraggingM) continue;
        MaterialRef r = inv->ReturnIndexMaterial(i);
        const bool empty = r->materialID == 0;
        showSlot(slots[size_t(i)].get(), r->MaterialImage, empty ? "" : std::to_string(r->Amount), empty ? "" : r->MaterialRank);
    }
}

// ---- drag sources

int& Dragger::dragging() { return SlotImport::IsDragging; }
int& DraggerE::dragging() { return SlotImportE::IsDraggingE; }
int& DraggerM::dragging() { return SlotImportM::IsDraggingM; }
int& DraggerFromSC::dragging() { return SlotImport::IsDragging; }

namespace {
bool filledAt(GameObject& holder, int i, Dragger*) {
    auto* inv = holder.GetComponent<CoreInventory>();
    return inv && i < inv->ReturnLength() && inv->ReturnIndexCore(i)->coreID != 0;
}
bool filledAt(GameObject& holder, int i, DraggerFromSC*) {
    auto* inv = holder.GetComponent<CoreInventory>();
    return inv && inv->ReturnLength() > 0 && inv->ReturnIndexCore(0)->coreID != 0 && i >= 0;
}
bool filledAt(GameObject& holder, int i, DraggerE*) {
    auto* inv = holder.GetComponent<EquipmentInventory>();
    return inv && i < inv->ReturnLength() && inv->ReturnIndexEquipment(i)->EquipmentID != 0;
}
bool filledAt(GameObject& holder, int i, DraggerM*) {
    auto* inv = holder.GetComponent<MaterialInventory>();
    return inv && i < inv->ReturnLength() && inv->ReturnIndexMaterial(i)->materialID != 0;
}

Graphic* graphicOf(const Ref<Behaviour>& b) { return dynamic_cast<Graphic*>(b.get()); }
}  // namespace

template <class Self>
void DragSource<Self>::Start() {
    GameObject& icon = this->gameObject();
    OriginalParent = icon.parent();
    Slot = icon.parent();
    self().index() = icon.parent() ? icon.parent()->siblingIndex() : 0;
    if (!dragRectTransform) dragRectTransform = Ref<Behaviour>(icon.template GetComponent<UIImage>());
}

template <class Self>
bool DragSource<Self>::holdsItem() {
    Scene* s = this->gameObject().scene();
    GameObject* holder = s ? s->Find(Self::kInventory) : nullptr;
    return holder && filledAt(*holder, self().index(), static_cast<Self*>(this));
}

template <class Self>
void DragSource<Self>::OnBeginDrag(PointerEvent&) {
    Self::dragging() = self().index();
    if (Scene* s = this->gameObject().scene()) UICanvas = s->Find("Canvas1");
    // The slot under the pointer, not the icon, must receive the drop.
    if (Graphic* g = graphicOf(dragRectTransform)) g->raycastTarget = false;
}

template <class Self>
void DragSource<Self>::OnDrag(PointerEvent& e) {
    if (!holdsItem()) return;
    GameObject& icon = this->gameObject();
    if (UICanvas && icon.parent() != UICanvas.get()) {
        icon.SetParent(UICanvas.get());
        icon.SetAsLastSibling();
        icon.SetLocalScale({1.15f, 1.15f, 1});  // lifted off the grid
    }
    float scale = 1;
    if (auto* c = canvas ? canvas->GetComponent<Canvas>() : nullptr) scale = c->scaleFactor > 0 ? c->scaleFactor : 1;
    Vec3 p = icon.localPosition();
    p.x += e.delta.x / scale;
    p.y += e.delta.y / scale;
    icon.SetLocalPosition(p);
}

template <class Self>
void DragSource<Self>::OnEndDrag(PointerEvent& e) {
    Self::dragging() = -1;
    GameObject& icon = this->gameObject();
    // Only an icon that moved carried an item (an empty slot's icon stays put).
    if (DropTold::Hook && OriginalParent && icon.parent() != OriginalParent.get()) DropTold::Hook(icon, e.pointerCurrentRaycast);
    if (OriginalParent && icon.parent() != OriginalParent.get()) {
        icon.SetParent(OriginalParent.get(), false);
        icon.SetSiblingIndex(0);
    }
    icon.SetLocalPosition({0, 0, icon.localPosition().z});
    icon.SetLocalScale({1, 1, 1});
    if (Graphic* g = graphicOf(dragRectTransform)) g->raycastTarget = true;
}

template class DragSource<Dragger>;
template class DragSource<DraggerE>;
template class DragSource<DraggerM>;
template class DragSource<DraggerFromSC>;

// ---- drop targets

void Dropping::OnDrop(PointerEvent& e) {
    auto* src = e.pointerDrag ? e.pointerDrag->GetComponent<Dragger>() : nullptr;
    auto* inv = inventoryOn<CoreInventory>(Database);
    if (!src || !inv) return;
    FromIndex = src->parentIndex;
    if (inv->ReturnIndexCore(FromIndex)->coreID == 0) return;
    Alter = inv->ReturnIndexCore(FromIndex);
    inv->CoreSort(FromIndex, ToIndex);
}

void DroppingE::OnDrop(PointerEvent& e) {
    auto* src = e.pointerDrag ? e.pointerDrag->GetComponent<DraggerE>() : nullptr;
    auto* inv = inventoryOn<EquipmentInventory>(Database);
    if (!src || !inv) return;
    FromIndexE = src->parentIndexE;
    AlterE = inv->ReturnIndexEquipment(FromIndexE);
    inv->EquipmentSort(FromIndexE, ToIndexE);
}

void DroppingM::OnDrop(PointerEvent& e) {
    auto* src = e.pointerDrag ? e.pointerDrag->GetComponent<DraggerM>() : nullptr;
    auto* inv = inventoryOn<MaterialInventory>(Database);
    if (!src || !inv) return;
    FromIndexM = src->parentIndexM;
    if (inv->ReturnIndexMaterial(FromIndexM)->materialID == 0) return;
    AlterM = inv->ReturnIndexMaterial(FromIndexM);
    inv->MaterialSort(FromIndexM, ToIndexM);
}

// ---- tabs

void CoreButtonToggle::show(int which) {
    SetActive(CoreInventoryView.get(), which == 0);
    SetActive(MaterialInventoryView.get(), which == 1);
    SetActive(EqipmentInventoryView.get(), which == 2);
}

void CoreButtonToggle::Update() {
    const GameObject* views[3] = {CoreInventoryView.get(), MaterialInventoryView.get(), EqipmentInventoryView.get()};
    for (size_t t = 0; t < Tabs.size() && t < 3; ++t)
        if (auto* b = Tabs[t] ? Tabs[t]->GetComponent<Button>() : nullptr)
            b->normalColor = views[t] && views[t]->activeSelf() ? Color::White() : Color{0.72f, 0.68f, 0.66f, 1};
}

// ---- small displays

Color ImageUpdateForSC::SetTheColor(const std::string& Rank) {
    if (Rank == Ranks::C) return {0, 1, 0, 1};
    if (Rank == Ranks::B) return {0, 0, 1, 1};
    if (Rank == Ranks::A) return {1, 0, 0, 1};
    if (Rank == Ranks::S) return {1, 0, 0.75f, 1};
    return {0, 0, 0, 1};
}

void ImageUpdateForSC::Update() {
    GameObject* image = gameObject().child(0);
    if (!image) return;
    auto colour = [](GameObject* o, const std::string& rank) {
        SetText(o, rank);
        if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->color = SetTheColor(rank);
    };
    if (!IsItMaterialOrCore) {
        auto* holder = inventoryOn<MaterialInventory>(SotreMaterial);
        if (!holder || holder->ReturnLength() == 0) return;
        MaterialRef m = holder->ReturnIndexMaterial(0);
        SetIcon(image, m->MaterialImage);
        colour(image->child(0), m->MaterialRank);
        return;
    }
    auto* holder = inventoryOn<CoreInventory>(StoreCore);
    if (!holder || holder->ReturnLength() == 0) return;
    CoreRef c = holder->ReturnIndexCore(0);
    SetIcon(image, c->itemImage);
    colour(image->child(1), c->coreRank);
    SetText(image->child(0), c->coreID == 0 ? "" : "+" + std::to_string(c->coreLevel));
}

void CoreImageChanger::Update() {
    const std::string& name = gameObject().name;
    int index = -1;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), index);
    // A name that is not a slot number binds the icon to nothing.
    if (err != std::errc() || end != name.data() + name.size()) return;
    SlotIndex = index;
    if (!Inventory)
        if (Scene* s = gameObject().scene()) Inventory = s->Find("CoreInventory");
    auto* inv = inventoryOn<CoreInventory>(Inventory);
    if (!inv || SlotIndex < 0 || SlotIndex >= inv->ReturnLength()) return;
    core = inv->ReturnIndexCore(SlotIndex);
    auto* img = dynamic_cast<UIImage*>(ItemImage.get());
    if (!img) img = GetComponent<UIImage>();
    if (img) img->sprite = core->itemImage;
}

bool BowImageChanger::GlowColor(int level, Color& out) {
    if (level >= 14) out = {1, 0, 0.75f, 1};
    else if (level >= 12) out = {1, 0, 0, 1};
    else if (level >= 10) out = {0, 0, 1, 1};
    else if (level >= 7) out = {0, 1, 0, 1};
    else return false;
    return true;
}

void BowImageChanger::Start() {
    if (GameObject* glow = At(&gameObject(), {0, 0})) m_System = Ref<Behaviour>(glow->GetComponent<ParticleGlow>());
}

void BowImageChanger::Update() {
    auto* st = gameObject().parent() ? gameObject().parent()->GetComponent<SlimeState>() : nullptr;
    const Equipment* w = st && st->slimeState ? st->slimeState->Weapon.get() : nullptr;
    if (w && w->EquipmentID != 0) {
        WeaponImage = w->EquipmentImage;
        LevelOfWeapon = w->EqLevel;
    } else {
        WeaponImage = EmptyWeapon;
        LevelOfWeapon = 0;
    }
    GameObject* shown = gameObject().child(0);
    auto* sr = shown ? shown->GetComponent<SpriteRenderer>() : nullptr;
    if (sr) sr->sprite = WeaponImage;
    SetActive(At(&gameObject(), {0, 0}), LevelOfWeapon > 6);
    auto* glow = dynamic_cast<ParticleGlow*>(m_System.get());
    if (glow && sr) glow->sortingOrder = sr->sortingOrder;  // with the weapon, over the slime
    Color c;
    if (glow && GlowColor(LevelOfWeapon, c)) glow->startColor = c;
}

void InventoryCount::Update() {
    auto* text = GetComponent<Text>();
    for (int k = 0; k < 3 && text; ++k) {
        if (!Views[k] || !Views[k]->activeSelf() || !Inventories[k]) continue;
        int used = 0, all = 0;
        if (auto* c = Inventories[k]->GetComponent<CoreInventory>())
            for (auto& r : c->cores) all++, used += r->coreID != 0;
        if (auto* m = Inventories[k]->GetComponent<MaterialInventory>())
            for (auto& r : m->materials) all++, used += r->materialID != 0;
        if (auto* e = Inventories[k]->GetComponent<EquipmentInventory>())
            for (auto& r : e->eqs) all++, used += r->EquipmentID != 0;
        text->text = std::to_string(used) + " / " + std::to_string(all);
    }
}
