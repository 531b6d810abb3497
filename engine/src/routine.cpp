/*
 * Logs the exception that ends a routine, and records in a suspended routine's promise the
 * earliest stage time and frame for going on.
 */
#include "engine/routine.hpp"

#include <exception>
#include <stdexcept>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"

namespace engine {

void routine::promise_type::unhandled_exception() noexcept {
    // A failing routine ends here; the frame loop must never see its exception.
    std::string who = owner ? owner->name() : std::string("?");
    try {
        // Rethrowing is how the handlers below learn the exception's type.
        throw;
    } catch (const std::exception& e) {
        log_line("routine of " + who + " ended: " + e.what());
    } catch (...) {
        log_line("routine of " + who + " ended by an unknown error");
    }
}

void wait_seconds::await_suspend(routine::handle h) const noexcept {
    auto& p = h.promise();
    p.wake_time = p.w->stage_time() + (seconds > 0 ? seconds : 0);
    // Even a wait of zero or less asks for a later frame, not the current one.
    p.wake_frame = p.w->frame() + 1;
}

void next_frame::await_suspend(routine::handle h) const noexcept {
    auto& p = h.promise();
    p.wake_time = p.w->stage_time();
    p.wake_frame = p.w->frame() + 1;
}

}  // namespace engine
