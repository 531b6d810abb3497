// The message window: a three-language text, one part per language separated by commas,
// shown after a delay in the chosen language and closed by a tap; and the one message after
// which closing the window begins a new game, for a save that cannot be continued.
#include "blocker_guard.hpp"
#include "comma_fields.hpp"
#include "engine/log.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace game {

engine::routine main_object::wait_mess_co(float t, std::string tex) {
    return delayed_co(t, [this, tex] {
        auto parts = comma_fields(tex);
        vis1(names::mess);
        if (lang < 1 || lang > static_cast<int>(parts.size())) {
            engine::log_line("no text for language " + std::to_string(lang) + " in: " + tex);
            return;
        }
        set_mess_text(parts[static_cast<std::size_t>(lang - 1)]);
    });
}

void main_object::wait_mess(float t, const std::string& tex) { start_routine(wait_mess_co(t, tex)); }

void main_object::mess_touch() {
    unvis1(names::mess);
    if (new_game_after_mess) {
        new_game_after_mess = false;
        change_stage("01");
    }
}

void main_object::tell_save_refused(float t) {
    new_game_after_mess = true;
    wait_mess(t,
              " 保存されたゲームは\n 続きから遊べません。\n 新しいゲームを始めます。, The saved game cannot\n"
              " be continued.\n A new game begins., 儲存的遊戲無法繼續，\n 將開始新的遊戲。");
}

}  // namespace game
