#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/util/Image.h"

namespace gg {

class Animator;

// What an animator reports about the state it is in.
struct AnimatorStateInfo {
    std::string name;
    float length = 1;           // seconds
    float normalizedTime = 0;   // 0 at entry, 1 at the end of one play, beyond 1 for loops and held states
    bool IsName(std::string_view n) const { return name == n; }
};

// Told on entering, on every update of, and on leaving the state it is attached to.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

// What a state changes over its time. Key times are in seconds from the state's entry.
struct AnimationClip {
    template <class T> struct Key { float time; T value; };
    std::vector<Key<Sprite>> sprites;          // stepwise (a flip-book)
    std::vector<Key<Vec3>> localPosition;      // linear
    std::vector<Key<Vec3>> localScale;         // linear
    std::vector<Key<float>> localRotation;     // linear
    std::vector<Key<Color>> color;             // linear; tints the sprite or image on the object
    std::string childPath;                     // empty: the animator's own object; else a child by name
};

// One state of an animator: its clips, its length and whether it loops.
struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationClip> clips;
    std::vector<std::shared_ptr<StateHook>> hooks;
};

// A move from one state to another, taken when its conditions hold.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<std::pair<std::string, bool>> conditions;  // bool parameters that must have these values
    std::optional<float> exitTime;                          // normalised time the state must have reached
};

// The states, transitions and parameters an animator plays; shared by every copy of an object.
struct AnimatorController {
    std::vector<AnimatorState> states;  // the first is the entry state
    std::vector<AnimatorTransition> transitions;
    std::map<std::string, bool> parameters;  // their defaults
    const AnimatorState* Find(std::string_view name) const;
};

// Responsible for playing an object's animation states: it advances the current state, applies its
// clips and takes the first transition whose conditions hold.
class Animator : public BehaviourOf<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetBool(const std::string& name, bool value) { params_[name] = value; }
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state);  // jumps to a state at once
    const AnimatorStateInfo& GetCurrentAnimatorStateInfo() const { return info_; }
    bool IsInState(std::string_view name) const { return info_.name == name; }

    void OnEnable() override;
    void Update() override;
    // Advances by dt: hosts and tests may drive it directly.
    void Advance(float dt);

private:
    void enter(const AnimatorState* s);
    void apply();
    const AnimatorState* current_ = nullptr;
    AnimatorStateInfo info_;
    std::map<std::string, bool> params_;
    bool paramsSet_ = false;
};

}  // namespace gg
