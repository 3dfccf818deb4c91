#include "presentation/Title.h"

#include <algorithm>

#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneList.h"

using namespace gg;

namespace {

// One frame at a time: the panel's alpha follows the fade's progress from `from` to `to` (0 or
// 1) while it has not arrived; the music, if any, loses 0.05 of volume a frame.
Sequence FadePanel(Ref<GameObject> panel, float& time, float fadeTime, float from, float to, AudioSource* music) {
    if (!panel) co_return;
    panel->SetActive(true);
    auto* img = panel->GetComponent<UIImage>();
    if (!img) co_return;
    Color c = img->color;
    float a = c.a;
    while (to > from ? a < to : a > to) {
        time += Time::deltaTime / fadeTime;
        a = from + (to - from) * std::clamp(time, 0.0f, 1.0f);
        if (music) music->SetVolume(music->volume() - 0.05f);
        img->color = c.withAlpha(a);
        co_await NextFrame{};
    }
}

}  // namespace

void FadeScript::Fade() {
    if (GameObject* blink = gameObject().scene()->Find("TextBlink")) {
        textBlink = blink;
        gameObject().scene()->Destroy(blink);
    }
    StartSequence(FadeToBlack());
    Invoke("test", 3.0, [this] { test(); });
}

void FadeScript::test() { SceneManager::LoadScene(kGameScene); }

Sequence FadeScript::FadeToBlack() {
    co_await FadePanel(Panel, time, F_time, 0, 1, GetComponent<AudioSource>());
    if (Loading) Loading->SetActive(true);
}


void FadOut::Fade() { StartSequence(FadeFromBlack()); }

Sequence FadOut::FadeFromBlack() { return FadePanel(Panel, time, F_time, 1, 0, nullptr); }

namespace {

// Empty, wait, the prompt, wait, and again, for as long as the label's object is active.
Sequence BlinkLabel(Text* label, const char* prompt, double half) {
    if (!label) co_return;
    for (;;) {
        label->text = "";
        co_await WaitSeconds{half};
        label->text = prompt;
        co_await WaitSeconds{half};
    }
}

}  // namespace

void StartGameBip::Start() { StartSequence(Blink()); }

Sequence StartGameBip::Blink() { return BlinkLabel(GetComponent<Text>(), "Click To Start Game", 0.75); }

void Space_KeyStart::Start() {
    flashingText = GetComponent<Text>();
    StartSequence(Blink());
}

Sequence Space_KeyStart::Blink() { return BlinkLabel(flashingText, "Click to start game", 0.5); }

void Title::Click() {
    SceneManager::LoadScene(kGameScene);
    Invoke("tutorial", 5.0, [this] { tutorial(); });
}
