#pragma once
#include "platform/core/Graphics.h"
#include "platform/engine/AudioSource.h"

// Title scene: the tap fades to black while the music fades away, and loads the game scene 3 s later.
class FadeScript : public gg::BehaviourOf<FadeScript> {
public:
    gg::Ref<gg::GameObject> Panel;     // an image covering the screen; its alpha is the fade
    gg::Ref<gg::GameObject> textBlink; // found by name when the fade starts
    gg::Ref<gg::GameObject> Loading;   // shown once the screen is black, until the game scene is up
    float time = 0;
    float F_time = 1;                  // the fade's length in seconds

    void Fade();
    void test();

private:
    gg::Sequence FadeToBlack();
};

// Game scene: a black panel fades out once when the scene starts.
class FadOut : public gg::BehaviourOf<FadOut> {
public:
    gg::Ref<gg::GameObject> Panel;
    float time = 0;
    float F_time = 1;

    void Start() override { Fade(); }
    void Fade();

private:
    gg::Sequence FadeFromBlack();
};

// Blinking prompts: empty, wait, the prompt, wait, and again.
class StartGameBip : public gg::BehaviourOf<StartGameBip> {
public:
    void Start() override;

private:
    gg::Sequence Blink();
};

// Flashes the title prompt.
class Space_KeyStart : public gg::BehaviourOf<Space_KeyStart> {
public:
    void Start() override;

private:
    gg::Text* flashingText = nullptr;
    gg::Sequence Blink();
};

// Loads the game scene when the title is tapped.
class Title : public gg::BehaviourOf<Title> {
public:
    void Click();
    void tutorial() {}  // a leftover hook; the scene change drops it before it is due
};
