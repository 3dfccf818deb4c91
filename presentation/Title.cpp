#include "presentation/Title.h"

#include <algorithm>

#include "platform/engine/SceneManager.h"
#include "scenes/Scenes.h"

using namespace gg;

namespace {
UIImage* panelImage(const Ref<GameObject>& panel) { return panel ? panel->GetComponent<UIImage>() : nullptr; }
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
    if (!Panel) co_return;
    Panel->SetActive(true);
    UIImage* img = panelImage(Panel);
    if (!img) co_return;
    Color c = img->color;
    float a = c.a;
    AudioSource* music = GetComponent<AudioSource>();
    while (a < 1) {
        time += Time::deltaTime / F_time;
        a = std::clamp(time, 0.0f, 1.0f);
        if (music) music->SetVolume(music->volume() - 0.05f);
        img->color = c.withAlpha(a);
        co_await NextFrame{};
    }
}

void FadOut::Fade() { StartSequence(FadeFromBlack()); }

Sequence FadOut::FadeFromBlack() {
    if (!Panel) co_return;
    Panel->SetActive(true);
    UIImage* img = panelImage(Panel);
    if (!img) co_return;
    Color c = img->color;
    float a = c.a;
    while (a > 0) {
        time += Time::deltaTime / F_time;
        a = 1.0f - std::clamp(time, 0.0f, 1.0f);
        img->color = c.withAlpha(a);
        co_await NextFrame{};
    }
}

void StartGameBip::Start() { StartSequence(Blink()); }

Sequence StartGameBip::Blink() {
    Text* label = GetComponent<Text>();
    if (!label) co_return;
    for (;;) {
        label->text = "";
        co_await WaitSeconds{0.75};
        label->text = "Click To Start Game";
        co_await WaitSeconds{0.75};
    }
}

void Space_KeyStart::Start() {
    flashingText = GetComponent<Text>();
    StartSequence(Blink());
}

Sequence Space_KeyStart::Blink() {
    if (!flashingText) co_return;
    for (;;) {
        flashingText->text = "";
        co_await WaitSeconds{0.5};
        flashingText->text = "Click to start game";
        co_await WaitSeconds{0.5};
    }
}

void Title::Click() {
    SceneManager::LoadScene(kGameScene);
    Invoke("tutorial", 5.0, [this] { tutorial(); });
}
