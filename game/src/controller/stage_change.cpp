// Moving between the title and the six stages; only the kept fields cross over.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game/stages.hpp"

namespace game {

void main_object::change_stage(const std::string& sc) {
    const auto stage = stage_from_digits(sc);
    if (!stage) {
        // A stage the game does not have would load nothing.
        engine::log_line("no stage " + sc);
        return;
    }
    // The blocker stays up until this stage is gone, without counting as a wait.
    vis1(names::no_operate);
    vis1(names::mess);
    set_mess_text(names::loading_text);
    if (sc != "00" && sc != "01") play("g0000so_hasi");
    sc_f = *stage;
    pr_fs = pr_f;
    engine::log_line("pr_fフラグ " + std::to_string(pr_fs) + " " + std::to_string(pr_f) + " " + sc);
    get_world().request_stage(stage_file_name(*stage));
}

void main_object::change_s_stage(int f) {
    pr_f = f;
    change_stage("01");
}

}  // namespace game
