#include "scenes/SkillsBuilder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/Launching.h"
#include "platform/core/Graphics.h"
#include "presentation/SoundController.h"
#include "scenes/BattleBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/ShootingBuilder.h"
#include "art/Sprites.h"
#include "skills/SkillBar.h"
#include "skills/SkillDatabase.h"
#include "skills/SkillUpgrade.h"
#include "slimes/SlimeRoster.h"

using namespace gg;

namespace {

// What each kind reads from its entry besides the common fields.
struct KindSlot {
    const char* kind;
    // Points at the skill inside the database, so filling a slot writes straight to it. The slots
    // must not outlive that database.
    Skill* skill;
    const char* valueKey;  // the kind's base value, or none
    // Where the value goes; null together with valueKey for a kind that has none.
    float* value;
    // The range accepted for that value, not for the common fields.
    float min, max;
    bool timed;  // a buff: needs a duration
    // Set by the first entry of this kind; it exposes both duplicates and kinds the content leaves
    // out.
    bool seen = false;
};

// Skill bar geometry, canvas units: along the bottom of the battle view, beside the launch
// control (its gauge is 150 across) on the side with more room.
constexpr float kButtonStep = 96;
// On a step of 96 this leaves a gap of 12 between neighbours.
constexpr Vec2 kButtonSize{84, 84};
// Half of seven steps: 96 * 3.5 = 336.
constexpr float kBarHalfWidth = kButtonStep * 3.5f;
// Half the gauge's width plus 40 of clearance.
constexpr float kBarGap = 75 + 40;
// With kLaunchX at -300 the bar goes to the right: -300 + 115 + 336 = 151, so it spans -185 to
// 487. A launch control at 0 or further right would put it on the left instead.
constexpr Vec2 kBarCentre{kLaunchX < 0 ? kLaunchX + kBarGap + kBarHalfWidth : kLaunchX - kBarGap - kBarHalfWidth, -300};

// What each skill is for, in SkillDB order: the list's one-line summary.
const char* const kSkillSummaries[SkillDatabase::kSkillCount] = {
    "Every slime fires a volley", "Repairs the castle", "Raises the slimes' INT", "Raises the slimes' STR",
    "Shields the castle",         "Sharpens aim",       "Quickens the slimes",
};

// Gives a button its pressed and disabled looks. The white disabled colour leaves the disabled
// sprite untinted, so the sprite alone marks the state.
void SetButtonSprites(Button* b) {
    b->pressedSprite = art::GetSprite(art::sprite::ButtonPressed);
    b->disabledSprite = art::GetSprite(art::sprite::ButtonDisabled);
    b->disabledColor = Color::White();
}

struct SkillPanelParts {
    Scene& s;
    GameObject* canvas;
    GameObject* dbObj;
    SkillDatabase& db;
    std::function<void()> click;  // the confirm sound
    GameObject* list = nullptr;
    SkillUI* listSlide = nullptr;
    GameObject* pop = nullptr;
};

// The skill list, a row per skill, behind a veil that closes it when tapped.
void buildSkillList(SkillPanelParts& p) {
    Scene& s = p.s;
    GameObject* canvas = p.canvas;
    GameObject* dbObj = p.dbObj;
    SkillDatabase& db = p.db;
    auto click = p.click;
    GameObject* listShown = kit::Marker(s, canvas, "SkillListShown", {330, 0});
    GameObject* listHidden = kit::Marker(s, canvas, "SkillListHidden", {1000, 0});
    GameObject* list = kit::Node(s, canvas, "SkillUI", {1000, 0});
    auto* listSlide = list->AddComponent<SkillUI>();
    listSlide->OriginalDummy = listHidden;
    listSlide->TargetDummy = listShown;
    auto closeList = [click] {
        click();
        SkillUI::SkillUISwit = false;
        SKillUpgradeUI::SkillUpgradeSwit = false;
    };
    auto* veil = kit::IconButton(s, list, "Veil", nullptr, {-330, 0}, {1600, 900}, closeList);
    veil->gameObject().GetComponent<UIImage>()->color = Color{0.05f, 0.03f, 0.08f, 0.3f};
    veil->gameObject().GetComponent<UIImage>()->preserveAspect = false;
    GameObject* frame = kit::Image(s, list, "Frame", art::GetSprite(art::sprite::Panel), {0, 0}, {540, 520})->object();
    kit::Label(s, frame, "Title", "Castle Skills", {0, 222}, {400, 44}, 28, kit::kInk, Text::Align::MiddleCenter, true);
    kit::IconButton(s, frame, "ButtonClose", art::GetSprite(art::sprite::CloseButton), {228, 222}, {48, 48}, closeList);
    GameObject* rows = kit::Node(s, frame, "Rows", {0, -28});
    for (int i = 0; i < SkillDatabase::kSkillCount; ++i) {
        const Skill& sk = *db.SkillDB[size_t(i)];
        // A card closed on all sides, as the raid rows: a tab's open foot reads as a cut-off row.
        auto* rowImg = kit::Image(s, rows, "SkillRow" + std::to_string(i), art::GetSprite(art::sprite::Bubble), {0, 186.0f - 62.0f * float(i)}, {470, 58},
                                  Color{1, 0.9f, 0.76f, 1});
        GameObject* row = rowImg->object();
        auto* rowButton = row->AddComponent<Button>();
        SetButtonSprites(rowButton);
        // 0 icon, 1 name, 2 summary, 3 level badge -> 1 -> 0 its text.
        kit::Image(s, row, "Icon", sk.SkillImage, {-205, 0}, {48, 48}, Color::White(), false)->preserveAspect = true;
        kit::Label(s, row, "Name", sk.SkillName, {-65, 9}, {220, 28}, 21, kit::kLight, Text::Align::MiddleLeft, true)->outlineColor = kit::kOutline;
        // The line under the name is small: light letters in an outline blur on the cream row, dark ones read.
        kit::Label(s, row, "Summary", kSkillSummaries[i], {-65, -12}, {220, 22}, 15, Color{0.33f, 0.27f, 0.38f, 1}, Text::Align::MiddleLeft);
        auto* badgeImg = kit::Image(s, row, "Level", art::GetSprite(art::sprite::Button), {165, 0}, {120, 44}, Color::White(), false);
        SetButtonSprites(badgeImg->gameObject().AddComponent<Button>());
        kit::Node(s, badgeImg->object(), "Spacer");
        GameObject* levelText = kit::Node(s, badgeImg->object(), "Text");
        kit::Label(s, levelText, "Text", "", {0, 2}, {110, 36}, 21, kit::kLight, Text::Align::MiddleCenter, true)->outlineColor = kit::kOutline;

        auto* open = row->AddComponent<ClickTheButtonOpenUpgrade>();
        open->SSkill = dbObj;
        open->SKillDB = dbObj;
        rowButton->AddListener([open, click] {
            click();
            open->ClickTheItem();
        });
        row->AddComponent<UpdateImageTextSkill>()->SkillDB = dbObj;
    }
    list->SetActive(false);
    p.list = list;
    p.listSlide = listSlide;
}

// The upgrade pop-up, by child index as SkillUpgradeUpdate reads it.
void buildSkillUpgradePopUp(SkillPanelParts& p) {
    Scene& s = p.s;
    GameObject* canvas = p.canvas;
    GameObject* dbObj = p.dbObj;
    GameObject* sound = s.Find("SoundSources");
    GameObject* message = canvas->FindChild("Message");
    auto click = p.click;
    // Beside the list, clear of the shop and advert buttons in the top left corner.
    GameObject* popShown = kit::Marker(s, canvas, "SkillUpgradeShown", {-300, 0});
    GameObject* popHidden = kit::Marker(s, canvas, "SkillUpgradeHidden", {-1000, 0});
    GameObject* pop = kit::Image(s, canvas, "SKillUpgradeUI", art::GetSprite(art::sprite::Panel), {-1000, 0}, {470, 500})->object();
    auto* popSlide = pop->AddComponent<SKillUpgradeUI>();
    popSlide->OriginalDummy = popHidden;
    popSlide->TargetDummy = popShown;
    const Color gold{0.85f, 0.55f, 0.05f, 1};
    kit::Label(s, pop, "Title", "Upgrade", {0, 212}, {300, 44}, 28, kit::kInk, Text::Align::MiddleCenter, true);  // 0
    kit::IconButton(s, pop, "ButtonClose", art::GetSprite(art::sprite::CloseButton), {196, 212}, {48, 48}, [click, popSlide] {  // 1
        click();
        popSlide->SetSwitValue();
    });
    GameObject* iconFrame = kit::Image(s, pop, "IconFrame", art::GetSlotFrame(2), {-145, 120}, {104, 104}, Color::White(), false)->object();  // 2
    kit::Image(s, iconFrame, "Icon", nullptr, {0, 0}, {84, 84}, Color::White(), false)->preserveAspect = true;
    kit::Label(s, pop, "Name", "", {65, 148}, {280, 40}, 27, kit::kInk, Text::Align::MiddleLeft, true);                     // 3
    kit::Label(s, pop, "Level", "", {40, 100}, {60, 36}, 26, kit::kInk, Text::Align::MiddleCenter, true);                   // 4
    kit::Label(s, pop, "NextLevel", "", {150, 100}, {60, 36}, 26, Color{0.15f, 0.55f, 0.2f, 1}, Text::Align::MiddleCenter, true);  // 5
    kit::Label(s, pop, "Price", "", {80, -128}, {200, 40}, 26, kit::kInk, Text::Align::MiddleLeft, true);                   // 6
    kit::Label(s, pop, "Description", "", {0, -22}, {420, 140}, 20, kit::kInk, Text::Align::MiddleCenter);                  // 7
    kit::Image(s, pop, "Arrow", art::GetSprite(art::sprite::ArrowRight), {95, 100}, {36, 30}, Color::White(), false)->preserveAspect = true;  // 8
    kit::Image(s, pop, "Coin", art::GetSprite(art::sprite::MoneyIcon), {-42, -128}, {36, 36}, Color::White(), false)->preserveAspect = true;   // 9
    kit::Label(s, pop, "LevelCaption", "Level", {-40, 100}, {90, 36}, 22, kit::kInk, Text::Align::MiddleRight);            // 10
    kit::Image(s, pop, "Divider", nullptr, {0, 58}, {410, 3}, Color{0.45f, 0.3f, 0.2f, 0.5f}, false);                        // 11
    auto* buy = kit::MakeButton(s, pop, "ButtonUpgrade", "Upgrade", {0, -190}, {230, 66}, nullptr, 28);                       // 12
    kit::Label(s, pop, "Max", "MAX", {95, 100}, {200, 40}, 30, gold, Text::Align::MiddleCenter, true)->outlineColor = kit::kOutline;  // 13
    kit::Label(s, pop, "MaxNote", "This skill is fully upgraded.", {0, -150}, {420, 40}, 22, kit::kInk, Text::Align::MiddleCenter);  // 14
    pop->AddComponent<SkillUpgradeUpdate>()->SelectedSKillGO = dbObj;
    auto* confirm = buy->gameObject().AddComponent<SKillUpgradeConfirm>();
    confirm->SelectedSkillSA = dbObj;
    confirm->MessageSender = message;
    confirm->SoundDB = sound;
    buy->AddListener([confirm] { confirm->onClickConfirm(); });
    pop->SetActive(false);
    p.pop = pop;
}

// The home-field button that opens the list, beside the inventory button.
void buildSkillListOpener(SkillPanelParts& p) {
    Scene& s = p.s;
    auto click = p.click;
    SkillUI* listSlide = p.listSlide;
    GameObject* list = p.list;
    GameObject* pop = p.pop;
    GameObject* holder = kit::Node(s, p.canvas, "SkillUIButtonHolder");
    Button* opener = kit::IconButton(s, holder, "ButtonSkills", art::GetSprite(art::sprite::RoundButton), {-455, -300}, {100, 100}, nullptr);
    kit::Image(s, opener->object(), "Icon", art::GetSkillIcon(0), {0, 6}, {60, 60}, Color::White(), false)->preserveAspect = true;
    kit::Label(s, opener->object(), "Text", "Skills", {0, -32}, {100, 26}, 18, kit::kLight, Text::Align::MiddleCenter, true)->outlineColor = kit::kOutline;
    // Opened, the list and its pop-up go over everything else on the canvas (messages shown
    // later still come on top), so the veil covers every other control.
    opener->AddListener([click, listSlide, list, pop] {
        click();
        listSlide->SetSwitValue();
        if (SkillUI::SkillUISwit) {
            list->SetActive(true);
            list->SetAsLastSibling();
            pop->SetAsLastSibling();
        } else {
            SKillUpgradeUI::SkillUpgradeSwit = false;
        }
    });
    auto* show = holder->AddComponent<SkillUIButtonShow>();
    show->Button = opener->object();
    show->SS = s.Find("SC");
}

// The skill list on the right and the upgrade pop-up on the left, with the home-field button
// that opens the list. While the list is open a veil under it takes the taps meant for the field
// (slimes, other panels); a tap on the veil closes the list.
void BuildSkillPanels(Scene& s, GameObject* canvas, GameObject* dbObj, SkillDatabase& db) {
    Scene* scene = &s;
    SkillPanelParts p{s, canvas, dbObj, db, [scene] {
                          if (auto* snd = SoundController::Find(*scene)) snd->CallConfirmSound();
                      }};
    dbObj->AddComponent<SelectedSkill>()->SelectedSkillS = db.SkillDB[0];  // the pop-up shows the first skill until one is chosen
    buildSkillList(p);          // the list and its veil
    buildSkillUpgradePopUp(p);  // the pop-up that upgrades the chosen skill
    buildSkillListOpener(p);    // the button that opens the list
    // The home-screen controller shows the panels while their switches hold and closes them for a battle.
    if (GameObject* ctlObj = s.Find("SlimeInterfaces"))
        if (auto* ctl = ctlObj->GetComponent<SlimeInterfacesController>()) {
            ctl->SkillUIS = p.list;
            ctl->SkillUIUpgrade = p.pop;
        }
}

}  // namespace

// Fills the database's skills from the content file. Each entry is read in full even when its kind
// is wrong or repeated, so its other fields are checked in the same pass. The caller finishes the
// file afterwards.
void LoadSkillContent(SkillDatabase& db, ContentFile& f) {
    // In SkillDB order.
    std::vector<KindSlot> slots{
        {"MultiShot", &db.MultiShotS, nullptr, nullptr, 0, 0, false},
        {"Repairing", &db.RepairS, "percentage", &db.RepairS.OriginalPercentage, 0, 1, false},
        {"ManaAmpl", &db.ManaAmplS, "int_increase", &db.ManaAmplS.OriginalIntIncrease, 1, 10, true},
        {"Strengthen", &db.StrengthenS, "str_increase", &db.StrengthenS.OriginalSTR, 1, 10, true},
        {"MagicS", &db.MagicShildS, "arm_re", &db.MagicShildS.ArmReOri, 1, 10, true},
        {"Focus", &db.FocusS, "critical_chance", &db.FocusS.CriticalChanceOri, 0, 1, false},
        {"Haist", &db.HaistS, "attack_speed", &db.HaistS.AttackSpeedOri, 0, 1, false},
    };
    std::vector<std::string> kinds;
    for (auto& k : slots) kinds.push_back(k.kind);

    for (auto& e : f.Entries("skills")) {
        const std::string kind = e.OneOf("kind", kinds);
        auto it = std::find_if(slots.begin(), slots.end(), [&](const KindSlot& k) { return kind == k.kind; });
        Skill scratch;  // the common fields of an entry that names no kind are still checked
        // False for an unknown kind and also for a repeated one. A second "Focus" entry is
        // reported and read into scratch, so the first one's values stand.
        const bool known = it != slots.end() && !it->seen;
        if (it != slots.end() && it->seen) e.Problem("kind", "appears twice");
        Skill& sk = known ? *it->skill : scratch;
        sk.SkillName = e.String("name");
        sk.SkillImage = art::GetSkillIcon(e.Int("icon", 0, art::kSkills - 1));
        sk.OriginalPrice = e.Long("price", 1, 1'000'000'000'000LL);
        sk.ManaConOriginal = e.Int("mp", 0, 100000);
        sk.CoolDownOriginal = e.Float("cooldown", 0, 3600);
        // The working cooldown starts out equal to the loaded one.
        sk.CoolDown = sk.CoolDownOriginal;
        const bool timed = it != slots.end() && it->timed;
        // A buff must state a duration of at least 0.1; the other kinds may leave it out and get
        // 0.
        sk.Duration = timed ? e.Float("duration", 0.1f, 3600) : e.FloatOr("duration", 0, 0, 3600);
        // An unknown kind has no slot, so there is no value to read, and the iterator must not be
        // dereferenced below.
        if (it == slots.end()) continue;
        if (it->valueKey) {
            // Read for a duplicate too, so that its range is checked, but stored only for the
            // first entry of the kind.
            const float v = e.Float(it->valueKey, it->min, it->max);
            if (known) *it->value = v;
        }
        it->seen = true;
    }
    // IDs come from the slot order and not from the file's: "Haist" gets 6 even if it is listed
    // first. A kind that was never seen still gets its ID and is reported by name.
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].skill->SkillID = int(i);
        if (!slots[i].seen) f.Problem("top level", "skills", std::string("has no entry for ") + slots[i].kind);
    }
}

// Expects the castle, the slime places, the launch control and the home controller to be in the
// scene already, since it finds them by name or by search and links them once. Without a canvas it
// still builds the database and the shield effect.
void BuildSkills(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* sound = s.Find("SoundSources");
    GameObject* castle = s.Find("GateWayMain");
    GameObject* places = s.Find("CasUICOPY");

    // Carries the database now and gains the selection component in BuildSkillPanels.
    GameObject* dbObj = s.CreateObject("SelectedSkill");
    auto* db = dbObj->AddComponent<SkillDatabase>();
    {
        // Loaded before anything below copies a name or sprite out of the database.
        ContentFile f("skills.json");
        LoadSkillContent(*db, f);
        f.Finish();
    }
    // No save file yet: a new game knows only the first skill.
    db->SetNewGameLevels();

    // Skills that act on the castle get the castle, and those that act on the slimes get their
    // places. The three timed castle skills also get the database object. Lookups that failed are
    // passed on as null.
    db->GateWayOB = castle;
    db->MultiShotS.SlimeDB = places;
    db->RepairS.GateWayS = castle;
    db->ManaAmplS.GateWayOB = castle;
    db->ManaAmplS.SKillDB = dbObj;
    db->StrengthenS.GateWayOB = castle;
    db->StrengthenS.SKillDB = dbObj;
    db->MagicShildS.GateWayOB = castle;
    db->MagicShildS.SkillDBS = dbObj;
    db->FocusS.SlimeDB = places;
    db->HaistS.SlimeDB = places;
    // The launch control is built before the skills; its volley size is read from here.
    if (canvas)
        for (auto* l : canvas->GetComponentsInChildren<LunchingAttack>(true))
            if (!l->SkillDB) l->SkillDB = dbObj;

    // The shield, centred on the castle and a little larger than it.
    GameObject* effects = s.CreateObject("SkillEffects");
    Sprite shield = art::GetSprite(art::sprite::ShieldBubble);
    Sprite castleLook = art::GetSprite(art::sprite::Castle);
    const float cw = castleLook ? castleLook->worldWidth() : 3.0f;
    const float ch = castleLook ? castleLook->worldHeight() : 4.0f;
    // Taken as the bottom of the castle: the shield's centre is raised from it by half the
    // castle's height.
    const Vec3 foot = castle ? castle->position() : Vec3{kCastleX, kBattleGroundY, 0};
    auto* fx = kit::WorldSprite(s, effects, "ShieldEffect", shield, Vec3{foot.x, foot.y + ch * 0.5f, 0}, 35);
    if (shield && shield->worldWidth() > 0 && shield->worldHeight() > 0) {
        // The larger ratio wins, so the bubble covers the castle both ways while keeping its
        // proportions. For a castle of 3 by 4 and a bubble of 2 by 2, width asks for 1.725 and
        // height for 2.2, so k is 2.2. The test above prevents a division by zero.
        const float k = std::max(cw * 1.15f / shield->worldWidth(), ch * 1.1f / shield->worldHeight());
        fx->gameObject().SetLocalScale({k, k, 1});
    }
    fx->gameObject().AddComponent<ShieldEffect>();
    fx->gameObject().SetActive(false);
    // The effect starts inactive, and the skill reaches it through this pointer.
    db->MagicShildS.Effect = &fx->gameObject();

    if (!canvas) return;
    GameObject* holder = kit::Node(s, canvas, "SkillBarHolder");
    GameObject* bar = kit::Node(s, holder, "SkillBar", kBarCentre);
    // Placed on the holder, which stays active while the bar itself starts switched off.
    holder->AddComponent<SkillBarShow>()->Bar = bar;
    for (int i = 0; i < SkillDatabase::kSkillCount; ++i) {
        const Skill& sk = *db->SkillDB[size_t(i)];
        // Button 3 sits in the middle and the centres run from -288 to 288; half a step more on
        // either side gives kBarHalfWidth.
        const Vec2 pos{(float(i) - 3) * kButtonStep, 0};
        Button* b = kit::IconButton(s, bar, "SkillButton" + std::to_string(i), sk.SkillImage, pos, kButtonSize, nullptr);
        GameObject* button = &b->gameObject();

        GameObject* cover = kit::Node(s, button, "CoolDown");
        // Uses the skill's own picture, darkened, so that the shade follows the icon's outline.
        // The cost and the lock are created later and so lie above it.
        auto* overlay = kit::Image(s, cover, "Overlay", sk.SkillImage, {0, 0}, kButtonSize, Color{0.05f, 0.04f, 0.08f, 0.72f}, false);
        overlay->preserveAspect = true;
        overlay->type = UIImage::Type::Filled;
        overlay->fillMethod = UIImage::FillMethod::Radial360;
        overlay->fillOrigin = 2;  // sweeps away from the top
        overlay->fillAmount = 1;
        auto* cost = kit::Label(s, button, "Cost", "", {0, -46}, {96, 26}, 18, kit::kLight, Text::Align::MiddleCenter, true);
        cost->outlineColor = kit::kOutline;
        GameObject* lock = kit::Image(s, button, "Lock", art::GetSprite(art::sprite::Padlock), {26, 26}, {34, 34}, Color::White(), false)->object();

        // None of these components is told which skill it serves; only the button's name and its
        // place among the bar's children carry the number, so keep both in SkillDB order.
        auto* use = button->AddComponent<UseSkill>();
        use->SkillDB = dbObj;
        use->SoundDB = sound;
        use->GateWayOB = castle;
        b->AddListener([use] { use->UseSkills(); });
        button->AddComponent<CoolDownImage>()->SkillDBS = dbObj;
        auto* info = button->AddComponent<SkillButtonInfo>();
        info->SkillDBS = dbObj;
        info->Cost = cost;
        info->Lock = lock;
    }
    bar->SetActive(false);

    // Built after the bar, so the panels come later among the canvas's children, and after the
    // loading, since the first selection and the rows are read from the database.
    BuildSkillPanels(s, canvas, dbObj, *db);
}
