// Stage 1's taps: each rule tests the event name, the selection and the flags, then acts.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

void main_object::ev1(const std::string& en) {
    engine::log_line("イベント1呼ばれた1 " + en);
    get_world().res().release_unused();
}

}  // namespace game
