#pragma once
// Timed routines: coroutines that run in steps across frames. A component
// starts one with StartRoutine(Foo()); inside, `co_await Wait(0.5f)` resumes at
// the first resume phase at least 0.5 s of scaled time later and
// `co_await NextFrame()` at the next frame. The World owns and resumes them.

#include <cstdint>
#include <exception>

#include "engine/Coroutine.h"
#include "engine/FramePool.h"

namespace engine {

class World;

class Routine {
 public:
  struct promise_type {
    enum class Mode { Time, Frame };
    World* world = nullptr;
    Mode mode = Mode::Frame;
    double due = 0;           // scaled time to resume at (Mode::Time)
    int64_t suspendFrame = 0; // never resumed in the frame it suspended in

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { FramePool::Free(p, size); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_{};
};

// What StartRoutine gives back. It holds its routine from the moment it is
// assigned, also after the routine has ended; stopping an ended routine does nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct WaitAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
