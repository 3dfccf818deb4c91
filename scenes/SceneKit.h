#pragma once
// Small builders for scene objects, so the scene code reads as layout.
//
// Interface elements live under a canvas: one canvas unit is one pixel of the 1280×720 view, and
// positions are relative to the parent's centre (the canvas centre is the view centre).
// World objects are in world units (the camera shows 10 units of height; views are 18 apart).
#include <functional>
#include <string>

#include "platform/audio/Clip.h"
#include "platform/core/Graphics.h"

namespace kit {

gg::GameObject* Node(gg::Scene& s, gg::GameObject* parent, std::string name, gg::Vec2 pos = {});
gg::GameObject* MakeCanvas(gg::Scene& s, std::string name, int sortingOrder);
// The first object of that name in the scene, also among objects switched off while it is built.
gg::GameObject* FindAnywhere(gg::Scene& s, std::string_view name);
// Moves a home-screen control next to the home controls ("UIS"), so that every panel drawn
// later on the canvas covers it instead of the other way round.
void WithHomeControls(gg::GameObject* canvas, gg::GameObject& control);

// A message to the player through the scene's message pop-up (nothing without one), and a
// button's line for a tap while it is greyed: `why` says what is missing at that moment.
void Say(gg::Scene& s, const std::string& text);
void SayWhenRefused(gg::Scene& s, gg::Button& button, std::function<std::string()> why);
// "n Name" of a material, by the material catalogue ("DatabaseMT").
std::string MaterialAmount(gg::Scene& s, int materialID, int amount);

// An image; a sprite with nine-slice borders is drawn sliced to `size`.
gg::UIImage* Image(gg::Scene& s, gg::GameObject* parent, std::string name, gg::Sprite sprite, gg::Vec2 pos, gg::Vec2 size,
                   gg::Color color = gg::Color::White(), bool catchesHits = true);
gg::Text* Label(gg::Scene& s, gg::GameObject* parent, std::string name, std::string text, gg::Vec2 pos, gg::Vec2 size, int fontSize,
                gg::Color color = gg::Color::White(), gg::Text::Align align = gg::Text::Align::MiddleCenter, bool bold = false);
// A framed button with a centred label (child "Text"); pressed and disabled frames differ.
gg::Button* MakeButton(gg::Scene& s, gg::GameObject* parent, std::string name, std::string label, gg::Vec2 pos, gg::Vec2 size,
                       std::function<void()> onClick, int fontSize = 26);
// A button that is only a picture (icons, markers on the interface).
gg::Button* IconButton(gg::Scene& s, gg::GameObject* parent, std::string name, gg::Sprite sprite, gg::Vec2 pos, gg::Vec2 size,
                       std::function<void()> onClick);

// A value text with its caption to its left; the caption is the value's child, so the value
// keeps its place among its siblings for the behaviours that write into it.
gg::Text* Field(gg::Scene& s, gg::GameObject* parent, std::string name, std::string caption, gg::Vec2 at, float captionW, float valueW,
                int fontSize = 20, gg::Color captionColor = gg::Color{0.42f, 0.32f, 0.36f, 1});

// World drawing.
gg::SpriteRenderer* WorldSprite(gg::Scene& s, gg::GameObject* parent, std::string name, gg::Sprite sprite, gg::Vec3 pos, int order = 0);
gg::GameObject* Marker(gg::Scene& s, gg::GameObject* parent, std::string name, gg::Vec2 pos);

// The music pieces by name, each once it is ready (made in the background when first asked
// for), or null. Nothing where nothing can be heard: without an audio device no music is made.
std::function<gg::ClipPtr(std::string_view)> MusicPieces();

// Text colours used across the interface.
inline constexpr gg::Color kInk{0.16f, 0.12f, 0.20f, 1};
inline constexpr gg::Color kLight{1, 0.98f, 0.92f, 1};
inline constexpr gg::Color kOutline{0.12f, 0.08f, 0.16f, 0.85f};

}  // namespace kit
