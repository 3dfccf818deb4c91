#pragma once
// The castle place list and the placement panel.
//
// The 25 castle places form one list object, place i in group i / 5 at position i mod 5. It is
// reachable under two names, SlimeInventoryCopy::SlimeList1 (on the always-active scene object
// "CasUICOPY") and SlimeInventory::SlimeList (on the placement panel "SlimeCascleUI"); both
// hold the same shared list, so a write through either shows through the other. An entry is
// empty or links the slime standing there, whose SlimePlaceIndex is then i.

#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"

inline constexpr int CastlePlaceCount = 25;
inline constexpr int CastleGroupSize = 5;

using SlimePlaceList = std::vector<gg::Ref<gg::GameObject>>;
using SlimePlaceListRef = std::shared_ptr<SlimePlaceList>;

inline SlimePlaceListRef MakeSlimePlaceList() { return std::make_shared<SlimePlaceList>(CastlePlaceCount); }

// The slime on place i, or null (also for an index outside the list).
gg::GameObject* SlimeOnPlace(const SlimePlaceListRef& list, int i);

// The placement panel root ("SlimeCascleUI"): every physics step its 25 cells show the
// portrait and level of the slime on their place. Cell of place g*5+s: child g -> 0 -> 0 -> s.
class SlimeInventory : public gg::BehaviourOf<SlimeInventory> {
public:
    int GroupNumber = 5;
    int SlimeNumber = 5;
    SlimePlaceListRef SlimeList = MakeSlimePlaceList();
    gg::Record<Slime> TempSlime{nullptr};  // not read

    void FixedUpdate() override;
    void Refresh();  // the cell contents, as one physics step draws them
};

// The other holder of the place list ("CasUICOPY"); every frame it makes the placement
// panel's list the very same list object as its own.
class SlimeInventoryCopy : public gg::BehaviourOf<SlimeInventoryCopy> {
public:
    SlimePlaceListRef SlimeList1 = MakeSlimePlaceList();
    gg::Ref<SlimeInventory> SlimeINVORI;

    void Awake() override { Share(); }
    void Update() override { Share(); }
    void Share();
};

// Takes a slime down from the castle into the field: it drops from above the field and
// stands on no place. Clears its list entry when a list is given.
void TakeSlimeDown(gg::GameObject& slime, const SlimePlaceListRef& list = nullptr);

// A cell of the placement panel. InvIndex = sibling index + 5 x the group's sibling index,
// the group being the cell's parent's parent's parent.
class SlimeInInv : public gg::BehaviourOf<SlimeInInv> {
public:
    int InvIndex = 0;
    gg::Ref<gg::GameObject> SC;        // "SC"
    gg::Ref<gg::GameObject> SlimeCas;  // "SlimeCascleUI"
    gg::Ref<gg::GameObject> SlimeTemp; // scratch for swapping
    gg::Ref<gg::GameObject> SoundDB;   // "SoundSources"

    void Start() override;
    void ClickedThisOneSlime();
    void ExchangeSlimePos(int /*from*/, int /*to*/) {}

    static int CellIndex(const gg::GameObject& cell);
};

// A castle place marker (child of a group object under the castle). Every physics step it
// holds the slime of its place on the marker.
class SlimeOnCas : public gg::BehaviourOf<SlimeOnCas> {
public:
    int InvIndex = 0;
    gg::Ref<gg::GameObject> SC;
    gg::Ref<gg::GameObject> SlimeCas;  // holder of the SlimeInventory

    void Start() override;
    void FixedUpdate() override;
};
