#pragma once
// The music follows the play: the home piece at home, the battle's piece in a battle and the
// raid's in a boss raid, each faded out before the next fades in.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/AudioSource.h"

class GameMusic : public gg::BehaviourOf<GameMusic> {
public:
    // The piece of that name when it is ready, else null (the scenes give the art's; nothing
    // given: no music).
    static inline std::function<gg::ClipPtr(std::string_view)> Pieces;
    static constexpr float kFadeSeconds = 0.6f;

    gg::Ref<gg::AudioSource> Source;     // loops, on the music bus
    gg::Ref<gg::GameObject> StageCuUI;   // holder of StageCurrent: is the battle a raid
    float Volume = 0.35f;                // of the source at full

    // Which piece the play calls for now: "home", "battle" or "raid".
    std::string_view Wanted() const;
    std::string_view Playing() const { return playing_; }
    void Update() override;

private:
    std::string playing_;
    float level_ = 1.0f;  // 0..1 of Volume: fading out, then in
};
