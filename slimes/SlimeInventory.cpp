/*
 * Keeps track of which slime stands on which castle place, draws the placement panel and holds
 * placed slimes on their markers. The place list has one slot per place, and each slime's record
 * holds the matching SlimePlaceIndex, so a move must change both. Share gives the panel and the
 * copy one common list. Clicks in SlimeInInv change the list; Refresh and the markers read it at
 * each fixed step.
 */
#include "slimes/SlimeInventory.h"

#include <string>

#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/SoundController.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace {

// Null for a null slime, so the result of SlimeOnPlace can be passed in directly even for an empty
// place.
Slime* RecordOf(GameObject* slime) {
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    return st ? st->slimeState.get() : nullptr;
}

bool ValidPlace(int i) { return i >= 0 && i < CastlePlaceCount; }

void PlaySelectSound(const Ref<GameObject>& soundDB) {
    if (auto* snd = soundDB ? soundDB->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
}

}  // namespace

GameObject* SlimeOnPlace(const SlimePlaceListRef& list, int i) {
    // A list shorter than the castle reads as empty places, and so does a slot whose slime has
    // been destroyed.
    if (!list || i < 0 || i >= int(list->size())) return nullptr;
    GameObject* o = (*list)[size_t(i)].get();
    return o && !o->destroyed() ? o : nullptr;
}

// ---- the placement panel

void SlimeInventory::FixedUpdate() { Refresh(); }

void SlimeInventory::Refresh() {
    GameObject& root = gameObject();
    for (int g = 0; g < GroupNumber; ++g) {
        GameObject* group = root.child(g);
        GameObject* frame = group ? group->child(0) : nullptr;
        GameObject* row = frame ? frame->child(0) : nullptr;
        if (!row) continue;
        for (int s = 0; s < SlimeNumber; ++s) {
            GameObject* cell = row->child(s);
            GameObject* portrait = cell ? cell->child(0) : nullptr;
            if (!portrait) continue;
            // Groups are numbered one after the other: cell 2 of group 1 is place CastleGroupSize
            // + 2.
            Slime* rec = RecordOf(SlimeOnPlace(SlimeList, g * CastleGroupSize + s));
            if (auto* img = portrait->GetComponent<UIImage>()) {
                img->sprite = rec ? rec->SlimeSprite : nullptr;
                // An image without a sprite would draw as a plain rectangle.
                img->color.a = img->sprite ? 1.0f : 0.0f;
            }
            if (GameObject* label = portrait->child(0))
                if (auto* text = label->GetComponent<Text>()) text->text = rec ? "LV " + std::to_string(rec->Level) : "";
        }
    }
}

void SlimeInventoryCopy::Share() {
    // An existing list is kept, so calling this again does not lose the placed slimes.
    if (!SlimeList1) SlimeList1 = MakeSlimePlaceList();
    if (SlimeINVORI) SlimeINVORI->SlimeList = SlimeList1;
}

// ---- placing and taking down

void TakeSlimeDown(GameObject& slime, const SlimePlaceListRef& list) {
    Slime* rec = RecordOf(&slime);
    // The slot is cleared only if this very slime stands there; an outdated index must not remove
    // another one. This needs the old index, so the reset to -1 comes last.
    if (rec && list && ValidPlace(rec->SlimePlaceIndex) && SlimeOnPlace(list, rec->SlimePlaceIndex) == &slime)
        (*list)[size_t(rec->SlimePlaceIndex)] = nullptr;
    // From here on the marker's settings are undone: gravity 0 back to 1, the flip, sorting order
    // 10 to 1, scale 0.3 to 0.5. The slot has to be empty by then, or the next fixed step of the
    // marker would apply them again.
    if (auto* rb = slime.GetComponent<Rigidbody2D>()) rb->SetGravityScale(1);
    if (auto* sr = slime.GetComponent<SpriteRenderer>()) {
        sr->flipX = false;
        sr->sortingOrder = 1;
    }
    slime.SetLocalScale({0.5f, 0.5f, 1});
    slime.SetPosition(Vec3{0, 0, 10});
    if (rec) rec->SlimePlaceIndex = -1;
}

namespace {

// Writes slot and index together. It does not clear the slime's former slot or the former
// occupant's index; the caller does that.
void PutOnPlace(GameObject& slime, Slime& rec, SlimePlaceList& list, int i) {
    list[size_t(i)] = &slime;
    rec.SlimePlaceIndex = i;
}

}  // namespace

int SlimeInInv::CellIndex(const GameObject& cell) {
    const GameObject* p1 = cell.parent();
    const GameObject* p2 = p1 ? p1->parent() : nullptr;
    const GameObject* group = p2 ? p2->parent() : nullptr;
    // Walks up the path that Refresh walks down: row, frame, group. A missing ancestor counts as
    // group 0.
    return cell.siblingIndex() + CastleGroupSize * (group ? group->siblingIndex() : 0);
}

void SlimeInInv::Start() {
    InvIndex = CellIndex(gameObject());
    Scene* s = gameObject().scene();
    if (!s) return;
    if (!SC) SC = s->Find("SC");
    if (!SlimeCas) SlimeCas = s->Find("SlimeCascleUI");
    if (!SoundDB) SoundDB = s->Find("SoundSources");
}

void SlimeInInv::ClickedThisOneSlime() {
    auto* sel = SC ? SC->GetComponent<SlimeSelection>() : nullptr;
    auto* inv = SlimeCas ? SlimeCas->GetComponent<SlimeInventory>() : nullptr;
    // Checking the full size here keeps the direct indexing below in range for both i and P.
    if (!sel || !inv || !inv->SlimeList || !ValidPlace(InvIndex) || int(inv->SlimeList->size()) < CastlePlaceCount) return;
    SlimePlaceList& list = *inv->SlimeList;
    const int i = InvIndex;
    GameObject* occupant = SlimeOnPlace(inv->SlimeList, i);
    GameObject* selected = sel->SelectedSlime.get();

    // With nothing selected, a click only picks the slime standing there; no slime moves.
    if (!selected) {
        if (occupant) {
            PlaySelectSound(SoundDB);
            sel->SelectedSlime = occupant;
        }
        return;
    }
    PlaySelectSound(SoundDB);
    Slime* S = RecordOf(selected);
    if (!S) return;
    // A place index outside the castle (damaged save data) counts as standing nowhere.
    const int P = ValidPlace(S->SlimePlaceIndex) ? S->SlimePlaceIndex : -1;

    // A click on the selected slime's own place takes it down.
    if (P == i) {
        TakeSlimeDown(*selected);
        // TakeSlimeDown clears the slot only if list and record agree; this clears it in either
        // case.
        list[size_t(i)] = nullptr;
        return;
    }
    if (P == -1) {
        // The occupant goes first, since its record would otherwise still name this place.
        if (occupant) TakeSlimeDown(*occupant);
        PutOnPlace(*selected, *S, list, i);
        return;
    }
    Slime* C = RecordOf(occupant);
    if (!occupant || !C) {
        // Without this the slime would be listed on its old and its new place at once.
        list[size_t(P)] = nullptr;
        PutOnPlace(*selected, *S, list, i);
        return;
    }
    SlimeTemp = occupant;
    // Both slots and both indices change together: a selected slime on place 2 clicked onto place
    // 5 gets 5, and the one from 5 gets 2.
    C->SlimePlaceIndex = P;
    list[size_t(i)] = selected;
    list[size_t(P)] = occupant;
    S->SlimePlaceIndex = i;
    SlimeTemp = nullptr;
}

// ---- castle place markers

void SlimeOnCas::Start() {
    const GameObject* group = gameObject().parent();
    // A marker sits directly under its group, unlike a panel cell, so one step up is enough.
    InvIndex = gameObject().siblingIndex() + CastleGroupSize * (group ? group->siblingIndex() : 0);
    if (!SC)
        if (Scene* s = gameObject().scene()) SC = s->Find("SC");
}

void SlimeOnCas::FixedUpdate() {
    auto* inv = SlimeCas ? SlimeCas->GetComponent<SlimeInventory>() : nullptr;
    GameObject* slime = inv ? SlimeOnPlace(inv->SlimeList, InvIndex) : nullptr;
    if (!slime) return;
    if (auto* sr = slime->GetComponent<SpriteRenderer>()) {
        sr->flipX = true;
        sr->sortingOrder = 10;
    }
    // Size, position and velocity are set again at each fixed step, so the slime stays on its
    // marker even if something moved it in between.
    slime->SetLocalScale({0.3f, 0.3f, 1});
    slime->SetPosition(gameObject().position());
    if (auto* rb = slime->GetComponent<Rigidbody2D>()) {
        rb->SetGravityScale(0);
        rb->SetVelocity({0, 0});
    }
    // Written at each step too, so another value does not last while the slime stands on the
    // castle.
    if (auto* work = slime->GetComponent<SlimeWork>()) work->WorkIndex = 0;
}
