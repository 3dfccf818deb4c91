/*
 * Plays an object's animation states by sampling key tracks on a clock. OnEnable fills in
 * parameter defaults and enters the first state; after that each Update goes through Advance,
 * which moves the normalised time on, writes the clips' values to the objects through apply, runs
 * the update hooks and then looks for a transition. Every change of state passes through enter, so
 * exit hooks, the reset of the time, the first pose and enter hooks keep one order. The current
 * state is a pointer into the controller's state list, which must therefore stay unchanged while
 * it plays.
 */
#include "platform/core/Animator.h"

#include <algorithm>

#include "platform/core/Graphics.h"

namespace gg {

namespace {
template <class T> T lerpValue(const T& a, const T& b, float t);
template <> float lerpValue(const float& a, const float& b, float t) { return a + (b - a) * t; }
template <> Vec3 lerpValue(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
template <> Color lerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Walks to the first key later than `time` and blends from the key before it, so keys must be in
// rising time order. With keys 0 at 0 s and 10 at 0.5 s, time 0.2 gives t = 0.4 and the value 4.
// Outside the keys the nearest end value holds; an empty track gives nothing, which leaves the
// property alone.
template <class T>
std::optional<T> sample(const std::vector<AnimationClip::Key<T>>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
            return lerpValue(keys[i - 1].value, keys[i].value, t);
        }
    return keys.back().value;
}
// The key's picture due at `time` (a key without a picture gives way to the next), or none.
const Sprite* sampleSprite(const std::vector<AnimationClip::Key<Sprite>>& keys, float time) {
    const Sprite* s = nullptr;
    for (auto& k : keys)
        if (k.time <= time || !s || !*s) s = &k.value;
        else break;
    return s;
}
}  // namespace

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

void Animator::OnEnable() {
    if (!controller) return;
    // Defaults are filled in once and only where no value exists, so a SetBool made before the
    // first enabling wins and values survive later re-activation.
    if (!paramsSet_) {
        for (auto& [k, v] : controller->parameters)
            if (!params_.count(k)) params_[k] = v;
        paramsSet_ = true;
    }
    // Re-activation starts the state machine over, as the engine's animators do.
    current_ = nullptr;
    if (!controller->states.empty()) enter(&controller->states.front());
}

void Animator::Play(const std::string& state) {
    if (!controller) return;
    if (const AnimatorState* s = controller->Find(state)) enter(s);
}

void Animator::enter(const AnimatorState* s) {
    if (current_) {
        AnimatorStateInfo old = info_;
        if (!current_->hooks.empty()) {
            auto hooks = current_->hooks;
            for (auto& h : hooks) h->OnStateExit(*this, old);
        }
        // An exit hook may have destroyed the object; the new state is then not entered.
        if (!object() || gameObject().destroyed()) return;
    }
    // State and info are replaced before the pose and the enter hooks, so those hooks already see
    // the new state at time 0.
    current_ = s;
    info_ = {s->name, s->length, 0};
    apply();
    if (s->hooks.empty()) return;
    auto hooks = s->hooks;
    for (auto& h : hooks) h->OnStateEnter(*this, info_);
}

void Animator::Update() { Advance(Time::deltaTime * speed); }

void Animator::Advance(float dt) {
    if (!controller || !current_) return;
    // A state of zero length still needs a divisor; the tiny one makes its normalised time pass 1
    // almost at once. For a length of 0.5 s, a dt of 0.1 adds 0.2.
    float len = current_->length > 0 ? current_->length : 1e-3f;
    info_.normalizedTime += dt / len;
    apply();
    if (!current_->hooks.empty()) {
        // A copy: a hook may change the state.
        auto hooks = current_->hooks;
        for (auto& h : hooks) h->OnStateUpdate(*this, info_);
    }
    // The hooks may have switched the animator off. If they changed the state instead, the
    // transitions below are tested against the new one.
    if (!isActiveAndEnabled() || !current_) return;
    for (auto& t : controller->transitions) {
        if (!t.from.empty() && t.from != current_->name) continue;
        // An any-state transition does not re-enter its own target, which would otherwise restart
        // on every update while the conditions hold.
        if (t.from.empty() && t.to == current_->name) continue;
        if (t.exitTime && info_.normalizedTime < *t.exitTime) continue;
        // Parameters never set read as false, and an empty condition list passes, leaving exitTime
        // alone to decide.
        bool ok = std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return GetBool(c.first) == c.second; });
        if (!ok) continue;
        if (const AnimatorState* next = controller->Find(t.to)) enter(next);
        // List order is priority: the first match ends the search, so at most one transition is
        // taken per call.
        break;
    }
}

void Animator::apply() {
    if (!current_ || !object()) return;
    float secs = info_.normalizedTime * current_->length;
    // Only looping states wrap: at length 2 and normalised time 1.25, 2.5 s becomes 0.5 s. Others
    // run on past the end, where sampling holds the last key.
    if (current_->loop && current_->length > 0) secs = std::fmod(secs, current_->length);
    for (auto& clip : current_->clips) {
        GameObject* target = clip.childPath.empty() ? object() : gameObject().FindChild(clip.childPath);
        if (!target) continue;
        if (auto p = sample(clip.localPosition, secs)) target->SetLocalPosition(*p);
        if (auto s = sample(clip.localScale, secs)) target->SetLocalScale(*s);
        // Rotation is blended as a plain number, so keys 350 and 10 turn back through 180 rather
        // than across 360.
        if (auto r = sample(clip.localRotation, secs)) target->SetLocalRotation(*r);
        auto* sr = target->GetComponent<SpriteRenderer>();
        auto* img = target->GetComponent<UIImage>();
        if (const Sprite* sp = sampleSprite(clip.sprites, secs)) {
            // Most frames show the picture already there.
            if (sr && sr->sprite != *sp) sr->sprite = *sp;
            if (img && img->sprite != *sp) img->sprite = *sp;
        }
        if (auto c = sample(clip.color, secs)) {
            if (sr) sr->color = *c;
            if (img) img->color = *c;
        }
    }
}

}  // namespace gg
