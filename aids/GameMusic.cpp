/*
 * Plays one piece at a time for home, battle or raid: the old one fades out fully before the next
 * is set and fades in. leftAt_ keeps where a piece was left, so it can pick up near there.
 */
#include "aids/GameMusic.h"

#include <algorithm>
#include <cmath>

#include "battle/StageCurrent.h"

using namespace gg;

std::string_view GameMusic::Wanted() const {
    if (!StageCurrent::IsItFighting) return "home";
    auto* stage = StageCuUI ? StageCuUI->GetComponent<StageCurrent>() : nullptr;
    return stage && stage->IsItBossRaid ? "raid" : "battle";
}

double GameMusic::ComesBackAt(std::string_view name) const {
    auto it = leftAt_.find(name);
    if (it == leftAt_.end()) return 0.0;
    const double phrase = PhraseSeconds ? PhraseSeconds(name) : 0.0;
    // Goes back to the start of the phrase: left at 21 s with 8 s phrases, it resumes at 16.
    return phrase > 0 ? std::floor(it->second / phrase + 1e-9) * phrase : it->second;
}

void GameMusic::Update() {
    if (!Source) return;
    const std::string_view want = Wanted();
    const float step = Time::deltaTime / kFadeSeconds;
    if (want != playing_) {
        // The first piece starts at once; a change waits for the old one to fade.
        level_ = playing_.empty() ? 0.0f : std::max(0.0f, level_ - step);
        if (level_ <= 0.0f) {
            if (!playing_.empty() && Source->isPlaying()) leftAt_[playing_] = Source->source.Time();
            playing_ = want;
            Source->SetClipWhenReady([name = playing_] { return Pieces ? Pieces(name) : nullptr; });
            Source->Play(ComesBackAt(playing_));
        }
    } else if (!Source->waitingForClip()) {
        // The level waits for the clip, so no fade-in is lost on silence.
        level_ = std::min(1.0f, level_ + step);
    }
    Source->SetVolume(Volume * level_);
}
