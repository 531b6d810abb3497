// Stage 5's taps, the garden and the little house: the pin dials, the origami lock, the light, the
// xylophone, the bowling lane, the house door, the fireplace lock, the kitchen objects, the
// launcher on the chimney with its flight, and the paper plane folded step by step.
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/flags/stage5.hpp"
#include "game/main_object.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

namespace game {

namespace {

using namespace stage5;

const std::string mallet = "g0506it_batchb";
const std::string battery = "g0514it_denchib";
const std::string bowling_ball = "g0511it_bollb";
const std::string house_key = "g0513it_key2b";
const std::string frame = "g0503it_pachinkob";
const std::string rubber_band = "g0508it_gumb";
const std::string slingshot = "g0512it_pachinkob";
const std::string paper_plane = "g0509it_ori10b";
const std::string folded_plane = "g0509it_ori10";
const std::string flight_view = "g0517sc_miorosi2";   // the second view, over the land
const std::string land_view = "g0318it_hikouki_but";  // in it: the land with the fireplace code

std::string num(int k) { return std::to_string(k); }

// The rules of the garden, acting through the controller's operations.
class garden : public stage_rules {
public:
    using stage_rules::stage_rules;

    // Each pin dial counts 0 to 10 and round again; 5, 10, 7 opens the lid.
    void pin_dial(int k) {
        const std::string dial = "g0510it_button" + num(k) + "_but";
        int& value = flag(pin_dials + k);
        value += 1;
        if (value >= 11) value = 0;
        m_.play("g0000so_switch");
        show_text(dial, num(value));
        if (holds(pin_dials + 1, pin_code)) {
            m_.play("g0000so_item_use2");
            for (auto* o : {"g0510it_futa", "g0510it_button1_but", "g0510it_button2_but", "g0510it_button3_but"})
                m_.unvis1(o);
        }
    }

    // The four buttons of the origami room cycle their pictures 1 to 4; 1, 4, 2, 3 opens.
    void origami_button(int k) {
        const std::string button = "g0503it_button_" + num(k);
        int& value = flag(origami_buttons + k);
        value += 1;
        if (value >= 5) value = 1;
        m_.play("g0000so_switch");
        m_.chpic(button, value);
        if (holds(origami_buttons + 1, origami_code)) {
            m_.play("g0000so_item_use1");
            m_.unvis1("g0503it_futa");
        }
    }

    // The lid of the light opens, takes the battery, then lets the score show.
    void light_lid_tap() {
        const std::string lid = "g0505it_futa";
        if (flag(light_lid) == 0) {
            flag(light_lid) = 1;
            m_.play("g0000so_item_use2");
            m_.chpic(lid, 2);
        } else if (flag(light_lid) == 1 && selected(battery)) {
            flag(light_lid) = 2;
            m_.play("g0000so_item_use2");
            m_.del_i(battery);
            m_.chpic(lid, 3);
        } else if (flag(light_lid) == 2) {
            m_.play("g0000so_item_use2");
            for (auto* o : {"g0505it_futa", "g0505it_gosenfu", "g0504it_gosenfu", "g0506it_gosenfu"}) m_.unvis1(o);
        }
    }

    void scale_note() {
        m_.wait_mess(
            0.3f,
            " 目盛りは５つある。\n １目盛り分傾いている。, There are 5 marked scales.\n Now you have one scale\n "
            "defection., 上面印有5個刻度，\n 現在偏了一個刻度");
    }

    // A strike with the mallet lights its key; the last six keys form the tune.
    void xylophone_key(int k) {
        if (!selected(mallet) || flag(strike_lock) != 0) return;
        m_.get_world().res().release_unused();
        flag(strike_lock) = 1;
        if (flag(last_key) != 0) m_.chpic("g0506ch_" + num(flag(last_key)), 1);
        flag(last_key) = k;
        m_.chpic("g0506ch_" + num(k), 2);
        m_.wait_pic("g0506ch_" + num(k), 3, 0.2f);
        m_.wait_flag(strike_lock, 0, 0.3f);
        m_.wait_play("g0506so_mokkin" + num(k), 0.2f);
        flag(tune) = flag(tune) * 10 + k;
        if (flag(tune) >= 1000000) flag(tune) %= 1000000;
        if (flag(tune) == tune_code) {
            m_.wait_play("g0000so_item_use1", 0.3f);
            m_.wait_unvis("g0506it_futa", 0.3f);
            m_.del_i(mallet);
        }
    }

    // Leaving the xylophone puts the key struck last back to rest.
    void leave_xylophone() {
        if (flag(last_key) != 0) m_.chpic("g0506ch_" + num(flag(last_key)), 1);
    }

    // The ball is set on a spot, and any spot tapped then throws it from where it lies.
    void bowling_spot(int k) {
        if (flag(ball) == 0 && m_.item_exit(bowling_ball) != -1) {
            flag(ball) = k;
            m_.play("g0000so_item_use2");
            m_.chpic("g0511ch_set_" + num(k), 1);
        } else if (flag(ball) >= 1 && flag(ball) <= 3) {
            const int spot = flag(ball);
            m_.play("g0000so_bowling-ball2");
            m_.chpic("g0511ch_set_" + num(spot), 2);
            m_.get_world().play_animation(named("g0511it_nageboll"), "g0511an_nageboll_0" + num(spot));
            m_.wait_play("g0000so_bowling-pin1", 1);
            m_.wait_anm("g0511it_pin_g", "g0511an_pin", 1);
            m_.del_i(bowling_ball);
            m_.wait_pic("g0511it_pin", spot, 1);
            m_.wait_wait(1.5f);
            flag(ball) = 4;
        }
    }

    // The reset stands the pins up again; a thrown ball rolls back onto the lane.
    void bowling_reset() {
        m_.unvis1("g0511it_reset");
        m_.wait_vis("g0511it_reset", 0.2f);
        m_.chpic("g0511it_pin", 4);
        for (int k = 1; k <= 3; ++k) m_.chpic("g0511ch_set_" + num(k), 3);
        if (flag(ball) == 4) m_.vis1("g0511it_boll");
        flag(ball) = 0;
    }

    // The key opens the door, which locks behind the player until opened from inside.
    void unlock_door() {
        if (!selected(house_key)) return;
        flag(door) = 1;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0512it_open");
        m_.del_i(house_key);
    }

    void enter_house() {
        if (flag(door) == 3) {
            m_.disp_scene("g0514sc_room2");
        } else if (flag(door) == 1) {
            flag(door) = 2;
            m_.play("g0000so_door");
            m_.disp_scene("g0514sc_room2");
            m_.wait_mess(0.3f, " ドアは鍵が掛かってしまった。, The door is locked., 進來之後門就被鎖上了。");
        }
    }

    void leave_room() {
        if (flag(door) == 3) m_.disp_scene("g0512sc_house");
        else m_.wait_mess(0, " 鍵が掛かっていて外に出れない。, The door is locked.\n Cannot go out., 門上鎖了出不去。");
    }

    // Each fireplace switch blinks and counts 1 to 9; 7, 5, 3, 1 opens the lock.
    void fire_switch(int k) {
        const std::string sw = "g0516it_switch_" + num(k);
        m_.play("g0000so_switch");
        m_.unvis1(sw);
        m_.wait_vis(sw, 0.2f);
        int& value = flag(fire_switches + k);
        value += 1;
        if (value >= 10) value = 1;
        show_text("g0516it_text_" + num(k), num(value));
        if (holds(fire_switches + 1, fireplace_code)) {
            m_.play("g0000so_item_use1");
            m_.unvis1("g0516it_futa");
            m_.unvis1("g0514it_danro");
        }
    }

    // Each kitchen object turns a quarter; turned 2, 0, 3, 0, 0, 1 they open both lids.
    void kitchen_object(int k) {
        if (flag(kitchen_solved) == 1) return;  // the objects, once solved, stay as they are
        const std::string obj = "g0519it_obje_0" + num(k);
        int& turns = flag(kitchen_turns + k);
        turns += 1;
        m_.play("g0000so_switch");
        m_.chpic(obj, turns);
        if (turns == 4) turns = 0;
        if (!holds(kitchen_turns + 1, kitchen_code)) return;
        flag(kitchen_solved) = 1;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0515it_futa");
        m_.unvis1("g0519it_futa");
        show_text("g0519it_obje_02", "OK");
        show_text("g0519it_obje_05", "OK");
    }

    // The switch inside opens the door and readies the launcher on the chimney.
    void house_switch() {
        flag(door) = 3;
        flag(launcher) = 1;
        m_.play("g0000so_item_use2");
        for (auto* o : {"g0517it_switch", "g0512it_switch", "g0512it_open"}) m_.unvis1(o);
        m_.vis1("g0517ch_switch");
        m_.unvis1("g0517ch_entotu");
        m_.wait_play("g0000so_item_use1", 0.7f);
        m_.wait_vis("g0517sc_housekey_af", 0.5f);
        m_.wait_unvis("g0517it_open", 0.7f);
        m_.wait_unvis("g0517sc_housekey_af", 1.5f);
    }

    // The frame and then the band, or the strung slingshot at once; after the frame the
    // selection is empty, so one tap never sets both.
    void launcher_frame() {
        if (selected(frame) && flag(launcher) == 1) {
            flag(launcher) = 2;
            m_.play("g0000so_item_use2");
            for (auto* o : {"g0517it_pachinko", "g0512it_pachinko", "g0517ch_entotu"}) m_.unvis1(o);
            m_.del_i(frame);
        }
        if (selected(slingshot) && flag(launcher) == 1) {
            flag(launcher) = 3;
            m_.play("g0000so_item_use2");
            for (auto* o :
                 {"g0517it_pachinko2", "g0512it_pachinko2", "g0517it_pachinko", "g0512it_pachinko", "g0517ch_entotu"})
                m_.unvis1(o);
            m_.del_i(slingshot);
        }
    }

    void launcher_band() {
        if (!selected(rubber_band) || flag(launcher) != 2) return;
        flag(launcher) = 3;
        m_.play("g0000so_item_use2");
        for (auto* o : {"g0517it_pachinko2", "g0512it_pachinko2", "g0517ch_entotu"}) m_.unvis1(o);
        m_.del_i(rubber_band);
    }

    void launcher_plane() {
        if (!selected(paper_plane) || flag(launcher) != 3) return;
        flag(launcher) = 4;
        m_.play("g0000so_item_use2");
        for (auto* o : {"g0517it_hikouki", "g0517ch_entotu", "g0517ch_switch"}) m_.unvis1(o);
        m_.vis1("g0517ch_hippari");
        m_.del_i(paper_plane);
        m_.unvis1("g0517et_yajirusi_d");
    }

    // The launch: the plane leaves, the launcher is made ready for another, and the player
    // flies over the land to its own music.
    void launch() {
        if (flag(launcher) != 4) return;
        m_.play("g0000so_highspeed-movement1");
        m_.unvis1("g0517it_syasitu1");
        m_.unvis1("g0517ch_hippari");
        m_.wait_unvis("g0517it_syasitu2", 0.1f);
        m_.fadei(1, 0.6f);
        flag(launcher) = 3;
        for (auto* o :
             {"g0517it_syasitu2", "g0517it_syasitu1", "g0517it_hikouki", "g0517et_yajirusi_d", "g0517ch_entotu"})
            m_.wait_vis(o, 2);
        m_.unvis1("g0517ch_hikouki2_but");
        m_.wait_change_play("g0000so_BGM", "g0501so_youseinokuni", 1);
        m_.wait_vis("g0517sc_miorosi1", 1.8f);
        m_.wait_anm("g0517ch_hikouki21", "g0517an_hikouki21_01", 1.8f);
        m_.wait_anm("g0517ch_hikouki11", "g0517an_hikouki11_01", 1.8f);
        m_.fadeo(2, 0.6f);
        m_.wait_unvis("g0517sc_miorosi1", 8);
        m_.wait_vis(flight_view, 7.8f);
        m_.wait_anm("g0517ch_hikouki12", "g0517an_hikouki12_01", 7.8f);
        m_.wait_vis("g0517ch_hikouki2_but", 9);
    }

    // The end of the flight: the plane lands back where it was folded.
    void landing() {
        m_.vis1("g0318sc_miorosi3");
        m_.vis1(folded_plane);
        m_.fadei(1.4f, 0.6f);
        m_.wait_change_play("g0501so_youseinokuni", "g0000so_BGM", 1.8f);
        m_.wait_anm("g0318ch_hikouki11", "g0318an_hikouki11_01", 0);
        m_.wait_disp_scene("g0509sc_hikouki", 2.2f);
        m_.wait_unvis("g0318sc_miorosi3", 2.5f);
        // Under the cover, the flight views are put away with the land view ready again (its
        // tap hid it), so that every flight ends on the land view and lands.
        m_.wait_unvis(flight_view, 2.5f);
        m_.wait_vis(land_view, 2.5f);
        m_.fadeo(2.7f, 0.6f);
    }

    void put_flight_views_away() {
        m_.unvis1(flight_view);
        m_.vis1(land_view);
    }

    // At resume: the dials' and switches' numbers and the kitchen's labels, which the save
    // does not hold; and the flight views as a landing leaves them.
    void resume() {
        for (int k = 1; k <= 3; ++k) show_text("g0510it_button" + num(k) + "_but", num(flag(pin_dials + k)));
        for (int k = 1; k <= 4; ++k) show_text("g0516it_text_" + num(k), num(flag(fire_switches + k)));
        if (flag(kitchen_solved) == 1) {
            show_text("g0519it_obje_02", "OK");
            show_text("g0519it_obje_05", "OK");
        }
        // A save holds no landing half done (the landing blocks taps), so a land view found
        // hidden was left so by an earlier game: the views are put away as a landing now does.
        if (!named(land_view).active_self()) {
            put_flight_views_away();
            // Such a game may have flown again without landing: the plane is back at the
            // folding place unless it is held or loaded.
            if (m_.item_exit(paper_plane) == -1 && flag(launcher) != 4) m_.vis1(folded_plane);
        }
    }

    // The folds come in pairs of either order (1-2, 4-5, 7-8), each pair followed by
    // one fixed fold (3, 6, 9); the tenth takes the finished plane, as often as it is shown.
    void fold(int k) {
        const std::string step = "g0509it_ori" + num(k);
        m_.play("g0000so_kami");
        const int made = flag(folds);
        bool allowed = false;
        if (k == 1 || k == 2) allowed = true;
        if (k == 4 || k == 5) allowed = made >= 3;
        if (k == 7 || k == 8) allowed = made >= 6;
        if (k == 3 || k == 6 || k == 9) {
            if (made == k - 1) {
                flag(folds) = k;
                m_.unvis1(step);
            }
            return;
        }
        if (k == 10) {
            if (made == 9) {
                m_.item_get(folded_plane);
                m_.unvis1(folded_plane);
            }
            return;
        }
        if (!allowed) return;
        flag(folds) += 1;
        m_.unvis1(step);
    }

private:
};

const auto garden_taps = tap_table<garden>{}
                             .on_numbered("g0510it_button", 1, 3, &garden::pin_dial, "_but")
                             .on_numbered("g0503it_button_", 1, 4, &garden::origami_button)
                             .on("g0505it_futa", &garden::light_lid_tap)
                             .on("g0505it_memori", &garden::scale_note)
                             .on_numbered("g0506it_", 1, 8, &garden::xylophone_key)
                             .on("g0506it_yajirusi", &garden::leave_xylophone)
                             .on_numbered("g0511it_set_", 1, 3, &garden::bowling_spot)
                             .on("g0511it_reset", &garden::bowling_reset)
                             .on("g0512it_open", &garden::unlock_door)
                             .on("g0513sc_housekey", &garden::enter_house)
                             .on("g0514et_yajirusi_d", &garden::leave_room)
                             .on_numbered("g0516it_switch_", 1, 4, &garden::fire_switch)
                             .on_numbered("g0519it_obje_0", 1, 6, &garden::kitchen_object)
                             .on("g0517it_switch", &garden::house_switch)
                             .on("g0517it_pachinko", &garden::launcher_frame)
                             .on("g0517it_pachinko2", &garden::launcher_band)
                             .on("g0517it_hikouki", &garden::launcher_plane)
                             .on("g0517it_syasitu1", &garden::launch)
                             .on("g0318it_hikouki_but", &garden::landing)
                             .on_numbered("g0509it_ori", 1, 10, &garden::fold);

}  // namespace

void main_object::resume_stage5() { garden{*this}.resume(); }

std::vector<std::string> stage5_event_names() { return garden_taps.names(); }

void main_object::ev5(const std::string& en) {
    engine::log_line("イベント5呼ばれた " + en);
    get_world().res().release_unused();
    garden g{*this};
    garden_taps.route(g, en);
}

}  // namespace game
