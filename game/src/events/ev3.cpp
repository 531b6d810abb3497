// Stage 3's taps: each rule tests the event name, the selection and the flags, then acts.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

void main_object::ev3(const std::string& en) {
    engine::log_line("イベント3呼ばれた " + en);
    get_world().res().release_unused();
}

void main_object::wait_oven(float t) { (void)t; }

}  // namespace game
