#include "autoplay/Autoplay.h"

#include <cstdio>

#include "battle/ButtonStartBattle.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "records/SaveButtonForExample.h"
#include "autoplay/AutoplayGrowth.h"
#include "autoplay/AutoplayItems.h"
#include "autoplay/AutoplayMoves.h"
#include "autoplay/AutoplayPlayers.h"
#include "autoplay/AutoplayWorkshop.h"
#include "autoplay/AutoplayShop.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeWork.h"

using namespace gg;

void Autoplayer::Install(int battles, std::function<void(const std::string&)> reportLine, auto_moves::PlayerKind player) {
    auto_moves::Player::Use(player, Random::BaseSeed());
    battlesWanted = battles;
    battlesDone = battlesWon = 0;
    finished = battles <= 0;
    report = std::move(reportLine);
    auto_moves::Standing::Reset();
    SceneManager::onBuilt = [](Scene& s, int) { s.CreateObject("Autoplayer")->AddComponent<Autoplayer>(); };
}

void Autoplayer::Start() {
    auto_moves::ForgetTheScene();
    if (SceneManager::activeSceneNumber() == kTitleScene) StartSequence(PlayTitle());
    else StartSequence(PlayGame());
}

Sequence Autoplayer::PlayTitle() {
    co_await WaitSeconds{1.0};
    Scene& s = *gameObject().scene();
    if (GameObject* tap = s.Find("TapToStart")) play::TapObject(s, *tap);
}

Sequence Autoplayer::watchTheEnd(double& ended) {
    while (StageCurrent::IsItFighting) co_await NextFrame{};
    ended = Time::time;
}

Sequence Autoplayer::fightUntil(double giveUpAt, bool& gaveUp) {
    Scene& s = *gameObject().scene();
    // No aim is begun that would still be held when the give-up is due, so the tap comes on
    // time; once given up, the battle ends within a frame or two.
    while (StageCurrent::IsItFighting) {
        if (Time::time >= giveUpAt)
            if (GameObject* giveUp = s.Find("ButtonGiveUp"); giveUp && play::TapObject(s, *giveUp)) {
                // The button asks on the first tap; the second, in the same frame, gives up on time.
                play::TapObject(s, *giveUp);
                gaveUp = true;
                while (StageCurrent::IsItFighting) co_await NextFrame{};
                co_return;
            }
        co_await auto_moves::FightStep(*this, giveUpAt);
    }
}

Sequence Autoplayer::PlayGame() {
    Scene& s = *gameObject().scene();
    co_await WaitSeconds{1.2};  // the fade-in
    std::int64_t paidBefore = SlimeWork::PaidOut;
    int craftedBefore = auto_moves::Standing::crafted;
    const auto_moves::PlayerModel& model = auto_moves::Player::Model();
    while (battlesDone < battlesWanted) {
        // A player new to the game does what the hints point at first, which may start the battle.
        bool started = false;
        if (model.followsHints) co_await auto_moves::FollowHints(*this, started);
        int stage = PlayerInfor::Stage;
        int boss = -1;
        if (!started) {
            // Between battles: craft what helps, put every slime on the castle but the one kept
            // at work, spend what helps; then challenge a boss when the castle is strong, or start.
            if (model.crafts) co_await auto_moves::CraftWhatHelps(*this);
            co_await auto_moves::PrepareForBattle(*this);
            if (model.sendsToWork) {
                if (GameObject* worker = auto_moves::PickWorker(s)) co_await auto_moves::SendToWork(*this, worker);
                co_await auto_moves::SendIdleSlimesToWork(*this);
            }
            stage = PlayerInfor::Stage;
            if (model.raids) co_await auto_moves::ChallengeABoss(*this, boss);
            GameObject* start = s.Find("ButtonBattle");
            if (boss < 0 && (!start || !play::TapObject(s, *start))) {
                co_await WaitSeconds{0.5};
                continue;
            }
        }
        // Wait for the battle to begin (or for the start to be refused); a raid counts down first.
        double asked = Time::time;
        while (!StageCurrent::IsItFighting && Time::time - asked < (boss < 0 ? 3.0 : 15.0)) co_await NextFrame{};
        if (!StageCurrent::IsItFighting) {
            co_await WaitSeconds{1.0};
            continue;
        }
        double began = Time::time;
        if (model.skillEveryMax > 0) auto_moves::Player::nextSkillAt = began + auto_moves::Player::Uniform(model.skillEveryMin, model.skillEveryMax);
        double ended = -1;
        StartSequence(watchTheEnd(ended));
        co_await NextFrame{};  // the battle's enemies are scheduled in its first frame
        int enemies = StageCurrent::MaximumAmountOfMonster;
        // A battle that cannot be won or lost (an enemy out of reach, a castle that holds) is
        // given up as a player would, so a run of N battles always ends.
        bool gaveUp = false;
        co_await fightUntil(began + kGiveUpAfter - kGiveUpLead, gaveUp);
        while (ended < 0) co_await NextFrame{};
        double took = ended - began;
        float hpLeft = 0, hpMax = 1;
        if (GameObject* castle = s.Find("GateWayMain"))
            if (auto* hp = castle->GetComponent<GateWayHP>()) hpLeft = hp->GateWayHPNow, hpMax = hp->GateWayHpMax;
        // The result shows once the banner's closing step has run, and the line follows once
        // the battle's save has landed: a reported battle is never lost.
        const int saves = SaveButtonForExample::SavesDone;
        while (!ButtonStartBattle::Clickable) co_await auto_moves::AfterBattleStep(*this);
        for (double until = Time::time + 1.0; SaveButtonForExample::SavesDone == saves && Time::time < until;)
            co_await NextFrame{};
        // A raid leaves the stage alone: it is won when the castle stood to the end.
        bool won = boss < 0 ? PlayerInfor::Stage > stage : hpLeft > 0 && !gaveUp;
        auto_moves::Standing::After(won, hpMax > 0 ? hpLeft / hpMax : 0, boss);
        ++battlesDone;
        battlesWon += won;
        char line[256];
        std::snprintf(line, sizeof line, "battle %d: %s %d %s in %.1f s, money %lld, enemies %d, castle HP %.0f, items %d", battlesDone,
                      boss < 0 ? "stage" : "raid", boss < 0 ? stage : boss + 1, won ? "won" : gaveUp ? "gave up" : "lost", took,
                      static_cast<long long>(PlayerInfor::Money), enemies, won ? hpLeft : 0.0f, auto_moves::ItemsHeld(s));
        std::string text = line;
        // What the mine paid and the workbench made since the last line.
        text += ", work +" + std::to_string(SlimeWork::PaidOut - paidBefore);
        paidBefore = SlimeWork::PaidOut;
        if (auto_moves::Standing::crafted > craftedBefore) text += ", crafted " + std::to_string(auto_moves::Standing::crafted - craftedBefore);
        craftedBefore = auto_moves::Standing::crafted;
        if (std::string shop = auto_moves::TakeShopNotes(); !shop.empty()) text += "; " + shop;
        if (std::string growth = auto_moves::TakeGrowthNotes(); !growth.empty()) text += "; bought " + growth;
        if (report) report(text);
        co_await WaitSeconds{0.5};
        // Read the results card, then put it away as a player would.
        // The card has the screen until the tap lands: one frame, taken from the reading time.
        co_await WaitSeconds{1.0 - kFrame};
        if (GameObject* card = s.Find("ResultsCard")) {
            if (model.followsAdvice) {
                std::string tips;
                for (const char* name : {"Tip", "Tip2"})
                    if (GameObject* o = GameObject::FindBelow(card, name))
                        if (auto* tip = o->GetComponent<Text>()) tips += tip->text + "\n";
                auto_moves::Player::advice = auto_moves::CardAdvice::From(tips);
            }
            play::TapObject(s, *card);
        }
        co_await NextFrame{};
    }
    finished = true;
}
