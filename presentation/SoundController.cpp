#include "presentation/SoundController.h"

#include "platform/engine/AudioSource.h"

using namespace gg;

SoundController* SoundController::Find(Scene& scene) {
    GameObject* o = scene.Find("SoundSources");
    return o ? o->GetComponent<SoundController>() : nullptr;
}

void SoundController::play(int pool, int subPool) {
    GameObject* p = gameObject().child(pool);
    if (p && subPool >= 0) p = p->child(subPool);
    if (!p) return;
    // The clock stands still through the scan: read once (a hit's pool is often all busy).
    const double now = AudioMixer::Now();
    for (int i = 0; i < p->childCount(); ++i) {
        auto* src = p->child(i)->GetComponent<AudioSource>();
        if (src && !src->isPlaying(now)) {
            src->Play();
            return;
        }
    }
}
