// The title's taps and the buttons every stage shares: the language arrows, the studio link,
// the save, home and back-to-bed questions and the answers of the confirmation window.
#include <vector>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace game {

namespace {

// One change of visibility: the object and whether it is shown.
struct shown {
    const char* name;
    bool on;
};

// A language arrow's effects, in the order they apply: arrows, title banners, second banners.
struct language_arrow {
    const char* name;
    int lang;
    std::vector<shown> arrows, banners, second_banners;
};

const std::vector<language_arrow>& language_arrows() {
    static const std::vector<language_arrow> table = {
        {"g0000it_yajirusi_japanese",
         1,
         {{"g0000it_yajirusi_japanese", false}, {"g0000it_yajirusi_english", true}, {"g0000it_yajirusi_chinese", true}},
         {{"g0000it_title_english", false}, {"g0000it_title_chinese", false}},
         {{"g0000it_title2_english", false}, {"g0000it_title2_japanese", true}, {"g0000it_title2_chinese", false}}},
        {"g0000it_yajirusi_english",
         2,
         {{"g0000it_yajirusi_english", false}, {"g0000it_yajirusi_japanese", true}, {"g0000it_yajirusi_chinese", true}},
         {{"g0000it_title_english", true}, {"g0000it_title_chinese", false}},
         {{"g0000it_title2_english", true}, {"g0000it_title2_japanese", false}, {"g0000it_title2_chinese", false}}},
        {"g0000it_yajirusi_chinese",
         3,
         {{"g0000it_yajirusi_chinese", false}, {"g0000it_yajirusi_english", true}, {"g0000it_yajirusi_japanese", true}},
         {{"g0000it_title_chinese", true}, {"g0000it_title_english", false}},
         {{"g0000it_title2_english", false}, {"g0000it_title2_japanese", false}, {"g0000it_title2_chinese", true}}},
    };
    return table;
}

}  // namespace

void main_object::close_confirmation() {
    for (auto* n :
         {names::mess_but, "g0000et_yajirusi_no", names::yes_home, names::yes_bed, names::yes_save, names::yes_delete})
        unvis1(n);
}

void main_object::ask(const char* yes_button, const std::string& question) {
    // The buttons along the top still take taps while a question is open; a second question
    // must not leave the first one's Yes lying above its own.
    close_confirmation();
    vis1(names::mess_but);
    vis1("g0000et_yajirusi_no");
    vis1(yes_button);
    if (lang < 1 || lang > 3) return;  // no question text for an unknown language
    auto* holder = require(names::mess_but).first_text_object();
    if (holder) holder->set_text(question);
}

void main_object::ev0(const std::string& en) {
    engine::log_line("イベント0呼ばれた1 " + en);
    get_world().res().release_unused();

    for (auto& arrow : language_arrows()) {
        if (en != arrow.name) continue;
        play("g0000so_item_use2");
        lang = arrow.lang;
        lang_save();
        auto apply = [this](const std::vector<shown>& changes) {
            for (auto& c : changes) c.on ? vis1(c.name) : unvis1(c.name);
        };
        apply(arrow.arrows);
        apply(arrow.banners);
        // Android shows no second banners at all; elsewhere they follow the language.
        if (get_world().dev().platform() != engine::platform_kind::android) apply(arrow.second_banners);
        show_start_mode();
        break;
    }
    if (en == "g0000it_kelvaro") {
        play("g0000so_get2");
        get_world().dev().open_url(studio_url);
    }
    if (en == "g0000et_yajirusi_no") {
        play("g0000so_robo_dance");
        close_confirmation();
    }
    if (en == names::yes_home) {
        play("g0000so_get2");
        close_confirmation();
        change_stage("00");
    }
    if (en == names::yes_bed) {
        close_confirmation();
        change_stage("01");
    }
    if (en == names::yes_save) {
        play("g0000so_get2");
        close_confirmation();
        data_save();
    }
    if (en == "g0000it_delete") ask_delete();
    // Saves made before this button existed leave it active beneath the other Yes buttons, so
    // it acts only where it is asked for: on the title.
    if (en == names::yes_delete && sc_f == 0) delete_confirmed();
    if (en == "g0000et_saveicon")
        ask(names::yes_save, lang == 1 ? "　　　データを保存しますか？" : "                     Data save?");
    if (en == "g0000et_homeicon")
        ask(names::yes_home, lang == 1 ? "　  タイトル画面に戻りますか？" : "                 Go back to title?");
    if (en == "g0000et_bridge") {
        static const char* const questions[] = {
            "　　　ベッド上へ戻りますか？\n　鍵以外の所持品は無くなります\n",
            "                 Go back to bed?\n            Besides key all items\n            are disappeared.\n\n",
            "                  要回到床上嗎?\n         鑰匙以外的道具全部消失。\n",
        };
        ask(names::yes_bed, lang >= 1 && lang <= 3 ? questions[lang - 1] : "");
    }
}

void main_object::Privacy_Policy() { get_world().dev().open_url(privacy_url); }

}  // namespace game
