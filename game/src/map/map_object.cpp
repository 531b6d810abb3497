/*
 * Moves the map: a drag shifts it, map_disp shows it or puts it away, a quick second tap switches
 * it between full and half size, and a marker glides to the current scene's spot. on_drag and
 * map_disp share s_pos, so the map comes back where the player left it. ch_move steers the marker
 * and leaves the spot to follow_latest_co while a glide is running.
 */
#include "game/map_object.hpp"

#include "decimal.hpp"
#include "double_tap.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace game {

using engine::log_line;

namespace {

common_object& scene_part_of(engine::world& w, const char* name) {
    auto* o = w.find_active(name);
    auto* c = o ? o->get<common_object>() : nullptr;
    if (!c) throw engine::missing_object(name);
    return *c;
}

std::string marker_command(engine::vec3 spot) { return decimal(spot.x) + "," + decimal(spot.y) + ",1,0.2,0"; }

}  // namespace

map_object::map_object(engine::settings_reader& settings) { s_pos = settings.vector3("s_pos", {}); }

void map_object::on_drag(engine::vec2 delta) {
    // The screen is 960 units high, so dividing by this ratio makes the map follow the finger.
    float b = static_cast<float>(get_world().dev().current_height()) / 960.0f;
    // On a screen 1920 pixels high b is 2, so a drag of 30 pixels moves the map 15 units.
    float dx = delta.x / b, dy = delta.y / b;
    log_line("縦解像度比率" + decimal(dx) + " " + decimal(dy));
    auto p = owner().world_position();
    owner().set_world_position({p.x + dx, p.y + dy, p.z});
    s_pos = owner().world_position();
}

void map_object::map_disp() {
    auto& self = *owner().get<common_object>();
    if (mf == 1) {
        mf = 0;
        self.move("350,650,0,0.001,0");
    } else {
        mf = 1;
        self.move(decimal(s_pos.x) + "," + decimal(s_pos.y) + ",0,0.01,0");
        ch_move();
    }
}

void map_object::map_w_push() {
    log_line("マップPUSH１");
    double now = get_world().stage_time();
    if (double_tap(ta_s_time, now)) {
        log_line("マップPUSH２");
        if (m_size_f == 0) {
            owner().set_local_scale({0.5f, 0.5f, 1});
            m_size_f = 1;
        } else {
            owner().set_local_scale({1, 1, 1});
            m_size_f = 0;
        }
    }
    ta_s_time = now;
}

main_object& map_object::controller() const {
    if (!controller_) throw engine::missing_object(std::string(names::map) + " was given no controller");
    return *controller_;
}

void map_object::ch_move() {
    int index = controller().num_scene();
    // With no spots or a negative scene number the marker stays as it is; otherwise the scene
    // number is the index into c_pos, so the two must be kept in step.
    if (c_pos.empty() || index < 0) return;
    auto spot = c_pos[static_cast<std::size_t>(index)];
    auto& marker = scene_part_of(get_world(), names::map_marker);
    if (marker.moving()) {
        // A move command is dropped while one runs; rather than leave the marker at an earlier
        // room, it glides on to the latest scene's spot once the running glide ends.
        bool follower_running = pending_spot_.has_value();
        // A filled pending_spot_ means that the follower runs, so the test above must come before
        // this line fills it.
        pending_spot_ = spot;
        if (!follower_running) owner().start_routine(follow_latest_co());
    } else {
        marker.move(marker_command(spot));
    }
    // The z of a spot is a picture number, not a depth, which is why marker_command leaves it out.
    marker.chpic(static_cast<int>(spot.z));
}

engine::routine map_object::follow_latest_co() {
    // Empties pending_spot_ however the routine ends, even if it is destroyed while waiting; left
    // filled, it would keep ch_move from starting another follower.
    struct clear_on_exit {
        std::optional<engine::vec3>& spot;
        ~clear_on_exit() { spot.reset(); }
    } done{pending_spot_};
    for (;;) {
        co_await engine::next_frame();
        auto& marker = scene_part_of(get_world(), names::map_marker);
        if (!marker.moving()) {
            // The spot is read only now: if rooms 3 and 4 are entered during the glide to room 2,
            // the marker goes on to 4 directly.
            marker.move(marker_command(*pending_spot_));
            co_return;
        }
    }
}

}  // namespace game
