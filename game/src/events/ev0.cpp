// The title's taps and the buttons every stage shares: the language arrows, the studio link,
// the save, home and back-to-bed questions and the answers of the confirmation window.
#include <limits>
#include <vector>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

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
    vis1(names::mess_but);
    vis1("g0000et_yajirusi_no");
    vis1(yes_button);
    // The buttons along the top still take taps while a question is open, and every Yes lies
    // in the same place: the Yes of the question now shown goes above any earlier one, so
    // that it is the one seen and the one that answers.
    auto& yes = require(yes_button);
    yes.set_sibling_index(std::numeric_limits<int>::max());
    if (lang < 1 || lang > 3) return;  // no question text for an unknown language
    auto* holder = require(names::mess_but).first_text_object();
    if (holder) holder->set_text(question);
}

// The rules of the title and of the buttons every stage shares. Most of what they do is the
// controller's own (the confirmation window, the save, the language), so they may call its
// private operations.
class common_buttons : public stage_rules {
public:
    common_buttons(main_object& m, const std::string& en) : stage_rules(m), en_(en) {}

    void language_arrow() {
        for (auto& arrow : language_arrows()) {
            if (en_ != arrow.name) continue;
            m_.play("g0000so_item_use2");
            m_.lang = arrow.lang;
            m_.lang_save();
            auto apply = [this](const std::vector<shown>& changes) {
                for (auto& c : changes) c.on ? m_.vis1(c.name) : m_.unvis1(c.name);
            };
            apply(arrow.arrows);
            apply(arrow.banners);
            // Android shows no second banners at all; elsewhere they follow the language.
            if (m_.get_world().dev().platform() != engine::platform_kind::android) apply(arrow.second_banners);
            m_.show_start_mode();
            break;
        }
    }

    void studio_link() {
        m_.play("g0000so_get2");
        m_.get_world().dev().open_url(m_.studio_url);
    }

    void answer_no() {
        m_.play("g0000so_robo_dance");
        m_.close_confirmation();
    }

    void answer_yes_home() {
        m_.play("g0000so_get2");
        m_.close_confirmation();
        m_.change_stage("00");
    }

    void answer_yes_bed() {
        m_.close_confirmation();
        m_.change_stage("01");
    }

    void answer_yes_save() {
        m_.play("g0000so_get2");
        m_.close_confirmation();
        m_.data_save();
    }

    void delete_button() { m_.ask_delete(); }

    // Saves made before this button existed leave it active beneath the other Yes buttons, so
    // it acts only where it is asked for: on the title.
    void answer_yes_delete() {
        if (m_.sc_f == 0) m_.delete_confirmed();
    }

    void save_button() {
        m_.ask(names::yes_save, m_.lang == 1 ? "　　　データを保存しますか？" : "                     Data save?");
    }

    void home_button() {
        m_.ask(names::yes_home, m_.lang == 1 ? "　  タイトル画面に戻りますか？" : "                 Go back to title?");
    }

    void bed_button() {
        static constexpr const char* questions[] = {
            "　　　ベッド上へ戻りますか？\n　鍵以外の所持品は無くなります\n",
            "                 Go back to bed?\n            Besides key all items\n            are disappeared.\n\n",
            "                  要回到床上嗎?\n         鑰匙以外的道具全部消失。\n",
        };
        const int lang = m_.lang;
        m_.ask(names::yes_bed, lang >= 1 && lang <= 3 ? questions[lang - 1] : "");
    }

private:
    const std::string& en_;  // the tapped name: the language arrows share one rule
};

namespace {

tap_table<common_buttons> common_taps() {
    tap_table<common_buttons> t;
    for (auto& arrow : language_arrows()) t.on(arrow.name, &common_buttons::language_arrow);
    t.on("g0000it_kelvaro", &common_buttons::studio_link)
        .on("g0000et_yajirusi_no", &common_buttons::answer_no)
        .on(names::yes_home, &common_buttons::answer_yes_home)
        .on(names::yes_bed, &common_buttons::answer_yes_bed)
        .on(names::yes_save, &common_buttons::answer_yes_save)
        .on("g0000it_delete", &common_buttons::delete_button)
        .on(names::yes_delete, &common_buttons::answer_yes_delete)
        .on("g0000et_saveicon", &common_buttons::save_button)
        .on("g0000et_homeicon", &common_buttons::home_button)
        .on("g0000et_bridge", &common_buttons::bed_button);
    return t;
}

const auto title_taps = common_taps();

}  // namespace

std::vector<std::string> title_event_names() { return title_taps.names(); }

void main_object::ev0(const std::string& en) {
    engine::log_line("イベント0呼ばれた1 " + en);
    get_world().res().release_unused();
    common_buttons b{*this, en};
    title_taps.route(b, en);
}

void main_object::Privacy_Policy() { get_world().dev().open_url(privacy_url); }

}  // namespace game
