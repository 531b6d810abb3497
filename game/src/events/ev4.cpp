// Stage 4's taps, the floor: the fruit lock, the bucket, the robot vacuum's lid, battery, cup and
// start switch, the outlet, the colour box, the vacuum cleaner and the figures on the dustpan.
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/flags/stage4.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

namespace game {

namespace {

using namespace stage4;

const std::string running_noise = "g0000so_soujiki_01S";
const std::string screwdriver = "g0410it_driverb";
const std::string wet_brush = "g0405it_brushawab";

// The rules of the floor, acting through the controller's operations.
class floor_rules : public stage_rules {
public:
    using stage_rules::stage_rules;

    // Each fruit button turns apple, banana, grape and round; 1 2 3 1 opens the lock.
    void fruit_button(int k) {
        int& fruit = flag(fruit_lock + k);
        fruit += 1;
        if (fruit > 3) fruit = 1;
        m_.chpic(numbered("g0404it_button", k), fruit);
        if (holds(fruit_lock + 1, fruit_code)) {
            flag(fruit_lock) = 1;
            m_.unvis1("g0403it_fruitsfuta");
            m_.unvis1("g0404it_fruitsfuta");
            named("g0404it_card").set_tint({1, 1, 1, 1});
        }
    }

    // The card behind the fruit lock is this stage's own to hand over.
    void fruit_card() {
        if (flag(fruit_lock) != 1) return;
        m_.del_i("g0404it_card");
        box().card_get();
    }

    // The pump blinks at every push; only the joined dry brush comes away wet.
    void pump() {
        m_.play("g0000so_item_use2");
        m_.unvis1("g0405it_pomp");
        m_.wait_vis("g0405it_pomp", 0.5f);
        if (selected("g0405it_brushabb")) m_.chit("g0405it_brushabb", wet_brush);
    }

    // The handle goes onto the bucket.
    void bucket_handle() {
        if (!selected("g0413it_totteb")) return;
        m_.play("g0000so_item_use2");
        m_.del_i("g0413it_totteb");
        m_.unvis1("g0405it_totte");
        m_.unvis1("g0405ch_tachi");
        flag(bucket) = 1;
    }

    // Pulled by its handle the bucket tips over; the wet brush scrubs the spill twice.
    void bucket_body() {
        if (flag(bucket) == 1) {
            m_.play("g0000so_item_use1");
            m_.chpic("g0405it_baketu", 1);
            m_.chpic("g0405ch_taosi", 1);
            flag(bucket) = 2;
        } else if (flag(bucket) == 2 && selected(wet_brush)) {
            m_.play("g0000so_rub03");
            m_.unvis1("g0405ch_taosi");
            m_.chpic("g0405ch_souji", 1);
            flag(bucket) = 3;
        } else if (flag(bucket) == 3 && selected(wet_brush)) {
            m_.del_i(wet_brush);
            m_.unvis1("g0405it_baketu");
            m_.unvis1("g0405ch_souji");
            m_.vis1("g0405ch_tachi");
        }
    }

    // A code button blinks and turns its digit; the lid shows all four after each press.
    void code_button(int k) {
        const std::string button = numbered("g0416it_button", k);
        m_.play("g0000so_switch");
        m_.unvis1(button);
        m_.wait_vis(button, 0.1f);
        int& digit = flag(robot_code + k);
        digit += 1;
        if (digit >= 10) digit = 0;
        show_on_lid(code_digits());
        if (code_right()) {
            flag(robot_code) = 1;
            show_on_lid("PUSH");
        }
    }

    std::string code_digits() {
        std::string digits;
        for (int d = 1; d <= 4; ++d) digits += std::to_string(flag(robot_code + d));
        return digits;
    }
    bool code_right() { return holds(robot_code + 1, robot_lid_code); }

    // Once the code was right the lid opens, whatever the digits read since.
    void code_lid() {
        if (flag(robot_code) != 1) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0416it_futa1");
    }

    // The battery goes in; without it the compartment's lid falls shut again.
    void battery_compartment() {
        m_.play("g0000so_item_use2");
        if (selected("g0405it_batteryb")) {
            m_.unvis1("g0416it_battery");
            m_.del_i("g0405it_batteryb");
            m_.unvis1("g0416it_switch1");
            flag(robot_battery) = 1;
        } else {
            m_.vis1("g0416it_futa2");
        }
    }

    // The robot vacuum starts; with its cup still in it only shudders where it stands.
    void start_switch() {
        if (flag(robot_battery) != 1) return;
        m_.play("g0000so_switch");
        m_.play(running_noise);
        m_.wait_stop(running_noise, 3);
        m_.unvis1("g0416it_switch2");
        if (flag(robot) == 2) {
            m_.disp_scene("g0418sc_lumbaido");
            m_.fadei(1.2f, 0.7f);
            m_.fadeo(3.2f, 0.5f);
            m_.wait_disp_scene("g0414sc_isuasi", 3);
            part_anywhere("g0418it_lumbaido").move("0,8,0,2.5,1");
            part_anywhere("g0418it_lumba2").move("180,-359,0,2.5,1");
        } else {
            m_.disp_scene("g0406sc_lumba");
            m_.get_world().play_animation(named("g0406it_lumba"), "g0406an_lumba_01");
            m_.wait_disp_scene("g0416sc_lumbakakudai", 3);
        }
        m_.wait_vis("g0416it_switch2", 1);
    }

    // Leaving the enlarged view closes both lids; the flags keep what was done.
    void leave_enlarged_view() {
        m_.vis1("g0416it_futa1");
        m_.vis1("g0416it_futa2");
    }

    // The cover over the robot vacuum's cup slides away.
    void slide_cup_cover() {
        m_.play("g0000so_highspeed-movement1");
        m_.unvis1("g0406it_cup_kakusi");
        m_.unvis1("g0406it_cup_kakusi_but");
        flag(cup_cover) = 1;
    }

    // The screwdriver is used up on the handle's screws.
    void robot_handle() {
        if (!selected(screwdriver)) return;
        m_.play("g0000so_item_use2");
        m_.del_i(screwdriver);
        m_.unvis1("g0406it_totte");
        m_.unvis1("g0406it_totte_but");
        flag(robot) = 1;
    }

    // With the handle off and the cover away, the cup comes out.
    void robot_cup() {
        if (flag(robot) != 1 || flag(cup_cover) != 1) return;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0406it_cup");
        flag(robot) = 2;
    }

    // Once the cup is out, the view of it inside is gone too.
    void leave_robot() {
        if (flag(robot) == 2) m_.unvis1("g0406ch_cup_in");
    }

    // The connector goes into the outlet, then the tape over it; the plug comes in only once the
    // light by the outlet is in hand.
    void outlet() {
        if (selected("g0413it_conectb")) {
            m_.play("g0000so_item_use2");
            m_.chpic("g0403it_konsent1", 1);
            m_.del_i("g0413it_conectb");
            flag(power) = 1;
        } else if (selected("g0416it_tapeb")) {
            if (flag(power) != 1) return;
            m_.play("g0000so_item_use2");
            m_.chpic("g0403it_konsent1", 2);
            m_.del_i("g0416it_tapeb");
            flag(power) = 2;
        } else if (flag(power) == 2 && flag(light_taken) == 1) {
            m_.play("g0000so_item_use2");
            m_.unvis1("g0403it_konsent1");
            m_.unvis1("g0402it_konsent");
            flag(power) = 3;
        }
    }

    // The light by the outlet is taken: the stage file gives the item, this marks it taken.
    void light() { flag(light_taken) = 1; }

    // Each colour button steps through seven colours; 1 6 5 2 4 opens the lid.
    void colour_button(int k) {
        int& colour = flag(colour_box + k);
        colour += 1;
        if (colour > 7) colour = 1;
        m_.play("g0000so_switch");
        m_.chpic(numbered("g0407it_button", k), colour);
        if (holds(colour_box + 1, colour_code)) {
            m_.play("g0000so_item_use1");
            m_.unvis1("g0407it_futa");
        }
    }

    // With power the cleaner runs and hums on; without, the switch only clicks.
    void cleaner_switch() {
        m_.play("g0000so_switch");
        if (flag(power) == 3) {
            m_.loop_play(running_noise, 4.1f, 6.1f);
            m_.unvis1("g0408it_switch");
            flag(power) = 4;
        } else {
            m_.chpic("g0408it_switch", 1);
            m_.wait_pic("g0408it_switch", 2, 0.2f);
        }
    }

    // Climbing down beside the running cleaner, the player is sucked in.
    void down_from_painting() {
        if (flag(power) == 4) {
            flag(power) = 5;
            m_.play("g0000so_ochiru");
            for (auto* n : {"g0409et_yajirusi_d", "g0409it_kaiga_but", "g0409it_soujiki", "g0409ch_temae"})
                m_.unvis1(n);
            m_.disp_scene("g0409sc_soujiki");
            m_.get_world().play_animation(named("g0409ch_suikomi"), "g0409an_soujiki_01");
            m_.wait_disp_scene("g0410sc_soujikinaibu", 2);
            m_.wait_stop(running_noise, 2);
        } else {
            m_.disp_scene("g0409sc_soujiki");
        }
    }

    // The light lights up the darkness inside the cleaner.
    void darkness() {
        if (!selected("g0403it_lightb")) return;
        m_.play("g0000so_switch");
        m_.unvis1("g0410it_yami1");
        m_.del_i("g0403it_lightb");
    }

    // The lid unscrewed, the cleaner is as it stood before it ran; the screwdriver stays.
    void cleaner_lid() {
        if (!selected(screwdriver)) return;
        m_.play("g0000so_item_use1");
        for (auto* n : {"g0410it_futa", "g0410it_futa_but", "g0410it_yami2"}) m_.unvis1(n);
        for (auto* n : {"g0408it_switch", "g0409et_yajirusi_d", "g0409it_kaiga_but", "g0409ch_temae"}) m_.vis1(n);
    }

    // A stand gives back the figure it holds, or takes the selected one.
    void figure_stand(int k) {
        if (flag(figures) != 0) return;  // the figures, once solved, stay as they are
        const std::string stand = numbered("g0412it_figur", k);
        int& held = flag(figures + k);
        if (held != 0) {
            m_.item_get(numbered("g0412it_figur_g", held));
            held = 0;
            m_.chpic(stand, 5);
        } else {
            for (int n = 1; n <= 4; ++n) {
                const std::string icon = numbered("g0412it_figur_g", n) + "b";
                if (!selected(icon)) continue;
                held = n;
                m_.play("g0000so_item_use2");
                m_.chpic(stand, n);
                m_.del_i(icon);
            }
        }
        if (holds(figures + 1, figure_order)) {
            m_.play("g0000so_item_use1");
            m_.unvis1("g0412it_futa");
            flag(figures) = 1;
        }
    }

    // At resume: the fruit card's colour and whether it was taken, and the code lid's text,
    // which the save does not hold.
    void resume() {
        if (flag(fruit_lock) == 1) named("g0404it_card").set_tint({1, 1, 1, 1});
        // Parked, as taking it did; its scene may be hidden, which del_i would not reach.
        if (fruit_card_taken()) itembox_object::park(named("g0404it_card"));
        // The lid reads "----" until a button is pressed; all four at 0 read so as well.
        if (code_right()) show_on_lid("PUSH");
        else if (code_digits() != "0000") show_on_lid(code_digits());
    }

    // From the chair leg the player rides the robot vacuum back.
    void ride_back() {
        m_.fadei(0, 1);
        m_.fadeo(1.4f, 1);
        m_.wait_disp_scene("g0406sc_lumba", 1.2f);
        m_.play(running_noise);
        m_.wait_stop(running_noise, 3);
    }

private:
    // The two robot vacuums by the chair leg are looked for in the whole stage, registered or not.
    common_object& part_anywhere(const std::string& name) const {
        auto* o = m_.get_world().find_any(name);
        if (!o) throw engine::missing_object(name);
        auto* c = o->get<common_object>();
        if (!c) throw engine::missing_object(name + " has no common_object");
        return *c;
    }

    // Taking the fruit card only puts it away, which the save does not record. Every other card
    // of the floor hides itself when taken, so until the trade the fruit card is taken when
    // more slots are lit than those cards are hidden; after the trade all five were taken.
    bool fruit_card_taken() {
        if (m_.pr_f > 6) return true;
        int hidden = 0;
        for (auto* card : {"g0413it_card", "g0407it_card", "g0412it_card", "g0414it_card"})
            if (!named(card).active_self()) ++hidden;
        return box().c_num + 1 > hidden;
    }

    void show_on_lid(const std::string& text) { show_text("g0416it_futa1", text); }
};

const auto floor_taps = tap_table<floor_rules>{}
                            .on_numbered("g0404it_button", 1, 4, &floor_rules::fruit_button)
                            .on("g0404it_card", &floor_rules::fruit_card)
                            .on("g0405it_pomp", &floor_rules::pump)
                            .on("g0405it_totte", &floor_rules::bucket_handle)
                            .on("g0405it_baketu", &floor_rules::bucket_body)
                            .on_numbered("g0416it_button", 1, 4, &floor_rules::code_button)
                            .on("g0416it_futa1", &floor_rules::code_lid)
                            .on("g0416it_battery", &floor_rules::battery_compartment)
                            .on("g0416it_switch2", &floor_rules::start_switch)
                            .on("g0416et_yajirusi_d", &floor_rules::leave_enlarged_view)
                            .on("g0406it_cup_kakusi_but", &floor_rules::slide_cup_cover)
                            .on("g0406it_totte_but", &floor_rules::robot_handle)
                            .on("g0406it_cup", &floor_rules::robot_cup)
                            .on("g0406et_yajirusi", &floor_rules::leave_robot)
                            .on("g0403it_konsent1", &floor_rules::outlet)
                            .on("g0403it_light", &floor_rules::light)
                            .on_numbered("g0407it_button", 1, 5, &floor_rules::colour_button)
                            .on("g0408it_switch", &floor_rules::cleaner_switch)
                            .on("g0408et_yajirusi_d", &floor_rules::down_from_painting)
                            .on("g0410it_yami1", &floor_rules::darkness)
                            .on("g0410it_futa_but", &floor_rules::cleaner_lid)
                            .on_numbered("g0412it_figur", 1, 4, &floor_rules::figure_stand)
                            .on("g0414it_lumba_but", &floor_rules::ride_back);

}  // namespace

void main_object::resume_stage4() { floor_rules{*this}.resume(); }

std::vector<std::string> stage4_event_names() { return floor_taps.names(); }

void main_object::ev4(const std::string& en) {
    engine::log_line("イベント4呼ばれた " + en);
    get_world().res().release_unused();
    floor_rules r{*this};
    floor_taps.route(r, en);
}

}  // namespace game
