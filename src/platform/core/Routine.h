#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/AsyncOperation.h"

namespace busline {

using RoutineHandle = uint64_t;  // 0 is no routine

// A timed routine: a C++20 coroutine that suspends on one of the waits below.
//
//   Routine Splash::FadeOut() {
//     co_await WaitForSeconds(1.5);      // game seconds; stands still at time scale 0
//     co_await NextFrame();              // always advances
//     co_await WaitFor(loadOperation);   // until the load is done
//   }
//
// A routine is started with `Component::StartRoutine` and belongs to that component.
class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds, RealSeconds, Until, Operation };
    Wait wait = Wait::None;
    double until = 0;   // due time of a seconds wait
    int64_t frame = 0;  // the frame the wait began in; a wait lasts at least one frame
    std::function<bool()> predicate;                  // Until
    std::shared_ptr<const AsyncOperation> operation;  // Operation

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // game code throws nothing
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // Gives up ownership of the coroutine frame (to the engine).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace routine_internal {
double Now();
double RealNow();
int64_t Frame();
}  // namespace routine_internal

// Waits `seconds` of game (scaled) time, and at least one frame.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.until = routine_internal::Now() + seconds;
    p.frame = routine_internal::Frame();
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time, and at least one frame.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::RealSeconds;
    p.until = routine_internal::RealNow() + seconds;
    p.frame = routine_internal::Frame();
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::promise_type::Wait::Frame;
    h.promise().frame = routine_internal::Frame();
  }
  void await_resume() const noexcept {}
};

// Resumes once the predicate holds, checked once a frame from the next frame on.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::promise_type::Wait::Until;
    h.promise().predicate = std::move(predicate);
    h.promise().frame = routine_internal::Frame();
  }
  void await_resume() const noexcept {}
};

// Resumes once the asynchronous load is done.
struct WaitFor {
  explicit WaitFor(std::shared_ptr<const AsyncOperation> op) : operation(std::move(op)) {}
  std::shared_ptr<const AsyncOperation> operation;
  bool await_ready() const noexcept { return operation && operation->isDone(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::promise_type::Wait::Operation;
    h.promise().operation = std::move(operation);
    h.promise().frame = routine_internal::Frame();
  }
  void await_resume() const noexcept {}
};

}  // namespace busline
