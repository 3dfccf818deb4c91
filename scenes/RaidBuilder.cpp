#include "scenes/RaidBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ButtonStartBattle.h"
#include "creation/ButtonSwitSC.h"
#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateOfEnemy.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "creation/ButtonSwitSC.h"
#include "economy/PurchaseController.h"
#include "items/Crafting.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/RequiredMaterial.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/util/Format.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "records/Holders.h"
#include "scenes/BattleBuilder.h"
#include "scenes/InventoryBuilder.h"
#include "scenes/Content.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"
#include "skills/SkillUpgrade.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

namespace {

// The challenge control greys out while the chosen entry's cost cannot be paid: a tap on it
// would do nothing.
class RaidChallengeLook : public BehaviourOf<RaidChallengeLook> {
public:
    // Set by BuildRaids right after the component is added. While it is null the button stays
    // greyed out.
    RaidConfirm* pop = nullptr;
    void Update() override {
        GameObject* list = pop ? pop->RaidContent.get() : nullptr;
        // An index outside the list, such as -1 or 3 with three entries (0 to 2), finds no cost,
        // and no cost counts as one that cannot be paid.
        const int i = pop ? pop->BossIndex : -1;
        auto* cost = list && i >= 0 && i < list->childCount() ? list->child(i)->GetComponent<RequiredMaterial>() : nullptr;
        // Asked again on each update, so the button follows the stock of materials while the
        // pop-up is open.
        if (auto* b = GetComponent<Button>()) b->interactable = cost && cost->EnoughMT();
    }
};

// The raid button shows on the plain home views: nothing fought or counted down, no slime
// selected (its menu and panels fill the screen) and no other panel open over that corner.
class RaidButtonShow : public BehaviourOf<RaidButtonShow> {
public:
    // An object other than the one this component sits on: hiding the button leaves the object
    // that runs Update active, so the button can be brought back.
    Ref<GameObject> Button;
    Ref<GameObject> Selection;  // "SC"
    void Update() override {
        auto* sel = Selection ? Selection->GetComponent<SlimeSelection>() : nullptr;
        // Each panel keeps its open state in a static flag. A new panel that covers the raid
        // button's corner has to be added to this list, or the button will show along with it.
        const bool panel = SlimeCasUITrans::SwitchCasUI || MoveStatusUI::SwitchStatusUI || MoveWorkUI::SwitchWorkUI ||
                           ButtonSwitch::Swit || SkillUI::SkillUISwit || ShopTransferUI::ShopSwit || ButtonSwitSC::SwitSC ||
                           CraftingTransformUI::CraftingSwit || CoreUI::SwitchCoreUI || MaterialUI::SwitchMaterialUI ||
                           EquipmentUI::SwitchEQUI;
        const bool on = ButtonStartBattle::Clickable && !StageCurrent::IsItFighting && !(sel && sel->SelectedSlime) && !panel;
        // SetActive is called only when the state changes, not on every update.
        if (Button && Button->activeSelf() != on) Button->SetActive(on);
    }
};

// Rank D takes the last colour, as would any other string; readRaids asks for one of S, A, B, C
// and D.
Color rankColor(const std::string& rank) {
    if (rank == "S") return {0.85f, 0.55f, 0.05f, 1};
    if (rank == "A") return {0.8f, 0.15f, 0.15f, 1};
    if (rank == "B") return {0.5f, 0.2f, 0.75f, 1};
    if (rank == "C") return {0.15f, 0.4f, 0.8f, 1};
    return {0.2f, 0.55f, 0.25f, 1};
}

// One entry of raids.json. The boss and minion names are kept without the "Enemy_" prefix of their
// templates, and the template pointers refer to objects the scene holds, so a Raid owns neither.
struct Raid {
    std::string title, rank, boss, minion;
    float y = kBattleGroundY, minionY = kBattleGroundY;
    int material = 0, amount = 1;
    int minionCoins = -1;  // coins a minion drops in the raid; -1: as in its own battles
    GameObject* bossTemplate = nullptr;
    // Null for a raid whose boss fights alone; such a raid gets an empty gate.
    GameObject* minionTemplate = nullptr;
};

// Height of the collision box after the template's own scale: a box 1.2 high at scale 1.5 gives
// 1.8. A null template or one without a box gives 0.
float boxHeight(const GameObject* t) {
    auto* box = t ? t->GetComponent<BoxCollider2D>() : nullptr;
    return box ? box->size.y * t->localScale().y : 0;
}

// Reads and checks the entries in file order, which becomes the boss index everywhere else. Faults
// are reported against the entry and key they belong to.
std::vector<Raid> readRaids(Scene& s) {
    std::vector<Raid> out;
    GameObject* templates = s.templateRoot();
    // Without the database the check of material numbers below is skipped.
    auto* mats = s.Find("DatabaseMT") ? s.Find("DatabaseMT")->GetComponent<MaterialInventory>() : nullptr;
    // The largest ordinary enemy, which every boss must outgrow.
    float ordinary = 0;
    // Measured from the enemies the ordinary gates send. With no gates the limit stays 0, and then
    // only a boss without a collision box fails the size check.
    if (GameObject* gates = s.Find("EnemyGates"))
        for (int i = 0; i < gates->childCount(); ++i)
            if (auto* g = gates->child(i)->GetComponent<GateOfEnemy>()) ordinary = std::max(ordinary, boxHeight(g->EnemyOriginal.get()));

    ContentFile f("raids.json");
    for (auto& e : f.Entries("raids")) {
        Raid r;
        r.title = e.String("title");
        r.rank = e.OneOf("rank", {"S", "A", "B", "C", "D"});
        r.boss = e.String("boss");
        r.y = e.Float("y", -3.5f, 2);
        r.bossTemplate = templates->FindChild("Enemy_" + r.boss);
        if (!r.bossTemplate) e.Problem("boss", "names no enemy of enemies.json");
        else {
            // A template without EnemyState skips the speed check but still has its size checked.
            auto* st = r.bossTemplate->GetComponent<EnemyState>();
            // A boss that crawls would make a raid nobody can finish.
            if (st && st->enemystate->EnemyMoveSpeed < 0.3f) e.Problem("boss", "moves slower than 0.3 units a second");
            // Equal height is refused too: beside an ordinary enemy 2.0 high, a boss of 2.0 fails
            // and one of 2.1 passes.
            if (boxHeight(r.bossTemplate) <= ordinary) e.Problem("boss", "is no larger than the ordinary enemies");
        }
        if (e.Has("minion")) {
            r.minion = e.String("minion");
            r.minionY = e.FloatOr("minion_y", kBattleGroundY, -3.5f, 2);
            r.minionTemplate = templates->FindChild("Enemy_" + r.minion);
            if (!r.minionTemplate) e.Problem("minion", "names no enemy of enemies.json");
            // Left at -1 when the key is absent, because 0 is a real choice: minions that drop no
            // coins.
            if (e.Has("minion_coins")) r.minionCoins = e.Int("minion_coins", 0, 100);
        }
        auto cost = e.Object("cost");
        r.material = cost.Int("material", 1, 100000);
        r.amount = cost.Int("amount", 1, 999);
        // A material's number is also its place in the catalogue. The size is compared first so
        // the lookup stays in range: with 40 materials, 40 is refused before it is used as an
        // index.
        if (mats && (r.material >= int(mats->materials.size()) || mats->materials[size_t(r.material)]->materialID != r.material))
            cost.Problem("material", "names no material of the catalogue");
        // Every catalogued material is obtainable (checked with the recipes), so every cost can be paid.
        out.push_back(std::move(r));
    }
    if (out.size() < 1) f.Problem("top level", "raids", "needs at least one raid");
    f.Finish();
    return out;
}

// The figures under an entry's title. Health and attack lose any fraction in the cast. The 80 is
// only text here and sets no gate's count, so it must be kept in step with the number of minions a
// raid sends.
std::string infoLine(const Raid& r) {
    std::string line;
    if (auto* st = r.bossTemplate ? r.bossTemplate->GetComponent<EnemyState>() : nullptr)
        line = "HP " + FormatDecimal(std::int64_t(st->enemystate->EnemyHP)) + "   ATK " + FormatDecimal(std::int64_t(st->enemystate->EnemyAttackPoint));
    line += r.minionTemplate ? "   with 80 " + r.minion + " minions" : "   alone";
    return line;
}

// What the raid phases share: what they find in the scene and what each makes for the next.
struct RaidParts {
    Scene& s;
    std::vector<Raid> raids;
    GameObject* canvas = nullptr;
    GameObject* sound = nullptr;
    GameObject* battle = nullptr;
    StageCurrent* stage = nullptr;
    GameObject* enemyParent = nullptr;
    GameObject* bossDb = nullptr;  // "BossMonsterDB"
    GameObject* panel = nullptr;   // "RaidUI"
    RaidUISC* slide = nullptr;
    GameObject* pop = nullptr;     // "RaidConfirmUI"
    RaidConfirm* confirm = nullptr;
};

RaidParts raidInputs(Scene& s) {
    RaidParts p{s, readRaids(s)};
    p.canvas = s.Find("Canvas");
    p.sound = s.Find("SoundSources");
    p.battle = s.Find("BattleField");
    for (GameObject* r : s.roots())
        for (auto* st : r->GetComponentsInChildren<StageCurrent>(true)) p.stage = st;
    p.enemyParent = p.stage ? p.stage->EnemyParent.get() : nullptr;
    return p;
}

// Bosses, their heights and their minion gates, by boss index.
void buildBosses(RaidParts& p) {
    Scene& s = p.s;
    GameObject* bossDb = p.bossDb = s.CreateObject("BossMonsterDB", p.battle);
    auto* bosses = bossDb->AddComponent<BossDB>();
    GameObject* heights = s.CreateObject("BossPositions", p.battle);
    auto* pos = heights->AddComponent<PositionDBBoss>();
    GameObject* minionGates = s.CreateObject("MinionGates", p.battle);
    std::vector<Ref<GameObject>> gates;
    for (size_t i = 0; i < p.raids.size(); ++i) {
        const Raid& r = p.raids[i];
        bosses->Bosses.push_back(r.bossTemplate);
        bosses->Titles.push_back(r.title);
        pos->PositionXBos.push_back(r.y);
        if (!r.minionTemplate) {
            gates.push_back(nullptr);
            continue;
        }
        GameObject* g = s.CreateObject("MinionGate" + std::to_string(i), minionGates);
        g->SetLocalPosition({24.6f, r.minionY, 0});
        auto* ge = g->AddComponent<GateOfEnemy>();
        // Eighty minions at their usual coins would make a raid pay like several stages; the
        // raid sends copies that drop fewer, and the ordinary enemy keeps its own.
        GameObject* minion = r.minionTemplate;
        if (r.minionCoins >= 0)
            if (auto* loot = minion->GetComponent<DestroyAndDrop>(); loot && loot->HowMayCoinDrops != r.minionCoins) {
                minion = s.Instantiate(*r.minionTemplate, s.templateRoot());
                minion->GetComponent<DestroyAndDrop>()->HowMayCoinDrops = r.minionCoins;
            }
        ge->EnemyOriginal = minion;
        ge->EnemyNowParent = p.enemyParent;
        gates.push_back(g);
    }
    if (StageCurrent* stage = p.stage) {
        stage->BossDBS = bossDb;
        stage->BosPosDB = heights;
        stage->GateOfSmallOnes = gates;
    }
}

// The raid panel: its slide, title and close button.
void buildRaidPanel(RaidParts& p) {
    Scene& s = p.s;
    GameObject* sound = p.sound;
    GameObject* shown = kit::Marker(s, p.canvas, "RaidUIShown", {0, 0});
    GameObject* hidden = kit::Marker(s, p.canvas, "RaidUIHidden", {0, 820});
    auto* panelImg = kit::Image(s, p.canvas, "RaidUI", art::GetSprite(art::sprite::Panel), {0, 820}, {780, 600});
    GameObject* panel = p.panel = &panelImg->gameObject();
    auto* slide = p.slide = panel->AddComponent<RaidUISC>();
    slide->OriginalDummy = hidden;
    slide->TargetDummy = shown;
    kit::Label(s, panel, "Title", "Boss Raids", {0, 262}, {500, 46}, 32, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Label(s, panel, "About", "Pay the cost to challenge a boss. The stage stays where it is.", {0, 226}, {700, 30}, 18, kit::kInk);
    kit::IconButton(s, panel, "ButtonCloseRaid", art::GetSprite(art::sprite::CloseButton), {350, 262}, {52, 52}, [slide, sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
        slide->SetSwitValue();
    });
}

// The confirmation pop-up: child 2 shows the chosen entry's title.
void buildRaidConfirm(RaidParts& p) {
    Scene& s = p.s;
    GameObject* sound = p.sound;
    // On a canvas of its own over the details panels, which a tap on a cost opens beside it.
    GameObject* popCanvas = kit::MakeCanvas(s, "RaidConfirmCanvas", kDetailCanvasOrder + 1);
    auto* popImg = kit::Image(s, popCanvas, "RaidConfirmUI", art::GetSprite(art::sprite::Panel), {0, 0}, {560, 300});
    GameObject* pop = p.pop = &popImg->gameObject();
    kit::Label(s, pop, "Question", "Challenge this boss?", {0, 95}, {500, 40}, 26, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Label(s, pop, "Note", "The cost is paid now and is not returned if the raid is lost.", {0, -2}, {500, 50}, 18, kit::kInk)->wrap = true;
    kit::Label(s, pop, "BossTitle", "", {0, 48}, {500, 44}, 30, kit::kInk, Text::Align::MiddleCenter, true);
    auto* confirm = p.confirm = pop->AddComponent<RaidConfirm>();
    Button* challenge = kit::MakeButton(s, pop, "ButtonRaidConfirm", "Challenge", {-115, -90}, {200, 70}, [confirm, sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
        confirm->RaidConfirming();
    });
    challenge->gameObject().AddComponent<RaidChallengeLook>()->pop = confirm;
    kit::SayWhenRefused(s, *challenge, [&s, confirm] {
        GameObject* list = confirm->RaidContent.get();
        const int i = confirm->BossIndex;
        auto* cost = list && i >= 0 && i < list->childCount() ? list->child(i)->GetComponent<RequiredMaterial>() : nullptr;
        if (!cost || !cost->RequireMT) return std::string();
        return "Needs " + kit::MaterialAmount(s, cost->RequireMT->materialID, cost->RequireMT->Amount) + " (you have " +
               std::to_string(cost->HowManyHas) + ").";
    });
    kit::MakeButton(s, pop, "ButtonRaidCancel", "Cancel", {115, -90}, {200, 70}, [confirm, sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
        confirm->CancelRaid();
    });
}

// The entries, by boss index. Children: 0 portrait, 1 figures, 2 cost (icon 2 -> 1, its count
// 2 -> 1 -> 0), 3 the call to action, 4 the title.
void buildRaidRows(RaidParts& p) {
    Scene& s = p.s;
    GameObject* sound = p.sound;
    GameObject* list = kit::Node(s, p.panel, "ContentRaid", {0, -30});
    for (size_t i = 0; i < p.raids.size(); ++i) {
        const Raid& r = p.raids[i];
        // A card closed on all four sides: a tab's open foot read as a row cut off at the bottom.
        auto* rowImg = kit::Image(s, list, "Raid" + std::to_string(i), art::GetSprite(art::sprite::Bubble), {0, 172 - 92.0f * float(i)}, {720, 86},
                                  Color{1, 0.9f, 0.76f, 1});
        GameObject* row = &rowImg->gameObject();
        auto* click = row->AddComponent<ClickTheBottonRaid>();
        click->Index = int(i);
        click->RaidPop = p.pop;
        row->AddComponent<Button>()->AddListener([click, sound] {
            if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
            click->ClickTheRaidMonster();
        });
        Sprite look;
        if (auto* sr = r.bossTemplate ? r.bossTemplate->GetComponent<SpriteRenderer>() : nullptr) look = sr->sprite;
        auto* portrait = kit::Image(s, row, "Portrait", look, {-310, 0}, {80, 76}, Color::White(), false);
        portrait->preserveAspect = true;
        if (auto* sr = r.bossTemplate ? r.bossTemplate->GetComponent<SpriteRenderer>() : nullptr) portrait->color = sr->color;
        kit::Label(s, row, "Figures", infoLine(r), {-40, -18}, {420, 28}, 17, kit::kInk, Text::Align::MiddleLeft);
        auto* costImg = kit::Image(s, row, "Cost", art::GetSlotFrame(art::RankIndex(r.rank)), {200, 0}, {100, 80}, Color{1, 1, 1, 0.9f});
        GameObject* costBox = &costImg->gameObject();
        // Word, token and count all inside the frame's border, the word light on its dark slot.
        kit::Label(s, costBox, "Label", "Cost", {0, 25}, {86, 18}, 14, kit::kLight);
        auto* icon = kit::Image(s, costBox, "Icon", nullptr, {0, 3}, {36, 36}, Color::White(), false);
        icon->preserveAspect = true;
        auto* count = kit::Label(s, &icon->gameObject(), "Count", "", {0, -27}, {86, 20}, 17, Color::White(), Text::Align::MiddleCenter, true);
        count->outlineColor = kit::kOutline;
        auto* des = costBox->AddComponent<ItemDes>();
        des->SoundDB = sound;
        costBox->AddComponent<Button>()->AddListener([des] { des->ClickReqItem(); });
        kit::Label(s, row, "Go", "Fight!", {305, 0}, {90, 40}, 22, rankColor(r.rank), Text::Align::MiddleCenter, true);
        auto* title = kit::Label(s, row, "Title", r.title + "  (" + r.rank + ")", {-40, 16}, {420, 34}, 24, rankColor(r.rank),
                                 Text::Align::MiddleLeft, true);
        (void)title;
        auto* req = row->AddComponent<RequiredMaterial>();
        req->RequireMT->materialID = r.material;
        req->RequireMT->Amount = r.amount;
        req->SoundDB = sound;
    }
    p.confirm->RaidContent = list;
    p.confirm->BossDB = p.bossDb;
    p.pop->SetActive(false);
    p.panel->SetActive(false);
}

// The countdown before a raid.
void buildRaidCountdown(RaidParts& p) {
    Scene& s = p.s;
    GameObject* rest = kit::Marker(s, p.canvas, "RaidCountRest", {-1100, 60});
    GameObject* show = kit::Marker(s, p.canvas, "RaidCountShow", {0, 60});
    GameObject* leave = kit::Marker(s, p.canvas, "RaidCountLeave", {1100, 60});
    auto* countText = kit::Label(s, p.canvas, "StageRaidText", "3", {-1100, 60}, {700, 120}, 96, Color{1, 0.85f, 0.3f, 1}, Text::Align::MiddleCenter, true);
    countText->outlineColor = kit::kOutline;
    auto* count = countText->gameObject().AddComponent<StageRaidText>();
    count->OriginalDummy = rest;
    count->TargetDummy1 = show;
    count->TargetDummy2 = leave;
    count->StageCuUI = p.stage ? &p.stage->gameObject() : nullptr;
    countText->gameObject().SetActive(false);
    p.confirm->StageRaidT = &countText->gameObject();
}

// The way in: a button by the start button.
void buildRaidButton(RaidParts& p) {
    Scene& s = p.s;
    // Clear of the stage level shown over the start button, which reads as the raid's otherwise,
    // and above the enemy gate, which it would cover in the battle view.
    auto* open = kit::MakeButton(s, p.canvas, "ButtonRaid", "Boss Raid", {520, -28}, {190, 58}, [slide = p.slide, sound = p.sound] {
        if (auto* snd = sound ? sound->GetComponent<SoundController>() : nullptr) snd->CallConfirmSound();
        slide->SetSwitValue();
    }, 22);
    auto* shower = s.CreateObject("RaidButtonShow", p.canvas)->AddComponent<RaidButtonShow>();
    shower->Button = &open->gameObject();
    shower->Selection = s.Find("SC");
    // With the home screen's controls, under every panel (the shop, the workbench) rather than over them.
    kit::WithHomeControls(p.canvas, open->gameObject());
}

// The slime menu's controller closes the raid panels with the others.
void linkRaidPanels(RaidParts& p) {
    for (GameObject* r : p.s.roots())
        for (auto* ctl : r->GetComponentsInChildren<SlimeInterfacesController>(true)) {
            ctl->RaidTranUI = p.panel;
            ctl->RaidConfirm = p.pop;
        }
}

}  // namespace

void BuildRaids(Scene& s) {
    RaidParts p = raidInputs(s);  // the raid content and what the battle built
    buildBosses(p);               // boss list, heights and minion gates, linked to the stage flow
    buildRaidPanel(p);            // the panel that lists the raids
    buildRaidConfirm(p);          // the pop-up that asks before paying
    buildRaidRows(p);             // one card per raid, with its cost
    buildRaidCountdown(p);        // the countdown before a raid starts
    buildRaidButton(p);           // the home screen's way in
    linkRaidPanels(p);            // the slime menu closes them with the others
}
