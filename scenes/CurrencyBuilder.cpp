#include "scenes/CurrencyBuilder.h"

#include "economy/MoneyUnitControl.h"
#include "platform/core/Graphics.h"
#include "scenes/SceneKit.h"
#include "art/Sprites.h"

using namespace gg;

namespace {

Text* amountLabel(Scene& s, GameObject* parent, const char* name, Vec2 pos, float width) {
    auto* t = kit::Label(s, parent, name, "0", pos, {width, 36}, 24, kit::kLight, Text::Align::MiddleLeft, true);
    t->outlineColor = kit::kOutline;
    // Keeps a long figure on a single row instead of letting it break inside the 36-high box.
    t->wrap = false;
    return t;
}

}  // namespace

void BuildCurrency(Scene& s) {
    // The coin icon is made further down by this same function, so finding it means an earlier
    // call has run; returning here also avoids a second maxValueController.
    if (s.Find("CoinICon2")) return;
    s.CreateObject("maxValueController")->AddComponent<maxValueController>();

    GameObject* canvas = s.Find("Canvas");
    if (!canvas) canvas = kit::MakeCanvas(s, "Canvas", 10);
    // Money and diamonds side by side, right of the view title; room for "99,999,999 B" and
    // for the diamond limit, 9999999.
    GameObject* money = kit::Node(s, canvas, "MoneyDisplay", {250, 330});
    kit::Image(s, money, "CoinICon2", art::GetSprite(art::sprite::MoneyIcon), {0, 0}, {40, 40}, Color::White(), false);
    Text* moneyText = amountLabel(s, money, "MoneyText", {105, 0}, 170);
    moneyText->object()->AddComponent<Money>();
    moneyText->object()->AddComponent<MoneyToChangeK>();

    GameObject* diamonds = kit::Node(s, canvas, "DiamondDisplay", {470, 330});
    kit::Image(s, diamonds, "DiamondIcon", art::GetSprite(art::sprite::DiamondIcon), {0, 0}, {38, 38}, Color::White(), false);
    Text* diamondText = amountLabel(s, diamonds, "DiamondText", {90, 0}, 140);
    diamondText->object()->AddComponent<Diamond>();
    diamondText->object()->AddComponent<MaxDiaInteractable>();
}
