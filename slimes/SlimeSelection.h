#pragma once
#include "platform/core/Scene.h"

// The player's current slime selection (on the scene object "SC").
class SlimeSelection : public gg::BehaviourOf<SlimeSelection> {
public:
    gg::Ref<gg::GameObject> SelectedSlime;
    static inline bool NowClickable = true;  // slimes in the field react to taps
    static inline int CameraPosition = 0;

    void Awake() override {
        NowClickable = true;
        CameraPosition = 0;
    }
    static void ResetStatics() {
        NowClickable = true;
        CameraPosition = 0;
    }
};
