#pragma once
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/util/Random.h"

class GateWayHP;

// The battle loop: shared battle flags and clock, enemy scheduling, victory and defeat.
class StageCurrent : public gg::BehaviourOf<StageCurrent> {
public:
    static inline float TimeConst = 23;              // spawning span of a battle, seconds
    static inline float NowTime = 0;                 // seconds since the battle began
    static inline bool IsItFighting = false;         // a battle is running
    static inline bool IsThereAnyMonsterLeft = false;
    static inline bool CreateMonsterSwit = false;    // the next frame schedules the battle's enemies
    static inline int MaximumAmountOfMonster = 80;   // enemies scheduled for the current battle

    gg::Ref<gg::GameObject> ButtonBattle;    // start button, shown while no battle runs
    gg::Ref<gg::GameObject> ButtonGiveUp;    // give-up button, shown while a battle runs
    gg::Ref<gg::GameObject> DatabasePlayer;  // held, not read
    gg::Ref<gg::GameObject> GateWay;         // the castle (GateWayHP)
    gg::Ref<gg::GameObject> Victorys;        // victory banner
    gg::Ref<gg::GameObject> Defeats;         // defeat banner
    std::vector<gg::Ref<gg::GameObject>> GateOfSlimes;    // ordinary gates, opened in list order
    std::vector<gg::Ref<gg::GameObject>> GateOfSmallOnes; // per boss index, the minion gate (may be empty)
    gg::Ref<gg::GameObject> EnemyParent;
    gg::Random r;
    int PlusMinus = 0;
    int IndexGene = 0;
    std::vector<int> ThresholdAppearMonster;  // rising stage thresholds, at least 11
    gg::Ref<gg::GameObject> SlimeInv;         // holder of the castle place list
    bool IsItBossRaid = false;
    bool IsBossCreated = false;
    gg::Ref<gg::GameObject> BossDBS;
    gg::Ref<gg::GameObject> BossIndexCaller;
    gg::Ref<gg::GameObject> BossRegenPos;
    gg::Ref<gg::GameObject> BosPosDB;
    std::vector<float> BossPosition;
    float BosPosY = 40;  // horizontal coordinate of a placed boss

    void Awake() override;
    void Start() override;
    void Update() override;

    void GiveUp();
    void RegenAmountForMonster();
    void RegenAmountForMonster(int bossIndex);
    int ProbAdJustIndexGene();
    void CreateBossMonster(int IndexBoss);
    void SetFalseIsF();
    void SetFalseIsDEF();
    void SetFalseIsRaid();

    // The name raid `bossIndex` is shown by; null for none.
    const std::string* RaidTitle(int bossIndex) const;
    // Whether boss `bossIndex` is on the field and still alive.
    bool RaidBossStands(int bossIndex) const;

    static void ResetStatics() {
        TimeConst = 23;
        NowTime = 0;
        IsItFighting = false;
        IsThereAnyMonsterLeft = false;
        CreateMonsterSwit = false;
        MaximumAmountOfMonster = 80;
    }

private:
    GateWayHP* castle() const;
    void showVictory();
    void showDefeat();
    void cancelPendingEnemies();
};

// The give-up button's own behaviour; the button's click goes to StageCurrent::GiveUp.
class ButtonGiveUp : public gg::BehaviourOf<ButtonGiveUp> {};

// Banners: slide in to Target while their switch is on, then out to Target2 and back home.
class TransFormStage : public gg::BehaviourOf<TransFormStage> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy1, TargetDummy2;
    gg::Vec3 Original{}, Target{}, Target2{};
    static inline bool SwitchStage = false;
    void ActTheText();
    void SetFalse() { SwitchStage = false; }
    void Update() override;
    static void ResetStatics() { SwitchStage = false; }
};

// Slides the victory banner in and out at the end of a won battle.
class TransFormStageVictory : public gg::BehaviourOf<TransFormStageVictory> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy1, TargetDummy2;
    gg::Vec3 Original{}, Target{}, Target2{};
    static inline bool SwitchVictory = false;
    gg::Ref<gg::GameObject> SoundDB;
    void ActTheText();
    void SetFalseTF() { SwitchVictory = false; }
    void Update() override;
    static void ResetStatics() { SwitchVictory = false; }
};

// Slides the defeat banner in and out at the end of a lost battle.
class TransFormStageDefeat : public gg::BehaviourOf<TransFormStageDefeat> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy1, TargetDummy2;
    gg::Vec3 Original{}, Target{}, Target2{};
    static inline bool SwitchDefeat = false;
    gg::Ref<gg::GameObject> SoundDB;
    void ActTheText();
    void SetFalseDF() { SwitchDefeat = false; }
    void Update() override;
    static void ResetStatics() { SwitchDefeat = false; }
};

// Stage displays (on a Text / on a UIImage).
// The stage text names the raid instead from its challenge until the raid is closed.
class StageTextShow : public gg::BehaviourOf<StageTextShow> {
public:
    gg::Ref<gg::GameObject> StageCuUI;  // holder of StageCurrent
    void Update() override;

private:
    int raid_ = -1;  // the raid named, kept through its closing banner
};
// Shows the stage number.
class StageLevel : public gg::BehaviourOf<StageLevel> {
public:
    int SLevel = 0;
    void Update() override;
};
// Shows the battle clock as a draining fill.
class FillInTimeStage : public gg::BehaviourOf<FillInTimeStage> {
public:
    void Update() override;
};
