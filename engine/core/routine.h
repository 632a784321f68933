#pragma once
// Time-sliced routines as C++20 coroutines. A routine is started on a component
// (Component::StartRoutine), runs at once up to its first wait, and is resumed by the world
// once the wait is over. It ends with its body or with its component.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; Flash(); co_await NextFrame{}; ... }
#include <functional>
#include <utility>

#include "engine/core/coroutine_compat.h"

namespace engine {

class RoutineScheduler;

struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, Until } kind = Kind::None;
    double seconds = 0;
    std::function<bool()> ready;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
};

// Waits this many seconds of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds, {}};
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}}; }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; checked once per frame in the routine pass.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { h.promise().wait = {RoutineWait::Kind::Until, 0, condition}; }
    void await_resume() const noexcept {}
};

}  // namespace engine
