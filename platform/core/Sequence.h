#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace gg {

// A timed sequence: a coroutine owned by a behaviour. The scene resumes it when its wait is over;
// it ends for good when its object leaves the active hierarchy or is destroyed.
class Sequence {
public:
    enum class Wait { None, Seconds, Frame, PhysicsStep, Child };

    struct promise_type {
        Wait wait = Wait::None;
        std::coroutine_handle<promise_type> child;   // a sequence this one waits for (co_await)
        std::coroutine_handle<promise_type> parent;  // the one waiting for this
        ~promise_type() {
            if (child) child.destroy();
        }
        double until = 0;               // game time at which a seconds-wait is over
        std::uint64_t suspendedFrame = 0;  // a wait never ends in the pass that began it
        std::uint64_t suspendedStep = 0;
        bool failed = false;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failed = true; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(h_, {}); }

    // co_await another sequence: it runs at once up to its first wait, and this one goes on
    // when it has ended.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept {
            child.resume();
            if (child.done()) {
                child.destroy();
                child = {};
                return false;
            }
            parent.promise().child = child;
            parent.promise().wait = Wait::Child;
            child.promise().parent = parent;
            child = {};
            return true;
        }
        void await_resume() const noexcept {}
        ~Awaiter() {
            if (child) child.destroy();
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{release()}; }
    explicit operator bool() const { return bool(h_); }

private:
    void reset() { if (h_) { h_.destroy(); h_ = {}; } }
    Handle h_;
};

namespace detail {
double sceneTime();
std::uint64_t sceneFrame();
std::uint64_t scenePhysicsStep();
}  // namespace detail

// co_await WaitSeconds{1.5f}: resumes once that much game time has passed (at the earliest in the next frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::Wait::Seconds;
        p.until = detail::sceneTime() + seconds;
        p.suspendedFrame = detail::sceneFrame();
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::Wait::Frame;
        h.promise().suspendedFrame = detail::sceneFrame();
    }
    void await_resume() const noexcept {}
};

// co_await NextPhysicsStep{}: resumes after the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::Wait::PhysicsStep;
        h.promise().suspendedStep = detail::scenePhysicsStep();
    }
    void await_resume() const noexcept {}
};

}  // namespace gg
