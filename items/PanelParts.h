#pragma once
// Reaching and writing the parts of a panel by child index, as the item panels address them.
// A missing part is skipped: a panel built without some field simply does not show it.
#include <initializer_list>
#include <string>

#include "platform/core/Graphics.h"

namespace panel_parts {

// The object at a path of child indices below `root`, or none.
inline gg::GameObject* At(gg::GameObject* root, std::initializer_list<int> path) {
    for (int i : path) {
        if (!root) return nullptr;
        root = root->child(i);
    }
    return root;
}

inline gg::GameObject* Ancestor(gg::GameObject* o, int levels) {
    for (int i = 0; i < levels && o; ++i) o = o->parent();
    return o;
}

inline void SetText(gg::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<gg::Text>() : nullptr) t->text = text;
}

// An icon without a picture shows nothing rather than a blank square.
inline void SetIcon(gg::GameObject* o, const gg::Sprite& sprite) {
    if (auto* img = o ? o->GetComponent<gg::UIImage>() : nullptr) {
        img->sprite = sprite;
        img->color.a = sprite ? 1.0f : 0.0f;
    }
}

inline void SetActive(gg::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// The inventory (or other part) on an object a panel refers to, or none when it is unset.
template <class Inv>
Inv* InventoryOn(const gg::Ref<gg::GameObject>& o) {
    return o ? o->GetComponent<Inv>() : nullptr;
}

}  // namespace panel_parts
