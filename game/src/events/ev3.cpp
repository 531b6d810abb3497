// Stage 3's taps, the kitchen: the colour box, the bottle, the sink and its crossing, the scale,
// the objet, the oven and the cheese box. Each rule tests the event name, the selection and the
// flags, then acts; the oven timer at the end sends the run's end back in as "oven_stop".
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/main_object.hpp"

namespace game {

namespace {

// The event flags of this stage, by what they hold.
constexpr std::size_t sink_message_shown = 1;    // 1 once the sink's question was shown
constexpr std::size_t bottle = 30;               // 0 start, 1 cork in, 2 spoon on
constexpr std::size_t colour_button = 60;        // + k: the picture button k shows, 0 untouched
constexpr std::size_t scale_step = 140;          // last reading reached: 0, 20, 10, 5; -1 open
constexpr std::size_t weights_hint_shown = 141;  // 1 once the weights hint was shown
constexpr std::size_t objet_place = 150;         // + i: the panel in place i, 0 empty
constexpr std::size_t oven = 160;                // 0 no dial, 1 idle, 2 running
constexpr std::size_t oven_door = 161;           // 0 shut, 1 open
constexpr std::size_t oven_plate = 162;          // see plate_* below

// What lies on the oven's plate.
constexpr int plate_empty = 0, plate_mould = 1, plate_mould_cheese = 2, plate_cheese = 3, plate_mouse_cheese = 4,
              plate_melted = 5;

// The weights count 10, 10 and 15; the scale reads -5 with the player alone on it.
constexpr int weight_value[4] = {0, 10, 10, 15};
constexpr int empty_scale = -5;
// What the display shows once the player has stepped off the scale.
constexpr const char* scale_idle = "-205";

constexpr const char* sink_question =
    " どうやって向こうへ渡ろうか。\n 何か蛇口まで届く物がないか。, How to go across?\n Are there anything to reach\n"
    " out that tap over there?, 要到對面去該怎麼做才好呢，\n 有沒有東西可以伸到那個水\n 龍頭那邊呢？";
constexpr const char* weights_hint =
    " おもりはお皿に戻す事も出来る。測りの重さを調整しよう。, You can remove the weight\n carried with you and return "
    "to\n"
    " the plate. Let's adjust the weight!, 已經帶在身上的法碼可以放\n 回盤子上，調整一下重量吧！";

std::string numbered(const std::string& prefix, int n) { return prefix + std::to_string(n); }
std::string weight(int k) { return numbered("g0314it_omori_", k); }
std::string carried_weight(int k) { return numbered("g0314ch_omori_", k); }

// The scale's display is the text on its lid.
void show_reading(main_object& m, const std::string& text) {
    auto* lid = m.go("g0314it_futa");
    auto* display = lid ? lid->first_text_object() : nullptr;
    if (!display) throw engine::missing_object("g0314it_futa has no display text");
    display->set_text(text);
}

// What the scale reads with the player and the weights carried on it.
int scale_reading(const main_object& m) {
    int reading = empty_scale;
    for (int k = 1; k <= 3; ++k)
        if (m.item_exit(weight(k) + "b") != -1) reading += weight_value[k];
    return reading;
}

}  // namespace

void main_object::resume_stage3() {
    // Standing on the scale (picture 1 of the player), the display reads what is carried; the
    // weights cannot change while the player stands there.
    if (part("g0314ch_chara").g_num == 1) show_reading(*this, std::to_string(scale_reading(*this)));
}

void main_object::ev3(const std::string& en) {
    engine::log_line("イベント3呼ばれた " + en);
    get_world().res().release_unused();

    // Colour box: each button cycles its four pictures; three buttons right and the second
    // right or never tapped open the lid.
    for (int k = 1; k <= 4; ++k) {
        if (en != "g0306it_button" + std::to_string(k) + "1") continue;
        int& shown = ev_f[colour_button + static_cast<std::size_t>(k)];
        shown += 1;
        if (shown >= 5) shown = 1;
        play("g0000so_item_use2");
        chpic(en, shown);
        const int second = ev_f[colour_button + 2];
        if (ev_f[colour_button + 1] == 3 && ev_f[colour_button + 3] == 2 && ev_f[colour_button + 4] == 1 &&
            (second == 4 || second == 0))
            unvis1("g0306it_push");
    }

    // The bottle: the cork, then the spoon, then the swing.
    if (en == "g0303it_koruku_but" && select_i() == "g0306it_korukub") {
        play("g0000so_item_use2");
        unvis1("g0303it_koruku_but");
        unvis1("g0303it_koruku");
        del_i("g0306it_korukub");
        ev_f[bottle] = 1;
    }
    if (en == "g0303it_spoon" && select_i() == "g0304it_spoonb") {
        if (ev_f[bottle] == 1) {
            unvis1("g0303it_spoon");
            del_i("g0304it_spoonb");
            ev_f[bottle] = 2;
        }
        play("g0000so_item_use2");
    }
    if (en == "g0303it_branko" && select_i() == "g0303it_blunkob") {
        if (ev_f[bottle] == 2) {
            unvis1("g0303it_branko");
            del_i("g0303it_blunkob");
        }
        play("g0000so_item_use2");
    }

    // The sink: the tape measure with its hook reaches the tap and becomes a bridge.
    if (en == "g0310it_jyaguti_but" && select_i() == "g0310it_mejya2b") {
        play("g0000so_item_use1");
        unvis1("g0310it_jyaguti_but");
        unvis1("g0310it_hasi");
        unvis1("g0302it_hasi");
        del_i("g0310it_mejya2b");
    }
    if (en == "g0310sc_nagasi" && ev_f[sink_message_shown] == 0) {
        ev_f[sink_message_shown] = 1;
        wait_mess(0.3f, sink_question);
    }
    // The crossing: shown at once, the cover fades in at 1.3 s, the far side replaces the
    // crossing at 2 s and the cover fades out from 2.2 s.
    if (en == "g0310it_hasi_but") {
        unvis1("g0310it_hasi2");
        disp_scene("g0311sc_watari");
        play("g0000so_ochiru");
        get_world().play_animation(require("g0311it_mejya_piv"), "g0311an_mejya_01");
        fadei(1.3f, 0.3f);
        wait_disp_scene("g0313sc_taimen2", 2);
        fadeo(2.2f, 0.5f);
    }

    // The scale: a weight taken from the plate, a weight put back, a step on the scale.
    if (en == "g0314it_omori_get") {
        chpic("g0314ch_chara", 2);
        if (ev_f[scale_step] != -1) vis1("g0314ch_hakari_mae");
        for (int m = 1; m <= 3; ++m) chpic(carried_weight(m), 2);
        show_reading(*this, scale_idle);
    }
    if (en == "g0314it_omorisara_but") {
        // Putting a weight back clears the selection, so one weight goes back per tap.
        for (int k = 1; k <= 3; ++k) {
            if (select_i() != weight(k) + "b") continue;
            chpic("g0314ch_chara", 2);
            vis1("g0314ch_hakari_mae");
            for (int m = 1; m <= 3; ++m) chpic(carried_weight(m), 2);
            play("g0000so_item_use2");
            vis1(weight(k));
            del_i(weight(k) + "b");
            show_reading(*this, scale_idle);
        }
    }
    if (en == "g0314it_hakari_but") {
        const int reading = scale_reading(*this);
        play("g0000so_item_use2");
        chpic("g0314ch_chara", 1);
        unvis1("g0314ch_hakari_mae");
        for (int k = 1; k <= 3; ++k) {
            if (item_exit(weight(k) + "b") == -1) continue;
            if (ev_f[weights_hint_shown] == 0) {
                ev_f[weights_hint_shown] = 1;
                wait_mess(0.3f, weights_hint);
            }
            chpic(carried_weight(k), 1);
        }
        show_reading(*this, std::to_string(reading));
        // The four readings in their order, each taking away one strip; out of turn, nothing.
        int& step = ev_f[scale_step];
        if (reading == 20 && step == 0) {
            play("g0000so_get2");
            step = 20;
            unvis1("g0314it_suji1");
        } else if (reading == 10 && step == 20) {
            play("g0000so_get2");
            step = 10;
            unvis1("g0314it_suji2");
        } else if (reading == 5 && step == 10) {
            play("g0000so_get2");
            step = 5;
            unvis1("g0314it_suji3");
        } else if (reading == 30 && step == 5) {
            play("g0000so_item_use1");
            step = -1;
            unvis1("g0314it_suji4");
            unvis1("g0314it_futa");
            for (int m = 1; m <= 3; ++m) del_i(weight(m) + "b");
        }
    }

    // The objet: a place holding a panel gives it back; an empty place takes the selected one.
    for (int i = 0; i <= 3; ++i) {
        const std::string place = numbered("g0315it_panels", i);
        if (en != place) continue;
        int& panel = ev_f[objet_place + static_cast<std::size_t>(i)];
        if (panel != 0) {
            item_get(numbered("g0315it_panel", panel));
            chpic(place, 1);
            panel = 0;
        } else {
            for (int b = 0; b <= 3; ++b) {
                const std::string icon = numbered("g0315it_panel", b) + "b";
                if (select_i() != icon) continue;
                del_i(icon);
                chpic(place, b + 2);
                panel = b;
            }
        }
    }

    // The oven's dial: start a run with the door shut, or fit the dial.
    if (en == "g0316it_dial1") {
        if (ev_f[oven] == 1 && ev_f[oven_door] == 0) {
            ev_f[oven] = 2;
            play("g0000so_item_use2");
            chpic("g0316it_dial1", 2);
            chpic("g0316it_futa", 2);
            wait_oven(3);
        } else if (ev_f[oven] == 0 && select_i() == "g0315it_dialb") {
            ev_f[oven] = 1;
            play("g0000so_item_use2");
            del_i("g0315it_dialb");
            chpic("g0316it_dial1", 1);
        }
        // A running oven, or an open door, ignores the dial.
    }
    // Opening the door stops a run before it has heated anything.
    if (en == "g0316it_futa") {
        play("g0000so_item_use1");
        if (ev_f[oven] == 2) {
            ev_f[oven] = 1;
            chpic("g0316it_dial1", 1);
            vis1("g0000et_yajirusi_d");
        }
        ev_f[oven_door] = 1;
        chpic("g0316it_futa", 1);
        unvis1("g0316it_futa");
    }
    if (en == "g0316it_futa_but") {
        ev_f[oven_door] = 0;
        play("g0000so_item_use2");
        vis1("g0316it_futa");
    }
    if (en == "g0316it_opl_cheese1") {
        switch (ev_f[oven_plate]) {
            case plate_empty:
                if (select_i() == "g0309it_nezu_katab") {
                    ev_f[oven_plate] = plate_mould;
                    play("g0000so_item_use2");
                    del_i("g0309it_nezu_katab");
                    chpic(en, 1);
                }
                if (select_i() == "g0312it_cheeseb") {
                    ev_f[oven_plate] = plate_cheese;
                    play("g0000so_item_use2");
                    del_i("g0312it_cheeseb");
                    chpic(en, 4);
                }
                break;
            case plate_mould:
                if (select_i() == "g0312it_cheeseb") {
                    ev_f[oven_plate] = plate_mould_cheese;
                    play("g0000so_item_use2");
                    del_i("g0312it_cheeseb");
                    chpic(en, 2);
                }
                break;
            case plate_mouse_cheese:
                ev_f[oven_plate] = plate_empty;
                chpic(en, 6);
                item_get("g0316it_nezu_cheese");
                break;
            case plate_melted:
                // The cheese goes back to its place across the sink, to be taken again.
                ev_f[oven_plate] = plate_empty;
                play("g0000so_item_use2");
                chpic(en, 6);
                vis1("g0312it_cheese");
                break;
            default:
                // Mould with cheese, or cheese alone: nothing comes off before heating.
                break;
        }
    }
    // The run's end, from the oven timer; a run the door stopped has nothing left to end.
    if (en == "oven_stop" && ev_f[oven] == 2) {
        ev_f[oven] = 1;
        chpic("g0316it_dial1", 1);
        chpic("g0316it_futa", 1);
        if (ev_f[oven_plate] == plate_cheese) {
            ev_f[oven_plate] = plate_melted;
            chpic("g0316it_opl_cheese1", 5);
        } else if (ev_f[oven_plate] == plate_mould_cheese) {
            ev_f[oven_plate] = plate_mouse_cheese;
            chpic("g0316it_opl_cheese1", 3);
        }
    }

    // The cheese box takes the mouse-shaped cheese and frees the card behind it.
    if (en == "g0304it_cheesebox" && select_i() == "g0316it_nezu_cheeseb") {
        play("g0000so_item_use2");
        unvis1("g0304it_cheesebox");
        unvis1("g0304it_card_but");
        del_i("g0316it_nezu_cheeseb");
    }
}

engine::routine main_object::wait_oven_co(float t) {
    // Like every delayed action it holds the blocker for the whole run, so no tap reaches the
    // oven meanwhile; the ring and the run's end come in the same frame.
    return delayed_co(t, [this] {
        play("g0000so_microwave-tin1");
        ev3("oven_stop");
    });
}

void main_object::wait_oven(float t) { start_routine(wait_oven_co(t)); }

}  // namespace game
