// Stage 6's taps, and the two that belong to its story elsewhere: the final bottle in stage 1
// and the review prompt on the title.
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/flags/stage6.hpp"
#include "game/main_object.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

namespace game {

namespace {

using namespace stage6;

const std::string even_smaller_message =
    " もっと小さくなってしまった！, My body becomes even smaller!, 身體又變得更小了！";
const std::string hole_too_small_message =
    " 穴が小さすぎて中には入れない。, The hole is too small to get into., 這個洞太小了進不去。";
const std::string far_sound_message =
    " 遠くで何か音が聞こえた, I hear a sound from distance., 好像遠遠的聽到了什麼聲音。";

// The rules of stage 6, acting through the controller's operations.
class bottles : public stage_rules {
public:
    using stage_rules::stage_rules;

    int& kept(int slot) { return m_.s6_c.at(static_cast<std::size_t>(slot)); }

    // The final bottle stands in the hope box room; drinking it ends the game, whatever stage 6
    // left behind.
    void final_bottle() {
        m_.play("g0000so_item_use2");
        m_.stop("g0000so_BGM");
        m_.wait_play("g0601so_ending", 0.5f);
        m_.ending();
        engine::log_line("エンディング！ ");
    }

    // The review prompt on the title opens the store page of the platform.
    void review() {
        auto& dev = m_.get_world().dev();
        switch (dev.platform()) {
            case engine::platform_kind::android:
                engine::log_line("Android ストアページ");
                dev.open_url(m_.store_url_android);
                break;
            case engine::platform_kind::ios:
                engine::log_line("iOS ストアページ");
                dev.open_url(m_.store_url_ios);
                break;
            case engine::platform_kind::other: engine::log_line("プラットフォーム不明 "); break;
        }
    }

    // Bottle 1 takes the bridges away: two glimpses, first of the hope box room's bridge and
    // then of the start's, each vanishing with a whoosh.
    void bottle1() {
        kept(phase) = bridges_gone;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0602it_bridge");
        m_.unvis1("g0604it_bin1");
        m_.unvis1("g0605it_bridge");
        m_.fadei(0.5f, 0.2f);
        m_.wait_vis("g0603sc_hopebox", 0.8f);
        m_.fadeo(0.9f, 0.2f);
        m_.wait_play("g0000so_highspeed-movement1", 1.6f);
        m_.wait_unvis("g0104it_bridge", 1.6f);
        m_.wait_unvis("g0603sc_hopebox", 2.6f);
        m_.wait_vis("g0603sc_start", 2.5f);
        m_.wait_play("g0000so_highspeed-movement1", 3);
        m_.wait_unvis("g0603it_bridge", 3);
        m_.wait_unvis("g0603sc_start", 3.8f);
    }

    // Bottle 2 makes the player even smaller: every "_s" view takes the place of its normal one.
    void bottle2() {
        m_.wait_mess(0.3f, even_smaller_message);
        kept(phase) = smaller;
        m_.play("g0000so_powan");
        m_.unvis1("g0604it_bin2");
        m_.vis1("g0603ch_chara_s");
        m_.chpic("g0603ch_chara_s", 2);
        m_.unvis1("g0603ch_chara");
        m_.vis1("g0604ch_obje_s");
        m_.unvis1("g0604ch_obje");
        m_.vis1("g0602ch_start_s");
        m_.unvis1("g0602ch_start");
    }

    // Bottle 4 gives the normal size back, and with it the bridges.
    void bottle4() {
        kept(phase) = normal_size;
        m_.play("g0000so_powan");
        m_.play("g0000so_item_use1");
        m_.unvis1("g0604it_bin4");
        m_.vis1("g0602it_bridge");
        m_.vis1("g0605it_bridge");
        m_.unvis1("g0603ch_chara_s");
        m_.vis1("g0603ch_chara");
        m_.chpic("g0603ch_chara", 2);
        m_.unvis1("g0604ch_obje_s");
        m_.vis1("g0604ch_obje");
        m_.unvis1("g0602ch_start_s");
        m_.vis1("g0602ch_start");
    }

    // Only a player made small fits through the hole to the return switch.
    void hole() {
        if (kept(phase) == smaller || kept(phase) == switch_pressed) m_.disp_scene("g0606sc_switch");
        else m_.wait_mess(0, hole_too_small_message);
    }

    // A card only marks itself taken: the stage data hides it and the item box counts it.
    void card(int n) { kept(n) = 1; }

    // The return switch frees the last bottle, once, for a small player holding cards 1 to 4.
    void return_switch() {
        bool all_four = true;
        for (int n = 1; n <= 4; ++n) {
            engine::log_line("最終カード " + std::to_string(kept(n)));
            if (kept(n) == 0) all_four = false;
        }
        if (!all_four || kept(phase) != smaller) return;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0603it_bin3");
        m_.unvis1("g0604it_bin3");
        m_.wait_mess(0.3f, far_sound_message);
        kept(phase) = switch_pressed;
    }
};

const auto bottles_taps = tap_table<bottles>{}
                              .on("g0110it_bin", &bottles::final_bottle)
                              .on("g0604it_review_yes", &bottles::review)
                              .on("g0603it_bin1", &bottles::bottle1)
                              .on("g0603it_bin2", &bottles::bottle2)
                              .on("g0603it_bin4", &bottles::bottle4)
                              .on("g0605sc_naibu", &bottles::hole)
                              .on_numbered("g0600it_card_", 0, 5, &bottles::card)
                              .on("g0606it_return", &bottles::return_switch);

}  // namespace

std::vector<std::string> stage6_event_names() { return bottles_taps.names(); }

void main_object::ev6(const std::string& en) {
    engine::log_line("イベント呼ばれた6 " + en);
    get_world().res().release_unused();
    bottles b{*this};
    bottles_taps.route(b, en);
}

}  // namespace game
