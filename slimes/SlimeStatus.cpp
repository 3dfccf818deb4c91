/*
 * Copies slime records into text, pictures and colours on scene objects, reading the records
 * without changing them. The status panel takes its record from the current selection each frame
 * and rewrites its children by index, so the order of children in the scene is part of the
 * contract. Start has to come first there, since it finds the content node and takes over the
 * scene's rank colours. The smaller behaviours colour a lone rank text, label a slime with its
 * level, size and hide that label, and put a scene's start values into the player's static fields.
 */
#include "slimes/SlimeStatus.h"

#include "economy/MoneyUnitControl.h"
#include "items/PanelParts.h"
#include "items/SelectedItem.h"
#include "platform/core/Camera.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

using panel_parts::SetActive;
using panel_parts::SetIcon;
using panel_parts::SetText;

// Gives null for a null parent or an index out of range, so calls can be nested along a path
// without a check at each level.
GameObject* ChildAt(GameObject* o, int i) { return o && i >= 0 && i < o->childCount() ? o->child(i) : nullptr; }

Text* TextAt(GameObject* o) { return o ? o->GetComponent<Text>() : nullptr; }

std::string General(float v) { return FormatGeneral(v); }

// The colour of a rank letter among an owner's five rank colours; false for anything else.
template <class Owner>
bool RankColour(const Owner& o, const std::string& rank, Color& out) {
    // Only an exact, upper-case single letter matches; otherwise out stays unwritten, so callers
    // must test the result before using it.
    if (rank == "D") out = o.D;
    else if (rank == "C") out = o.C;
    else if (rank == "B") out = o.B;
    else if (rank == "A") out = o.A;
    else if (rank == "S") out = o.S;
    else return false;
    return true;
}

// Owner can be any type with colour members D, C, B, A and S, which lets the panel and the lone
// rank text share this code.
template <class Owner>
void Colour(const Owner& o, GameObject* textObj, const std::string& rank) {
    Color c;
    if (Text* t = TextAt(textObj); t && RankColour(o, rank, c)) t->color = c;
}

// The rank colours of the scene ("ColorCon"), when it has them.
template <class Owner>
void CopyColours(Owner& o, const Ref<GameObject>& holder) {
    // The colours are copied, not referenced: a later change to the ColorControl does not reach
    // the owner. Without one, the owner keeps its own defaults.
    auto* colours = holder ? holder->GetComponent<ColorControl>() : nullptr;
    if (!colours) return;
    o.D = colours->D;
    o.C = colours->C;
    o.B = colours->B;
    o.A = colours->A;
    o.S = colours->S;
}

}  // namespace

// A float times 100 is exact in double, so the rounding sees a half only where the value really
// has one.
std::string CriticalPercent(float criticalPoint) { return FormatDecimal(RoundToLong(double(criticalPoint) * 100.0)) + "%"; }

// ---- the status panel

void SlimeStatus::Start() {
    CopyColours(*this, ColorCon);
    // A content node already assigned is kept; if a step of the path is missing, it stays null and
    // Fill does nothing.
    if (!content) content = ChildAt(ChildAt(ChildAt(&gameObject(), 0), 0), 0);
}

void SlimeStatus::Update() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    if (sel && sel->SelectedSlime)
        if (auto* st = sel->SelectedSlime->GetComponent<SlimeState>(); st && st->slimeState) SOS = st->slimeState;
    // Still empty until a slime with a record has been selected for the first time.
    if (!SOS) return;
    Fill(*SOS);
    FillLevelUp(*SOS);
}

void SlimeStatus::Fill(const Slime& s) {
    GameObject* c = content.get();
    if (!c) return;
    Colour(*this, ChildAt(c, 1), s.SlimeRank);
    SetIcon(ChildAt(c, 2), s.SlimeSprite);
    SetText(ChildAt(c, 3), s.SlimeRank);
    Colour(*this, ChildAt(c, 3), s.SlimeRank);
    SetText(ChildAt(c, 4), FormatDecimal(s.Level));
    SetText(ChildAt(c, 5), General(s.PhysicalATK));
    SetText(ChildAt(c, 6), General(s.MagicalATK));
    SetText(ChildAt(c, 7), General(s.MovementSpeed));
    SetText(ChildAt(c, 8), CriticalPercent(s.CriticalPoint));
    SetText(ChildAt(c, 9), General(s.MiningAbility));
    const float elements[4] = {s.Fire, s.Ice, s.Light, s.Dark};
    // The array order must match the children: i = 2 writes Light into child 12.
    for (int i = 0; i < 4; ++i) SetText(ChildAt(c, 10 + i), General(elements[i]));

    // Same order as slots 14 to 16, so i = 1 is the accessory in child 15.
    const Record<Equipment>* worn[3] = {&s.Weapon, &s.Accessory, &s.Aura};
    for (int i = 0; i < 3; ++i) {
        if (!*worn[i]) continue;
        const Equipment& e = **worn[i];
        GameObject* slot = ChildAt(c, 14 + i);
        SetIcon(ChildAt(slot, 0), e.EquipmentImage);
        SetText(ChildAt(slot, 1), e.EquipmentRank);
        Colour(*this, ChildAt(slot, 1), e.EquipmentRank);
        SetText(ChildAt(slot, 2), "+" + FormatDecimal(e.EqLevel));
    }
    if (s.UsedCore) {
        const Core& core = *s.UsedCore;
        GameObject* slot = ChildAt(c, 17);
        SetIcon(ChildAt(slot, 0), core.itemImage);
        SetText(ChildAt(slot, 1), core.coreRank);
        Colour(*this, ChildAt(slot, 1), core.coreRank);
        SetText(ChildAt(slot, 2), "+" + FormatDecimal(core.coreLevel));
    }
    const float attributes[4] = {s.STR, s.INT, s.DEX, s.LUK};
    for (int i = 0; i < 4; ++i) SetText(ChildAt(ChildAt(c, 18), i), General(attributes[i]));
}

// Works from the panel root rather than content, so it runs even when content was not found.
void SlimeStatus::FillLevelUp(const Slime& s) {
    GameObject* area = ChildAt(&gameObject(), 2);
    if (!area) return;
    // One test drives the text, both extras and the button, so they always agree. A slime exactly
    // at MaxSlimeLevel already counts as finished.
    const bool below = s.Level < maxValueController::MaxSlimeLevel;
    SetText(ChildAt(area, 0), below ? MoneyUnitControl::FormatNumber(s.PriceToLevelUP) : "Max Level");
    SetActive(ChildAt(area, 1), below);
    SetActive(ChildAt(area, 2), below);
    if (auto* b = area->GetComponent<Button>()) b->interactable = below;
}

// ---- companions

void ColorChangerRank::Start() {
    if (!ColorCon)
        if (Scene* s = gameObject().scene()) ColorCon = s->Find("ColorCon");
    CopyColours(*this, ColorCon);
}

void ColorChangerRank::Update() {
    // The text is read again each frame, so the colour follows whatever rank is written there;
    // other text keeps its last colour.
    if (Text* t = TextAt(&gameObject())) Colour(*this, &gameObject(), t->text);
}

void LevelSlimeIndicator::Update() {
    GameObject* parent = gameObject().parent();
    GameObject* slime = parent ? parent->parent() : nullptr;
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    if (!st || !st->slimeState) return;
    SetText(&gameObject(), "LV " + FormatDecimal(st->slimeState->Level));
}

void LevelLabelFit::LateUpdate() {
    GameObject* slime = gameObject().parent();
    auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
    const bool selected = sel && slime && sel->SelectedSlime == slime;
    // On the castle the slimes stand one tier above another: a label would lie on the tier above
    // (the top one's under the battle's header), and the castle's places show the levels anyway.
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    // A place index of -1 means off the castle; 0 is already a place on it.
    const bool onCastle = st && st->slimeState && st->slimeState->SlimePlaceIndex != -1;
    const bool hidden = selected || onCastle;
    // The text is only left undrawn, so it keeps following the level meanwhile.
    if (Text* t = TextAt(Label.get()); t && t->enabled() == hidden) t->SetEnabled(!hidden);
    const float size = Camera::main ? Camera::main->orthographicSize : 5.0f;
    // Scaling with the camera's view cancels the zoom: at size 2.5 the default 0.022 becomes
    // 0.011, half as large in a view that magnifies twice. Without a main camera, size 5 leaves
    // scale unchanged.
    const float k = scale * size / 5.0f;
    gameObject().SetLocalScale({k, k, 1});
}

void PINFOR::Start() {
    // Replaces all three values at once, so a field left at its default sets that value to 0.
    PlayerInfor::Money = MON;
    PlayerInfor::Diamond = Dia;
    PlayerInfor::Stage = Sta;
}
