// The input blocker: one full-screen object that swallows taps while anything timed waits.
#include "blocker_guard.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace game {

void main_object::no_operate_vis() {
    ++wait_f;
    vis1(names::no_operate);
    engine::log_line("一定時間待機フラグA " + std::to_string(wait_f));
}

void main_object::no_operate_unvis() {
    --wait_f;
    if (wait_f == 0) {
        unvis1(names::no_operate);
        engine::log_line("一定時間待機フラグB " + std::to_string(wait_f));
    }
}

void main_object::test() { engine::log_line("一定時間待機フラグC " + std::to_string(wait_f)); }

blocker_guard::blocker_guard(main_object& controller) : controller_(&controller) {}

blocker_guard::~blocker_guard() {
    // A routine cut short still lowers what it raised, unless its whole stage is going away.
    if (controller_ && !controller_->get_world().tearing_down()) {
        try {
            lower();
        } catch (const std::exception& e) {
            engine::log_line(e.what());
        }
    }
}

void blocker_guard::lower() {
    auto* c = controller_;
    controller_ = nullptr;
    if (c) c->no_operate_unvis();
}

}  // namespace game
