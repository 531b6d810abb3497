// Timed actions: an ordinary operation run after a delay, with the input blocker up meanwhile.
// They are routines of the controller's own object, which is never hidden.
#include "blocker_guard.hpp"
#include "decimal.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

double main_object::stage_time() const { return get_world().stage_time(); }

void main_object::start_routine(engine::routine r) { owner().start_routine(std::move(r)); }

// Raises the blocker, waits t seconds, runs action and lowers the blocker; the routines below
// supply the action. Arguments are taken by value because the coroutine goes on after its caller
// has returned.
engine::routine main_object::delayed_co(float t, std::function<void()> action, std::string note) {
    no_operate_vis();
    blocker_guard guard(*this);
    if (!note.empty()) engine::log_line(note);
    co_await engine::wait_seconds(t);
    try {
        action();
    } catch (const engine::missing_object& e) {
        // A failed action ends here, but the blocker still comes down below.
        engine::log_line(e.what());
    }
    guard.lower();
}

// The action is empty: this only keeps input blocked for t seconds.
engine::routine main_object::wait_wait_co(float t) {
    return delayed_co(t, [] {});
}
// This function is not itself a coroutine, so name is gone once it returns; the lambda keeps its
// own copy for use after the wait.
engine::routine main_object::wait_vis_co(std::string name, float t) {
    return delayed_co(t, [this, name] { vis1(name); });
}
engine::routine main_object::wait_unvis_co(std::string name, float t) {
    return delayed_co(t, [this, name] { unvis1(name); });
}
// Changes a picture through chpic, not visibility. The int argument selects this overload, which
// wait_pic starts.
engine::routine main_object::wait_vis_co(std::string name, int no, float t) {
    return delayed_co(t, [this, name, no] { chpic(name, no); });
}
engine::routine main_object::wait_play_co(std::string name, float t) {
    return delayed_co(t, [this, name] { play(name); });
}
engine::routine main_object::wait_stop_co(std::string name, float t) {
    return delayed_co(t, [this, name] { stop(name); });
}
// One action does both, so name2 is started right after name1 is stopped; a missing_object thrown
// by the stop skips the play too.
engine::routine main_object::wait_change_play_co(std::string name1, std::string name2, float t) {
    return delayed_co(t, [this, name1, name2] {
        stop(name1);
        play(name2);
    });
}
// num1 must be a valid index of ev_f: the std::out_of_range from at() is not a missing_object, so
// delayed_co does not catch it. A negative num1 becomes a huge index.
engine::routine main_object::wait_flag_co(int num1, int num2, float t) {
    return delayed_co(t, [this, num1, num2] { ev_f.at(static_cast<std::size_t>(num1)) = num2; });
}

// The note is logged when the wait begins, not when the item is got.
engine::routine main_object::wait_get_co(std::string name, float t) {
    return delayed_co(
        t, [this, name] { item_get(name); }, "コルーチン " + name + " " + decimal(t));
}
engine::routine main_object::wait_del_co(std::string name, float t) {
    return delayed_co(
        t, [this, name] { del_i(name); }, "コルーチン " + name + " " + decimal(t));
}
engine::routine main_object::wait_disp_scene_co(std::string name, float t) {
    return delayed_co(t, [this, name] { disp_scene(name); });
}
// name1 is looked up after the wait, so the object need not be there when the delay starts.
engine::routine main_object::wait_anm_co(std::string name1, std::string name2, float t) {
    return delayed_co(t, [this, name1, name2] { get_world().play_animation(require(name1), name2); });
}

// These return without waiting out the delay, so calls in a row count down together: wait_play
// with 1 and wait_stop with 3 act 1 and 3 seconds from now, not 1 and 4.
void main_object::wait_wait(float t) { start_routine(wait_wait_co(t)); }
void main_object::wait_vis(const std::string& name, float t) { start_routine(wait_vis_co(name, t)); }
void main_object::wait_unvis(const std::string& name, float t) { start_routine(wait_unvis_co(name, t)); }
void main_object::wait_pic(const std::string& name, int no, float t) { start_routine(wait_vis_co(name, no, t)); }
void main_object::wait_play(const std::string& name, float t) { start_routine(wait_play_co(name, t)); }
void main_object::wait_stop(const std::string& name, float t) { start_routine(wait_stop_co(name, t)); }
void main_object::wait_change_play(const std::string& name1, const std::string& name2, float t) {
    start_routine(wait_change_play_co(name1, name2, t));
}
void main_object::wait_flag(int num1, int num2, float t) { start_routine(wait_flag_co(num1, num2, t)); }
void main_object::wait_get(const std::string& name, float t) { start_routine(wait_get_co(name, t)); }
void main_object::wait_del(const std::string& name, float t) { start_routine(wait_del_co(name, t)); }
void main_object::wait_disp_scene(const std::string& name, float t) { start_routine(wait_disp_scene_co(name, t)); }
void main_object::wait_anm(const std::string& name1, const std::string& name2, float t) {
    start_routine(wait_anm_co(name1, name2, t));
}

}  // namespace game
