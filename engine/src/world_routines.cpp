// The routine scheduler: due routines resumed once a frame, cancelled ones collected safely.
#include "engine/world.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace engine {
namespace {

// Delays often arrive as floats (0.3f is a hair above 0.3): a routine due within this much of
// the frame's time wakes in that frame, not one frame late. A frame is 33 ms, far above it.
constexpr double wake_tolerance = 1e-6;

}  // namespace

void world::adopt_routine(object& owner, routine r) {
    auto h = r.release();
    if (!h) return;
    if (!owner.active_in_hierarchy()) {
        log_line("routine not started: " + owner.name() + " is inactive");
        h.destroy();
        return;
    }
    h.promise().owner = &owner;
    h.promise().w = this;
    routines_.push_back(h);
    resume(h);
    collect_cancelled();
}

void world::resume(routine::handle h) {
    auto& p = h.promise();
    p.running = true;
    h.resume();
    p.running = false;
    if (!p.owner->active_in_hierarchy()) p.cancelled = true;
}

void world::run_routines() {
    // New routines appended while this runs have already taken their first step this frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto h = routines_[i];
        if (!h || h.done()) continue;
        auto& p = h.promise();
        if (p.cancelled || frame_ < p.wake_frame || stage_time_ + wake_tolerance < p.wake_time) continue;
        resume(h);
        collect_cancelled();
    }
    collect_cancelled();
}

void world::owner_deactivated() {
    for (auto& h : routines_)
        if (h && !h.promise().owner->active_in_hierarchy()) h.promise().cancelled = true;
}

void world::collect_cancelled() {
    // Destroying a routine runs its guards, which may hide objects and so cancel more routines:
    // keep going until nothing is left to collect. A running routine is never destroyed.
    if (collecting_) return;
    collecting_ = true;
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < routines_.size(); ++i) {
            auto h = routines_[i];
            if (!h || h.promise().running) continue;
            if (h.done() || h.promise().cancelled) {
                routines_[i] = {};
                h.destroy();
                again = true;
            }
        }
    }
    collecting_ = false;
}

std::size_t world::routine_count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto h) { return h && !h.done(); }));
}

}  // namespace engine
