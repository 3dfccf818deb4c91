/*
 * Builds the scene's stock pieces in code: plain nodes, canvases, images, labels, buttons and
 * world sprites, plus lookups and player messages. The UI makers build on one another: Node places
 * an object, Image and Label add a component to it, and MakeButton, IconButton and Field combine
 * those. Makers return the component they set up, or the object itself, so a caller can adjust it
 * further. The helpers keep no state of their own; objects go into the Scene passed in, and
 * messages go through that scene's "Canvas".
 */
#include "scenes/SceneKit.h"

#include "art/Sounds.h"
#include "art/Sprites.h"
#include "items/Inventories.h"
#include "platform/audio/AudioMixer.h"
#include "platform/util/Format.h"
#include "presentation/SendingMessage.h"

using namespace gg;

namespace kit {

GameObject* Node(Scene& s, GameObject* parent, std::string name, Vec2 pos) {
    GameObject* o = s.CreateObject(std::move(name), parent);
    o->SetLocalPosition(Vec3{pos, 0});
    return o;
}

GameObject* MakeCanvas(Scene& s, std::string name, int sortingOrder) {
    GameObject* o = s.CreateObject(std::move(name));
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

// Depth-first by root: each root is tested before its descendants, and the first match wins. With
// duplicate names, a nested object under an earlier root therefore beats a later root of that
// name.
GameObject* FindAnywhere(Scene& s, std::string_view name) {
    for (GameObject* r : s.roots()) {
        if (r->name == name) return r;
        if (GameObject* d = GameObject::FindBelow(r, name)) return d;
    }
    return nullptr;
}

// Does nothing when "Canvas", its "Message" child or the SendingMessage component is absent, so
// callers need no check of their own.
void Say(Scene& s, const std::string& text) {
    GameObject* canvas = s.Find("Canvas");
    GameObject* tmpl = canvas ? canvas->FindChild("Message") : nullptr;
    if (auto* m = tmpl ? tmpl->GetComponent<SendingMessage>() : nullptr) m->ActTheText(text);
}

// The reason is worked out at each refusal, so it reflects the state at that moment; an empty
// string keeps the button silent. The handler holds the scene by reference, so the scene must
// outlive the button's use. Calling this twice on one button adds a second handler.
void SayWhenRefused(Scene& s, Button& button, std::function<std::string()> why) {
    button.onRefused.push_back([&s, why = std::move(why)] {
        if (std::string line = why(); !line.empty()) Say(s, line);
    });
}

// Falls back to the number when the catalogue is absent, the ID is out of range or its slot is
// null: amount 3 of ID 7 then reads "3 material 7".
std::string MaterialAmount(Scene& s, int materialID, int amount) {
    std::string name = "material " + FormatDecimal(materialID);
    GameObject* o = s.Find("DatabaseMT");
    if (auto* cat = o ? o->GetComponent<MaterialInventory>() : nullptr)
        if (materialID >= 0 && materialID < int(cat->materials.size()) && cat->materials[size_t(materialID)])
            name = cat->materials[size_t(materialID)]->MaterialName;
    return FormatDecimal(amount) + " " + name;
}

// Puts the control directly after "UIS" among the canvas's children: with "UIS" at index 2 it asks
// for index 3. A null canvas or one without "UIS" leaves the order alone.
void WithHomeControls(GameObject* canvas, GameObject& control) {
    for (int i = 0; canvas && i < canvas->childCount(); ++i)
        if (canvas->child(i)->name == "UIS") {
            control.SetSiblingIndex(i + 1);
            return;
        }
}

UIImage* Image(Scene& s, GameObject* parent, std::string name, Sprite sprite, Vec2 pos, Vec2 size, Color color, bool catchesHits) {
    GameObject* o = Node(s, parent, std::move(name), pos);
    auto* img = o->AddComponent<UIImage>();
    // Any non-zero border selects sliced drawing. The borders must be read here, before the next
    // line moves the sprite away.
    if (sprite && (sprite->sliceLeft || sprite->sliceRight || sprite->sliceTop || sprite->sliceBottom)) img->type = UIImage::Type::Sliced;
    img->sprite = std::move(sprite);
    img->size = size;
    img->color = color;
    img->raycastTarget = catchesHits;
    return img;
}

Text* Label(Scene& s, GameObject* parent, std::string name, std::string text, Vec2 pos, Vec2 size, int fontSize, Color color, Text::Align align,
            bool bold) {
    GameObject* o = Node(s, parent, std::move(name), pos);
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->size = size;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->bold = bold;
    return t;
}

Button* MakeButton(Scene& s, GameObject* parent, std::string name, std::string label, Vec2 pos, Vec2 size, std::function<void()> onClick,
                   int fontSize) {
    UIImage* frame = Image(s, parent, std::move(name), art::GetSprite(art::sprite::Button), pos, size);
    auto* b = frame->gameObject().AddComponent<Button>();
    b->pressedSprite = art::GetSprite(art::sprite::ButtonPressed);
    b->disabledSprite = art::GetSprite(art::sprite::ButtonDisabled);
    b->disabledColor = Color{1, 1, 1, 1};  // the disabled frame is grey already
    // An empty callback is not registered, since invoking an empty std::function throws.
    if (onClick) b->AddListener(std::move(onClick));
    // The caption is a child named "Text", raised by 2 and smaller than the frame: a 200 by 60
    // button gets a 184 by 52 text box.
    Text* t = Label(s, &frame->gameObject(), "Text", std::move(label), {0, 2}, {size.x - 16, size.y - 8}, fontSize, kLight,
                    Text::Align::MiddleCenter, true);
    t->outlineColor = kOutline;
    return b;
}

// Unlike MakeButton, sets no pressed or disabled sprite and adds no label; the icon itself is the
// button's image and keeps its proportions.
Button* IconButton(Scene& s, GameObject* parent, std::string name, Sprite sprite, Vec2 pos, Vec2 size, std::function<void()> onClick) {
    UIImage* img = Image(s, parent, std::move(name), std::move(sprite), pos, size);
    img->preserveAspect = true;
    auto* b = img->gameObject().AddComponent<Button>();
    if (onClick) b->AddListener(std::move(onClick));
    return b;
}

Text* Field(Scene& s, GameObject* parent, std::string name, std::string caption, Vec2 at, float captionW, float valueW, int fontSize,
            Color captionColor) {
    // The value starts empty and is returned for the caller to fill. With at.x 0, captionW 100 and
    // valueW 60 its centre is 130, so it spans 100 to 160.
    Text* v = Label(s, parent, std::move(name), "", {at.x + captionW + valueW / 2, at.y}, {valueW, 30}, fontSize, kInk, Text::Align::MiddleLeft, true);
    // The caption is a child of the value, so it moves with it. In the same example its offset is
    // -86, giving a centre of 44 and a right edge at 94, a gap of 6 before the value.
    Label(s, &v->gameObject(), "Caption", std::move(caption), {-valueW / 2 - captionW / 2 - 6, 0}, {captionW, 30}, fontSize - 2, captionColor,
          Text::Align::MiddleRight);
    return v;
}

// Takes a Vec3, so the caller sets the depth that Node would fix at 0.
SpriteRenderer* WorldSprite(Scene& s, GameObject* parent, std::string name, Sprite sprite, Vec3 pos, int order) {
    GameObject* o = s.CreateObject(std::move(name), parent);
    o->SetLocalPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
}

GameObject* Marker(Scene& s, GameObject* parent, std::string name, Vec2 pos) { return Node(s, parent, std::move(name), pos); }

// The mixer is looked up on each call, not when the function is made, so a mixer or device that
// appears later is picked up. Without either, the result is null and no music is requested.
std::function<gg::ClipPtr(std::string_view)> MusicPieces() {
    return [](std::string_view name) -> gg::ClipPtr {
        const gg::AudioMixer* mixer = gg::AudioMixer::Current();
        return mixer && mixer->HasDevice() ? art::MusicIfReady(name) : nullptr;
    };
}

}  // namespace kit
