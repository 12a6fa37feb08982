#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

// Names a started routine; empty when starting failed. Stopping through a handle whose
// routine has ended is harmless.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // Started and neither finished nor stopped.
    bool IsRunning() const;

  private:
    std::uint64_t id_ = 0;
};

// What a routine may wait for. Each wait resumes on a later frame than the one it began in.
struct NextFrame {};
struct WaitForSeconds {  // scaled game time: frozen while timeScale is 0
    float seconds = 0.0f;
};
struct WaitForRealSeconds {  // unscaled time
    float seconds = 0.0f;
};
struct WaitForEndOfFrame {};
struct WaitUntil {  // tested once a frame, with the other routines
    std::function<bool()> condition;
};

class Routine;

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Routine, Until };
    Kind kind = Kind::None;
    double seconds = 0.0;    // requested duration
    double until = 0.0;      // clock value at which it resumes
    std::int64_t frame = 0;  // frame in which the wait began
    std::uint64_t routineId = 0;
    std::coroutine_handle<> nested;  // a routine awaited directly, not yet started
    std::function<bool()> condition;
};

// A routine: a C++20 coroutine returning Routine, started with Component::StartRoutine.
//   Routine Blink() { while (true) { co_await WaitForSeconds{0.5f}; Toggle(); } }
// It may co_await NextFrame, WaitForSeconds, WaitForRealSeconds, WaitForEndOfFrame,
// WaitUntil, a RoutineHandle (until that routine ends) or another Routine (started on the
// same component, waited for). Write routine bodies as member or free functions: a
// coroutine keeps copies of its parameters, but a lambda coroutine's captures live in the
// lambda object, which is usually gone by the time the routine resumes.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = {};
            wait.kind = RoutineWait::Kind::NextFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) {
            wait = {};
            wait.kind = RoutineWait::Kind::Seconds;
            wait.seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForRealSeconds w) {
            wait = {};
            wait.kind = RoutineWait::Kind::RealSeconds;
            wait.seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForEndOfFrame) {
            wait = {};
            wait.kind = RoutineWait::Kind::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = {};
            wait.kind = RoutineWait::Kind::Until;
            wait.condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(RoutineHandle h) {
            wait = {};
            wait.kind = RoutineWait::Kind::Routine;
            wait.routineId = h.id();
            return {};
        }
        std::suspend_always await_transform(Routine&& nested);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = {};
    wait.kind = RoutineWait::Kind::Routine;
    wait.nested = nested.Release();
    return {};
}

}  // namespace eng
