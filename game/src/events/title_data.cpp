// The title's stored data as the player sees it: deleting it takes a Yes in the confirmation
// window and says that it is done, and a mark under START tells whether a save waits.
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game/save_text.hpp"

namespace game {

namespace {

constexpr const char* delete_questions[] = {
    "　　　データを削除しますか？\n　保存したゲームと設定が消えます",
    "                 Delete the data?\n          The saved game and the\n          settings will be gone.",
    "                  要刪除資料嗎?\n     儲存的遊戲和設定都會消失。",
};
constexpr const char* deleted_message = " データを削除しました。, The data has been deleted., 資料已刪除。";

// Under START: what a tap on it does now.
constexpr const char* continue_marks[] = {"つづきから", "Continue", "繼續遊戲"};
constexpr const char* new_game_marks[] = {"はじめから", "New game", "新遊戲"};
constexpr const char* start_mode = "g0000it_start_mode";

}  // namespace

void main_object::ask_delete() { ask(names::yes_delete, lang >= 1 && lang <= 3 ? delete_questions[lang - 1] : ""); }

void main_object::delete_confirmed() {
    play("g0000so_get2");
    close_confirmation();
    data_del();
    // The player was told the data is gone: it must be gone from the disk too, not only once
    // the window closes.
    get_world().kv().flush();
    show_start_mode();
    wait_mess(0, deleted_message);
}

void main_object::show_start_mode() {
    if (lang < 1 || lang > 3) return;
    auto* mark = go(start_mode);
    auto* holder = mark ? mark->first_text_object() : nullptr;
    if (!holder) throw engine::missing_object(std::string(start_mode) + " has no text");
    // A save that cannot be continued begins a new game (data_load), so it shows as none.
    std::string why;
    auto stored = get_world().kv().get("save_data");
    const bool saved = stored && read_save_text(*stored, why);
    holder->set_text((saved ? continue_marks : new_game_marks)[lang - 1]);
    engine::log_line(std::string("START ") + (saved ? "continues the save" : "begins a new game"));
}

}  // namespace game
