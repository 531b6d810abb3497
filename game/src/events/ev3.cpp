// Stage 3's taps, the kitchen: the colour box, the bottle, the sink and its crossing, the scale,
// the objet, the oven and the cheese box. The oven timer sends the run's end back in as
// "oven_stop".
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/flags/stage3.hpp"
#include "game/main_object.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

namespace game {

namespace {

using namespace stage3;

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

std::string weight(int k) { return numbered("g0314it_omori_", k); }
std::string carried_weight(int k) { return numbered("g0314ch_omori_", k); }

// The rules of the kitchen, acting through the controller's operations.
class kitchen : public stage_rules {
public:
    using stage_rules::stage_rules;

    // Each colour button cycles its four pictures; buttons 1, 3 and 4 right and button 2 right
    // or never tapped open the lid.
    void colour_box_button(int k) {
        int& shown = flag(colour_button + k);
        shown += 1;
        if (shown >= 5) shown = 1;
        m_.play("g0000so_item_use2");
        m_.chpic(numbered("g0306it_button", k) + "1", shown);
        const int second = flag(colour_button + 2);
        if (flag(colour_button + 1) == colour_code[0] && flag(colour_button + 3) == colour_code[2] &&
            flag(colour_button + 4) == colour_code[3] && (second == colour_code[1] || second == 0))
            m_.unvis1("g0306it_push");
    }

    // The bottle: the cork goes in first, then the spoon, then the swing.
    void bottle_cork() {
        if (!selected("g0306it_korukub")) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0303it_koruku_but");
        m_.unvis1("g0303it_koruku");
        m_.del_i("g0306it_korukub");
        flag(bottle) = 1;
    }

    void bottle_spoon() {
        if (!selected("g0304it_spoonb")) return;
        if (flag(bottle) == 1) {
            m_.unvis1("g0303it_spoon");
            m_.del_i("g0304it_spoonb");
            flag(bottle) = 2;
        }
        m_.play("g0000so_item_use2");
    }

    void bottle_swing() {
        if (!selected("g0303it_blunkob")) return;
        if (flag(bottle) == 2) {
            m_.unvis1("g0303it_branko");
            m_.del_i("g0303it_blunkob");
        }
        m_.play("g0000so_item_use2");
    }

    // The tape measure with its hook reaches the sink's tap and becomes a bridge.
    void sink_tap() {
        if (!selected("g0310it_mejya2b")) return;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0310it_jyaguti_but");
        m_.unvis1("g0310it_hasi");
        m_.unvis1("g0302it_hasi");
        m_.del_i("g0310it_mejya2b");
    }

    // The first look at the sink asks how to get across.
    void sink_first_look() {
        if (flag(sink_message_shown) != 0) return;
        flag(sink_message_shown) = 1;
        m_.wait_mess(0.3f, sink_question);
    }

    // The crossing: shown at once, the cover fades in at 1.3 s, the far side replaces the
    // crossing at 2 s and the cover fades out from 2.2 s.
    void cross_the_bridge() {
        m_.unvis1("g0310it_hasi2");
        m_.disp_scene("g0311sc_watari");
        m_.play("g0000so_ochiru");
        m_.get_world().play_animation(named("g0311it_mejya_piv"), "g0311an_mejya_01");
        m_.fadei(1.3f, 0.3f);
        m_.wait_disp_scene("g0313sc_taimen2", 2);
        m_.fadeo(2.2f, 0.5f);
    }

    // A weight taken from the plate: the player steps off the scale.
    void take_weight() {
        m_.chpic("g0314ch_chara", 2);
        if (flag(scale_step) != -1) m_.vis1("g0314ch_hakari_mae");
        for (int m = 1; m <= 3; ++m) m_.chpic(carried_weight(m), 2);
        show_reading(scale_idle);
    }

    // A weight put back on the plate. Putting one back clears the selection, so one weight goes
    // back per tap.
    void put_weight_back() {
        for (int k = 1; k <= 3; ++k) {
            if (!selected(weight(k) + "b")) continue;
            m_.chpic("g0314ch_chara", 2);
            m_.vis1("g0314ch_hakari_mae");
            for (int m = 1; m <= 3; ++m) m_.chpic(carried_weight(m), 2);
            m_.play("g0000so_item_use2");
            m_.vis1(weight(k));
            m_.del_i(weight(k) + "b");
            show_reading(scale_idle);
        }
    }

    // A step on the scale with the weights carried: the readings in their order each take away
    // one strip, the last opens the lid; out of turn, nothing.
    void step_on_scale() {
        const int reading = scale_reading();
        m_.play("g0000so_item_use2");
        m_.chpic("g0314ch_chara", 1);
        m_.unvis1("g0314ch_hakari_mae");
        for (int k = 1; k <= 3; ++k) {
            if (m_.item_exit(weight(k) + "b") == -1) continue;
            if (flag(weights_hint_shown) == 0) {
                flag(weights_hint_shown) = 1;
                m_.wait_mess(0.3f, weights_hint);
            }
            m_.chpic(carried_weight(k), 1);
        }
        show_reading(std::to_string(reading));
        int& step = flag(scale_step);
        for (int i = 0; i < 4; ++i) {
            const int before = i == 0 ? 0 : scale_readings[i - 1];
            if (reading != scale_readings[i] || step != before) continue;
            if (i < 3) {
                m_.play("g0000so_get2");
                step = scale_readings[i];
                m_.unvis1(numbered("g0314it_suji", i + 1));
            } else {
                m_.play("g0000so_item_use1");
                step = -1;
                m_.unvis1("g0314it_suji4");
                m_.unvis1("g0314it_futa");
                for (int m = 1; m <= 3; ++m) m_.del_i(weight(m) + "b");
            }
            break;
        }
    }

    // A place of the objet holding a panel gives it back; an empty place takes the selected one.
    void objet_place_tap(int i) {
        const std::string place = numbered("g0315it_panels", i);
        int& panel = flag(objet_place + i);
        if (panel != 0) {
            m_.item_get(numbered("g0315it_panel", panel));
            m_.chpic(place, 1);
            panel = 0;
            return;
        }
        for (int b = 0; b <= 3; ++b) {
            const std::string icon = numbered("g0315it_panel", b) + "b";
            if (!selected(icon)) continue;
            m_.del_i(icon);
            m_.chpic(place, b + 2);
            panel = b;
        }
    }

    // The oven's dial starts a run with the door shut, or is fitted; a running oven, or an open
    // door, ignores it.
    void oven_dial() {
        if (flag(oven) == 1 && flag(oven_door) == 0) {
            flag(oven) = 2;
            m_.play("g0000so_item_use2");
            m_.chpic("g0316it_dial1", 2);
            m_.chpic("g0316it_futa", 2);
            m_.wait_oven(3);
        } else if (flag(oven) == 0 && selected("g0315it_dialb")) {
            flag(oven) = 1;
            m_.play("g0000so_item_use2");
            m_.del_i("g0315it_dialb");
            m_.chpic("g0316it_dial1", 1);
        }
    }

    // Opening the door stops a run before it has heated anything.
    void open_oven_door() {
        m_.play("g0000so_item_use1");
        if (flag(oven) == 2) {
            flag(oven) = 1;
            m_.chpic("g0316it_dial1", 1);
            m_.vis1("g0000et_yajirusi_d");
        }
        flag(oven_door) = 1;
        m_.chpic("g0316it_futa", 1);
        m_.unvis1("g0316it_futa");
    }

    void shut_oven_door() {
        flag(oven_door) = 0;
        m_.play("g0000so_item_use2");
        m_.vis1("g0316it_futa");
    }

    // The plate takes the mould, the cheese or both, and gives back what the heat made.
    void oven_plate_tap() {
        const std::string plate = "g0316it_opl_cheese1";
        switch (flag(oven_plate)) {
            case plate_empty:
                if (selected("g0309it_nezu_katab")) {
                    flag(oven_plate) = plate_mould;
                    m_.play("g0000so_item_use2");
                    m_.del_i("g0309it_nezu_katab");
                    m_.chpic(plate, 1);
                }
                if (selected("g0312it_cheeseb")) {
                    flag(oven_plate) = plate_cheese;
                    m_.play("g0000so_item_use2");
                    m_.del_i("g0312it_cheeseb");
                    m_.chpic(plate, 4);
                }
                break;
            case plate_mould:
                if (selected("g0312it_cheeseb")) {
                    flag(oven_plate) = plate_mould_cheese;
                    m_.play("g0000so_item_use2");
                    m_.del_i("g0312it_cheeseb");
                    m_.chpic(plate, 2);
                }
                break;
            case plate_mouse_cheese:
                flag(oven_plate) = plate_empty;
                m_.chpic(plate, 6);
                m_.item_get("g0316it_nezu_cheese");
                break;
            case plate_melted:
                // The cheese goes back to its place across the sink, to be taken again.
                flag(oven_plate) = plate_empty;
                m_.play("g0000so_item_use2");
                m_.chpic(plate, 6);
                m_.vis1("g0312it_cheese");
                break;
            default:
                // Mould with cheese, or cheese alone: nothing comes off before heating.
                break;
        }
    }

    // The run's end, from the oven timer; a run the door stopped has nothing left to end.
    void oven_stop() {
        if (flag(oven) != 2) return;
        flag(oven) = 1;
        m_.chpic("g0316it_dial1", 1);
        m_.chpic("g0316it_futa", 1);
        if (flag(oven_plate) == plate_cheese) {
            flag(oven_plate) = plate_melted;
            m_.chpic("g0316it_opl_cheese1", 5);
        } else if (flag(oven_plate) == plate_mould_cheese) {
            flag(oven_plate) = plate_mouse_cheese;
            m_.chpic("g0316it_opl_cheese1", 3);
        }
    }

    // The cheese box takes the mouse-shaped cheese and frees the card behind it.
    void cheese_box() {
        if (!selected("g0316it_nezu_cheeseb")) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0304it_cheesebox");
        m_.unvis1("g0304it_card_but");
        m_.del_i("g0316it_nezu_cheeseb");
    }

    // At resume: standing on the scale (picture 1 of the player), the display reads what is
    // carried; the weights cannot change while the player stands there.
    void resume() {
        if (part("g0314ch_chara").g_num == 1) show_reading(std::to_string(scale_reading()));
    }

private:
    // The scale's display is the text on its lid.
    void show_reading(const std::string& text) const { show_text("g0314it_futa", text); }

    // What the scale reads with the player and the weights carried on it.
    int scale_reading() const {
        int reading = empty_scale;
        for (int k = 1; k <= 3; ++k)
            if (m_.item_exit(weight(k) + "b") != -1) reading += weight_value[k];
        return reading;
    }
};

const auto kitchen_taps = tap_table<kitchen>{}
                              .on_numbered("g0306it_button", 1, 4, &kitchen::colour_box_button, "1")
                              .on("g0303it_koruku_but", &kitchen::bottle_cork)
                              .on("g0303it_spoon", &kitchen::bottle_spoon)
                              .on("g0303it_branko", &kitchen::bottle_swing)
                              .on("g0310it_jyaguti_but", &kitchen::sink_tap)
                              .on("g0310sc_nagasi", &kitchen::sink_first_look)
                              .on("g0310it_hasi_but", &kitchen::cross_the_bridge)
                              .on("g0314it_omori_get", &kitchen::take_weight)
                              .on("g0314it_omorisara_but", &kitchen::put_weight_back)
                              .on("g0314it_hakari_but", &kitchen::step_on_scale)
                              .on_numbered("g0315it_panels", 0, 3, &kitchen::objet_place_tap)
                              .on("g0316it_dial1", &kitchen::oven_dial)
                              .on("g0316it_futa", &kitchen::open_oven_door)
                              .on("g0316it_futa_but", &kitchen::shut_oven_door)
                              .on("g0316it_opl_cheese1", &kitchen::oven_plate_tap)
                              .on("oven_stop", &kitchen::oven_stop)
                              .on("g0304it_cheesebox", &kitchen::cheese_box);

}  // namespace

void main_object::resume_stage3() { kitchen{*this}.resume(); }

std::vector<std::string> stage3_event_names() { return kitchen_taps.names(); }

void main_object::ev3(const std::string& en) {
    engine::log_line("イベント3呼ばれた " + en);
    get_world().res().release_unused();
    kitchen k{*this};
    kitchen_taps.route(k, en);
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
