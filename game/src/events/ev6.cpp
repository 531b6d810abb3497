// Stage 6's taps, and the two that belong to its story elsewhere: the final bottle in stage 1
// and the review prompt on the title.
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

namespace {

// The slot of s6_c that holds the player's size and the bottles drunk (the others are the cards).
constexpr std::size_t phase = 6;
constexpr int bridges_gone = 1;
constexpr int smaller = 2;
constexpr int switch_pressed = 3;
constexpr int normal_size = 4;

const std::string even_smaller_message =
    " もっと小さくなってしまった！, My body becomes even smaller!, 身體又變得更小了！";
const std::string hole_too_small_message =
    " 穴が小さすぎて中には入れない。, The hole is too small to get into., 這個洞太小了進不去。";
const std::string far_sound_message =
    " 遠くで何か音が聞こえた, I hear a sound from distance., 好像遠遠的聽到了什麼聲音。";

}  // namespace

void main_object::ev6(const std::string& en) {
    engine::log_line("イベント呼ばれた6 " + en);
    get_world().res().release_unused();

    // The final bottle stands in the hope box room; drinking it ends the game, whatever stage 6
    // left behind.
    if (en == "g0110it_bin") {
        play("g0000so_item_use2");
        stop("g0000so_BGM");
        wait_play("g0601so_ending", 0.5f);
        ending();
        engine::log_line("エンディング！ ");
    }

    if (en == "g0604it_review_yes") {
        auto& dev = get_world().dev();
        switch (dev.platform()) {
            case engine::platform_kind::android:
                engine::log_line("Android ストアページ");
                dev.open_url(store_url_android);
                break;
            case engine::platform_kind::ios:
                engine::log_line("iOS ストアページ");
                dev.open_url(store_url_ios);
                break;
            case engine::platform_kind::other: engine::log_line("プラットフォーム不明 "); break;
        }
    }

    // Bottle 1 takes the bridges away: two glimpses, first of the hope box room's bridge and
    // then of the start's, each vanishing with a whoosh.
    if (en == "g0603it_bin1") {
        s6_c[phase] = bridges_gone;
        play("g0000so_item_use1");
        unvis1("g0602it_bridge");
        unvis1("g0604it_bin1");
        unvis1("g0605it_bridge");
        fadei(0.5f, 0.2f);
        wait_vis("g0603sc_hopebox", 0.8f);
        fadeo(0.9f, 0.2f);
        wait_play("g0000so_highspeed-movement1", 1.6f);
        wait_unvis("g0104it_bridge", 1.6f);
        wait_unvis("g0603sc_hopebox", 2.6f);
        wait_vis("g0603sc_start", 2.5f);
        wait_play("g0000so_highspeed-movement1", 3);
        wait_unvis("g0603it_bridge", 3);
        wait_unvis("g0603sc_start", 3.8f);
    }

    // Bottle 2 makes the player even smaller: every "_s" view takes the place of its normal one.
    if (en == "g0603it_bin2") {
        wait_mess(0.3f, even_smaller_message);
        s6_c[phase] = smaller;
        play("g0000so_powan");
        unvis1("g0604it_bin2");
        vis1("g0603ch_chara_s");
        chpic("g0603ch_chara_s", 2);
        unvis1("g0603ch_chara");
        vis1("g0604ch_obje_s");
        unvis1("g0604ch_obje");
        vis1("g0602ch_start_s");
        unvis1("g0602ch_start");
    }

    // Bottle 4 gives the normal size back, and with it the bridges.
    if (en == "g0603it_bin4") {
        s6_c[phase] = normal_size;
        play("g0000so_powan");
        play("g0000so_item_use1");
        unvis1("g0604it_bin4");
        vis1("g0602it_bridge");
        vis1("g0605it_bridge");
        unvis1("g0603ch_chara_s");
        vis1("g0603ch_chara");
        chpic("g0603ch_chara", 2);
        unvis1("g0604ch_obje_s");
        vis1("g0604ch_obje");
        unvis1("g0602ch_start_s");
        vis1("g0602ch_start");
    }

    // Only a player made small fits through the hole to the return switch.
    if (en == "g0605sc_naibu") {
        if (s6_c[phase] == smaller || s6_c[phase] == switch_pressed) disp_scene("g0606sc_switch");
        else wait_mess(0, hole_too_small_message);
    }

    // A card only marks itself taken: the stage data hides it and the item box counts it.
    for (std::size_t n = 0; n <= 5; ++n)
        if (en == "g0600it_card_" + std::to_string(n)) s6_c[n] = 1;

    // The return switch frees the last bottle, once, for a small player holding cards 1 to 4.
    if (en == "g0606it_return") {
        bool all_four = true;
        for (std::size_t n = 1; n <= 4; ++n) {
            engine::log_line("最終カード " + std::to_string(s6_c[n]));
            if (s6_c[n] == 0) all_four = false;
        }
        if (all_four && s6_c[phase] == smaller) {
            play("g0000so_item_use1");
            unvis1("g0603it_bin3");
            unvis1("g0604it_bin3");
            wait_mess(0.3f, far_sound_message);
            s6_c[phase] = switch_pressed;
        }
    }
}

}  // namespace game
