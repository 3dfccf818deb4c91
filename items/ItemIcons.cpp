/*
 * Refreshes item icons outside the grids by polling their source every frame: a one-slot holder,
 * the inventory slot an object is named after, or the weapon of the slime on the parent object.
 * Nothing announces a change, so a new item shows at the next Update.
 */
#include "items/ItemIcons.h"

#include <charconv>

#include "items/Inventories.h"
#include "items/PanelParts.h"
#include "items/SelectedItem.h"
#include "slimes/SlimeState.h"

using namespace gg;
using namespace panel_parts;

// Unlike ColorControl::Default this always gives a colour: D, an empty text and unknown ranks come
// out black.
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
        auto* holder = InventoryOn<MaterialInventory>(SotreMaterial);
        if (!holder || holder->ReturnLength() == 0) return;
        MaterialRef m = holder->ReturnIndexMaterial(0);
        SetIcon(image, m->MaterialImage);
        // A material has no level, so its rank goes into child 0, where a core shows its level.
        colour(image->child(0), m->MaterialRank);
        return;
    }
    auto* holder = InventoryOn<CoreInventory>(StoreCore);
    if (!holder || holder->ReturnLength() == 0) return;
    CoreRef c = holder->ReturnIndexCore(0);
    SetIcon(image, c->itemImage);
    colour(image->child(1), c->coreRank);
    // A level 0 core reads "+0" here, while the grids leave that text blank.
    SetText(image->child(0), c->coreID == 0 ? "" : "+" + std::to_string(c->coreLevel));
}

void CoreImageChanger::Update() {
    const std::string& name = gameObject().name;
    int index = -1;
    // "3" gives 3; "3a" stops before the end of the name and is refused; "-1" parses but fails the
    // range check below. Each early return leaves the last picture in place.
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), index);
    // A name that is not a slot number binds the icon to nothing.
    if (err != std::errc() || end != name.data() + name.size()) return;
    SlotIndex = index;
    if (!Inventory)
        if (Scene* s = gameObject().scene()) Inventory = s->Find("CoreInventory");
    auto* inv = InventoryOn<CoreInventory>(Inventory);
    if (!inv || SlotIndex < 0 || SlotIndex >= inv->ReturnLength()) return;
    core = inv->ReturnIndexCore(SlotIndex);
    auto* img = dynamic_cast<UIImage*>(ItemImage.get());
    if (!img) img = GetComponent<UIImage>();
    if (img) img->sprite = core->itemImage;
}

// The steps are tested from the top down: level 11 fails 14 and 12 and turns blue. Below 7, out is
// not written.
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
    // This limit must agree with GlowColor's lowest step, 7; otherwise the glow would be lit with
    // an outdated colour.
    SetActive(At(&gameObject(), {0, 0}), LevelOfWeapon > 6);
    auto* glow = dynamic_cast<ParticleGlow*>(m_System.get());
    if (glow && sr) glow->sortingOrder = sr->sortingOrder;  // with the weapon, over the slime
    Color c;
    if (glow && GlowColor(LevelOfWeapon, c)) glow->startColor = c;
}
