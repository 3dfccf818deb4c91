#pragma once
// The music follows the play: the home piece at home, the battle's piece in a battle and the
// raid's in a boss raid, each faded out before the next fades in. A piece comes back at the
// start of the phrase where it was left, so a minute-long piece is heard whole over a few short
// battles instead of its first bars every time.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/AudioSource.h"

class GameMusic : public gg::BehaviourOf<GameMusic> {
public:
    // The piece of that name when it is ready, else null (the scenes give the art's; nothing
    // given: no music).
    static inline std::function<gg::ClipPtr(std::string_view)> Pieces;
    // Seconds of a phrase of the piece of that name (nothing given, or 0: a piece comes back
    // exactly where it was left).
    static inline std::function<double(std::string_view)> PhraseSeconds;
    static constexpr float kFadeSeconds = 0.6f;

    gg::Ref<gg::AudioSource> Source;     // loops, on the music bus
    gg::Ref<gg::GameObject> StageCuUI;   // holder of StageCurrent: is the battle a raid
    float Volume = 0.35f;                // of the source at full

    // Which piece the play calls for now: "home", "battle" or "raid".
    std::string_view Wanted() const;
    std::string_view Playing() const { return playing_; }
    // Where the piece of that name comes back in, in seconds.
    double ComesBackAt(std::string_view name) const;
    void Update() override;

private:
    std::string playing_;
    std::map<std::string, double, std::less<>> leftAt_;  // seconds into each piece when it was left
    float level_ = 1.0f;  // 0..1 of Volume: fading out, then in
};
