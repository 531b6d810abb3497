// Stage 5's taps: each rule tests the event name, the selection and the flags, then acts.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

void main_object::ev5(const std::string& en) {
    engine::log_line("イベント5呼ばれた " + en);
    get_world().res().release_unused();
}

}  // namespace game
