#include "scenes/SkillsBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/Launching.h"
#include "platform/core/Graphics.h"
#include "scenes/BattleBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/ShootingBuilder.h"
#include "scenes/art/Sprites.h"
#include "skills/SkillBar.h"
#include "skills/SkillDatabase.h"

using namespace gg;

namespace {

// What each kind reads from its entry besides the common fields.
struct KindSlot {
    const char* kind;
    Skill* skill;
    const char* valueKey;  // the kind's base value, or none
    float* value;
    float min, max;
    bool timed;  // a buff: needs a duration
    bool seen = false;
};

// Skill bar geometry, canvas units: along the bottom of the battle view, beside the launch
// control (its gauge is 150 across) on the side with more room.
constexpr float kButtonStep = 96;
constexpr Vec2 kButtonSize{84, 84};
constexpr float kBarHalfWidth = kButtonStep * 3.5f;
constexpr float kBarGap = 75 + 40;
constexpr Vec2 kBarCentre{kLaunchX < 0 ? kLaunchX + kBarGap + kBarHalfWidth : kLaunchX - kBarGap - kBarHalfWidth, -300};

}  // namespace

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
        const bool known = it != slots.end() && !it->seen;
        if (it != slots.end() && it->seen) e.Problem("kind", "appears twice");
        Skill& sk = known ? *it->skill : scratch;
        sk.SkillName = e.String("name");
        sk.SkillImage = art::GetSkillIcon(e.Int("icon", 0, art::kSkills - 1));
        sk.OriginalPrice = e.Long("price", 1, 1'000'000'000'000LL);
        sk.ManaConOriginal = e.Int("mp", 0, 100000);
        sk.CoolDownOriginal = e.Float("cooldown", 0, 3600);
        sk.CoolDown = sk.CoolDownOriginal;
        const bool timed = it != slots.end() && it->timed;
        sk.Duration = timed ? e.Float("duration", 0.1f, 3600) : e.FloatOr("duration", 0, 0, 3600);
        if (it == slots.end()) continue;
        if (it->valueKey) {
            const float v = e.Float(it->valueKey, it->min, it->max);
            if (known) *it->value = v;
        }
        it->seen = true;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].skill->SkillID = int(i);
        if (!slots[i].seen) f.Problem("top level", "skills", std::string("has no entry for ") + slots[i].kind);
    }
}

void BuildSkills(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* sound = s.Find("SoundSources");
    GameObject* castle = s.Find("GateWayMain");
    GameObject* places = s.Find("CasUICOPY");

    GameObject* dbObj = s.CreateObject("SelectedSkill");
    auto* db = dbObj->AddComponent<SkillDatabase>();
    {
        ContentFile f("skills.json");
        LoadSkillContent(*db, f);
        f.Finish();
    }
    // No save file yet: a new game knows only the first skill.
    db->SetNewGameLevels();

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
    const Vec3 foot = castle ? castle->position() : Vec3{kCastleX, kBattleGroundY, 0};
    auto* fx = kit::WorldSprite(s, effects, "ShieldEffect", shield, Vec3{foot.x, foot.y + ch * 0.5f, 0}, 35);
    if (shield && shield->worldWidth() > 0 && shield->worldHeight() > 0) {
        const float k = std::max(cw * 1.15f / shield->worldWidth(), ch * 1.1f / shield->worldHeight());
        fx->gameObject().localScale = {k, k, 1};
    }
    fx->gameObject().AddComponent<ShieldEffect>();
    fx->gameObject().SetActive(false);
    db->MagicShildS.Effect = &fx->gameObject();

    if (!canvas) return;
    GameObject* holder = kit::Node(s, canvas, "SkillBarHolder");
    GameObject* bar = kit::Node(s, holder, "SkillBar", kBarCentre);
    holder->AddComponent<SkillBarShow>()->Bar = bar;
    for (int i = 0; i < SkillDatabase::kSkillCount; ++i) {
        const Skill& sk = *db->SkillDB[size_t(i)];
        const Vec2 pos{(float(i) - 3) * kButtonStep, 0};
        Button* b = kit::IconButton(s, bar, "SkillButton" + std::to_string(i), sk.SkillImage, pos, kButtonSize, nullptr);
        GameObject* button = &b->gameObject();

        GameObject* cover = kit::Node(s, button, "CoolDown");
        auto* overlay = kit::Image(s, cover, "Overlay", sk.SkillImage, {0, 0}, kButtonSize, Color{0.05f, 0.04f, 0.08f, 0.72f}, false);
        overlay->preserveAspect = true;
        overlay->type = UIImage::Type::Filled;
        overlay->fillMethod = UIImage::FillMethod::Radial360;
        overlay->fillOrigin = 2;  // sweeps away from the top
        overlay->fillAmount = 1;
        auto* cost = kit::Label(s, button, "Cost", "", {0, -46}, {96, 26}, 18, kit::kLight, Text::Align::MiddleCenter, true);
        cost->outlineColor = kit::kOutline;
        GameObject* lock = kit::Image(s, button, "Lock", art::GetSprite(art::sprite::Padlock), {26, 26}, {34, 34}, Color::White(), false)->object();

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
}
