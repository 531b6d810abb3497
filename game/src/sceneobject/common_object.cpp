/*
 * Lets a scene object be shown, hidden, moved, faded and given another picture on command. Moves
 * and fades run as routines on the owner: they work out progress from the stage time and yield
 * once a frame. A move keeps its state in members, so one object runs one move at a time, while a
 * fade keeps its own in the routine. Fades and picture changes need the controller, and
 * controller() throws when none was given.
 */
#include "game/common_object.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "blocker_guard.hpp"
#include "comma_fields.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

using engine::log_line;

namespace {

// A move command's five fields, read the same way whatever the device's language.
struct move_command {
    float x = 0, y = 0;
    int local = 0;
    float duration = 0;
    int ret = 0;
};

template <class T>
bool parse_field(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

// The order is x, y, space, seconds, return. "0,1920,0,0.01,0" means: go to (0, 1920) in world
// space within 0.01 s and stay there. A missing, extra or partly numeric field refuses the whole
// command.
bool parse_move(const std::string& arg, move_command& m) {
    auto f = comma_fields(arg);
    return f.size() == 5 && parse_field(f[0], m.x) && parse_field(f[1], m.y) && parse_field(f[2], m.local) &&
           parse_field(f[3], m.duration) && parse_field(f[4], m.ret);
}

// Durations are floats (0.2f is a hair above 0.2), so a move or fade whose time is up to the
// nearest millionth counts as done in that frame instead of one frame late.
bool done(double t) { return t >= 1 - 1e-6; }

}  // namespace

common_object::common_object(engine::settings_reader& settings) { s_pos = settings.vector3("s_pos", {}); }

void common_object::start() { s_pos = owner().world_position(); }

main_object& common_object::controller() const {
    if (!controller_) throw engine::missing_object(owner().name() + " was given no controller");
    return *controller_;
}

void common_object::vis1() { owner().set_active(true); }

void common_object::unvis1() {
    log_line("kitakedo?");
    owner().set_active(false);
}

// Takes the object away by moving it, not by deactivating it. As an ordinary move, it is dropped
// while another move runs or while the object is hidden.
void common_object::unvis2() {
    log_line("kiitane?");
    move("0,1920,0,0.01,0");
}

void common_object::log(const std::string& text) { log_line(text); }

// wl_move picks the space: 0 is world, anything else is local to the parent. Reading and writing
// must use the same choice, or the object would jump when parent and world differ.
engine::vec3 common_object::move_space_position() const {
    return wl_move != 0 ? owner().local_position() : owner().world_position();
}

void common_object::set_move_space_position(engine::vec3 p) {
    if (wl_move != 0) owner().set_local_position(p);
    else owner().set_world_position(p);
}

// A command that arrives during a move is ignored, not queued.
void common_object::move(const std::string& arg) {
    if (moving_) return;
    if (!owner().active_in_hierarchy()) {
        log_line("move of a hidden object dropped: " + owner().name());
        return;
    }
    move_command m;
    if (!parse_move(arg, m)) {
        log_line("move command not understood: " + arg + " " + owner().name());
        return;
    }
    mo_s_time = static_cast<float>(get_world().stage_time());
    moving_ = true;
    // The target has z 0, so an object at another depth slides to 0 along the way.
    e_pos = {m.x, m.y, 0};
    wl_move = m.local;
    // Must come after wl_move is set, since that decides which space the start is read in.
    s_pos = move_space_position();
    mo_d_time = m.duration;
    r_pos = m.ret;
    owner().start_routine(move_co());
    log_line("移動しました " + arg + " " + owner().name());
}

engine::routine common_object::move_co() {
    // A move cut short (its object hidden) must not keep later moves from starting.
    struct running_flag {
        // A reference to the member, cleared by the destructor, so the flag also falls when the
        // routine is destroyed halfway.
        bool& flag;
        ~running_flag() { flag = false; }
    } clear_on_exit{moving_};
    while (moving_) {
        double t = (get_world().stage_time() - mo_s_time) / mo_d_time;
        // Using exactly 1 at the end puts the object on its target without a rounding remainder.
        auto k = static_cast<float>(done(t) ? 1.0 : std::clamp(t, 0.0, 1.0));
        set_move_space_position(s_pos + (e_pos - s_pos) * k);
        if (done(t)) {
            // With a return flag of 1 the object is back at its start in the same frame it
            // arrives.
            if (r_pos == 1) set_move_space_position(s_pos);
            moving_ = false;
        }
        co_await engine::next_frame();
    }
}

// The object is activated at once, but its tint is left alone until w_tim has passed.
void common_object::fadei(float w_tim, float d_tim) {
    owner().set_active(true);
    owner().start_routine(fade_co(w_tim, d_tim, false));
}

void common_object::fadeo(float w_tim, float d_tim) { owner().start_routine(fade_co(w_tim, d_tim, true)); }

engine::routine common_object::fade_co(float w_tim, float d_tim, bool out) {
    auto& mo = controller();
    mo.no_operate_vis();
    blocker_guard guard(mo);
    co_await engine::wait_seconds(w_tim);
    const double start = get_world().stage_time();
    double rate = 0;
    for (;;) {
        // Tested before the new rate is worked out, so the final tint stays for one frame before a
        // fade-out hides the object.
        if (rate >= 1) {
            if (out) unvis1();
            guard.lower();
            co_return;
        }
        // With d_tim 0.5, a moment 0.1 s after the wait gives rate 0.2: alpha 0.2 fading in, 0.8
        // fading out. A duration of zero or less finishes at once instead of dividing by it.
        rate = d_tim > 0 ? (get_world().stage_time() - start) / d_tim : 1.0;
        // A rate just under 1 is lifted to 1, so the test at the top of the loop sees the end.
        if (done(rate)) rate = std::max(rate, 1.0);
        float alpha = static_cast<float>(out ? 1 - rate : rate);
        owner().set_tint({1, 1, 1, alpha});
        co_await engine::next_frame();
    }
}

// Pictures are numbered from 1, so 3 takes slots[2]. The number is kept in g_num even when it is
// out of range or its slot is missing or empty; in those cases the picture stays.
void common_object::chpic(int num) {
    log_line("画像差替処理開始 " + std::to_string(num) + " " + owner().name());
    g_num = num;
    if (num < 1 || num > 8) return;
    auto& slots = owner().picture_slots();
    auto index = static_cast<std::size_t>(num - 1);
    if (index >= slots.size() || slots[index].empty()) return;
    controller().obj_put_pic(owner(), slots[index]);
}

}  // namespace game
