// Routines: C++20 coroutines that an object owns and the world resumes once per frame.
//   co_await wait_seconds(t)  resumes in the first frame whose stage time >= now + t
//                             (t = 0 means the next frame);
//   co_await next_frame()     resumes in the next frame.
// A routine is started with object::start_routine, which runs its first step at once.
// Take coroutine parameters by value: a reference would dangle after the first suspension.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class object;
class world;

class routine {
public:
    struct promise_type {
        object* owner = nullptr;
        world* w = nullptr;
        double wake_time = 0;          // stage time the routine waits for
        std::uint64_t wake_frame = 0;  // it never resumes in the frame it suspended in
        bool cancelled = false;        // owner went inactive: destroyed at the next safe point
        bool running = false;

        routine get_return_object() { return routine{handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using handle = std::coroutine_handle<promise_type>;

    routine() = default;
    explicit routine(handle h) : h_(h) {}
    routine(routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    routine& operator=(routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~routine() {
        if (h_) h_.destroy();
    }
    handle release() { return std::exchange(h_, {}); }

private:
    handle h_;
};

struct wait_seconds {
    explicit wait_seconds(double s) noexcept : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct next_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
