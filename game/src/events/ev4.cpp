// Stage 4's taps, the floor: the fruit lock, the bucket, the robot vacuum's lid, battery, cup and
// start switch, the outlet, the colour box, the vacuum cleaner and the figures on the dustpan.
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"

namespace game {

namespace {

// The event flags of the floor, by what they hold.
constexpr int power = 30;           // 0 bare outlet … 3 plug in, 4 cleaner running, 5 sucked in
constexpr int light_taken = 31;     // 1 once the light by the outlet was picked up
constexpr int fruit_lock = 40;      // 1 once open; fruit buttons 1 to 4 at 41 to 44
constexpr int bucket = 50;          // 0 start, 1 handle on, 2 tipped, 3 scrubbed once
constexpr int robot = 60;           // 0 start, 1 handle off, 2 cup out
constexpr int cup_cover = 61;       // 1 once the cover was slid away
constexpr int colour_box = 70;      // colour buttons 1 to 5 at 71 to 75
constexpr int figures = 120;        // 1 once solved; stands 1 to 4 at 121 to 124
constexpr int robot_code = 160;     // 1 once the lid read 4793; digits at 161 to 164
constexpr int robot_battery = 166;  // 1 once the battery is in

const std::string running_noise = "g0000so_soujiki_01S";
const std::string screwdriver = "g0410it_driverb";
const std::string wet_brush = "g0405it_brushawab";

std::string numbered(const std::string& prefix, int k) { return prefix + std::to_string(k); }

// The rules of the floor, acting through the controller's operations.
class floor_rules {
public:
    explicit floor_rules(main_object& m) : m_(m) {}

    int& flag(int slot) { return m_.ev_f.at(static_cast<std::size_t>(slot)); }
    bool selected(const std::string& icon) const { return m_.select_i() == icon; }

    // Test 1: each fruit button turns apple, banana, grape and round; 1 2 3 1 opens the lock.
    void fruit_button(int k) {
        int& fruit = flag(fruit_lock + k);
        fruit += 1;
        if (fruit > 3) fruit = 1;
        m_.chpic(numbered("g0404it_button", k), fruit);
        if (flag(41) == 1 && flag(42) == 2 && flag(43) == 3 && flag(44) == 1) {
            flag(fruit_lock) = 1;
            m_.unvis1("g0403it_fruitsfuta");
            m_.unvis1("g0404it_fruitsfuta");
            named("g0404it_card").set_tint({1, 1, 1, 1});
        }
    }

    // Test 2: the card behind the fruit lock is this stage's own to hand over.
    void fruit_card() {
        if (flag(fruit_lock) != 1) return;
        m_.del_i("g0404it_card");
        box().card_get();
    }

    // Test 3: the pump blinks at every push; only the joined dry brush comes away wet.
    void pump() {
        m_.play("g0000so_item_use2");
        m_.unvis1("g0405it_pomp");
        m_.wait_vis("g0405it_pomp", 0.5f);
        if (selected("g0405it_brushabb")) m_.chit("g0405it_brushabb", wet_brush);
    }

    // Test 4.
    void bucket_handle() {
        if (!selected("g0413it_totteb")) return;
        m_.play("g0000so_item_use2");
        m_.del_i("g0413it_totteb");
        m_.unvis1("g0405it_totte");
        m_.unvis1("g0405ch_tachi");
        flag(bucket) = 1;
    }

    // Test 5: pulled by its handle the bucket tips over; the wet brush scrubs the spill twice.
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

    // Test 6: a code button blinks and turns its digit; the lid shows all four after each press.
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
    bool code_right() { return code_digits() == "4793"; }

    // Test 7: once the code was right the lid opens, whatever the digits read since.
    void code_lid() {
        if (flag(robot_code) != 1) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0416it_futa1");
    }

    // Test 8: the battery goes in; without it the compartment's lid falls shut again.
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

    // Test 9: the robot vacuum starts; with its cup still in it only shudders where it stands.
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
            part("g0418it_lumbaido").move("0,8,0,2.5,1");
            part("g0418it_lumba2").move("180,-359,0,2.5,1");
        } else {
            m_.disp_scene("g0406sc_lumba");
            m_.get_world().play_animation(named("g0406it_lumba"), "g0406an_lumba_01");
            m_.wait_disp_scene("g0416sc_lumbakakudai", 3);
        }
        m_.wait_vis("g0416it_switch2", 1);
    }

    // Test 10: leaving the enlarged view closes both lids; the flags keep what was done.
    void leave_enlarged_view() {
        m_.vis1("g0416it_futa1");
        m_.vis1("g0416it_futa2");
    }

    // Test 11.
    void slide_cup_cover() {
        m_.play("g0000so_highspeed-movement1");
        m_.unvis1("g0406it_cup_kakusi");
        m_.unvis1("g0406it_cup_kakusi_but");
        flag(cup_cover) = 1;
    }

    // Test 12: the screwdriver is used up on the handle's screws.
    void robot_handle() {
        if (!selected(screwdriver)) return;
        m_.play("g0000so_item_use2");
        m_.del_i(screwdriver);
        m_.unvis1("g0406it_totte");
        m_.unvis1("g0406it_totte_but");
        flag(robot) = 1;
    }

    // Test 13.
    void robot_cup() {
        if (flag(robot) != 1 || flag(cup_cover) != 1) return;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0406it_cup");
        flag(robot) = 2;
    }

    // Test 14: once the cup is out, the view of it inside is gone too.
    void leave_robot() {
        if (flag(robot) == 2) m_.unvis1("g0406ch_cup_in");
    }

    // Test 15.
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

    // Test 16.
    void light() { flag(light_taken) = 1; }

    // Test 17: each colour button steps through seven colours; 1 6 5 2 4 opens the lid.
    void colour_button(int k) {
        int& colour = flag(colour_box + k);
        colour += 1;
        if (colour > 7) colour = 1;
        m_.play("g0000so_switch");
        m_.chpic(numbered("g0407it_button", k), colour);
        if (flag(71) == 1 && flag(72) == 6 && flag(73) == 5 && flag(74) == 2 && flag(75) == 4) {
            m_.play("g0000so_item_use1");
            m_.unvis1("g0407it_futa");
        }
    }

    // Test 18: with power the cleaner runs and hums on; without, the switch only clicks.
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

    // Test 19: climbing down beside the running cleaner, the player is sucked in.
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

    // Test 20.
    void darkness() {
        if (!selected("g0403it_lightb")) return;
        m_.play("g0000so_switch");
        m_.unvis1("g0410it_yami1");
        m_.del_i("g0403it_lightb");
    }

    // Test 21: the lid unscrewed, the cleaner is as it stood before it ran; the screwdriver stays.
    void cleaner_lid() {
        if (!selected(screwdriver)) return;
        m_.play("g0000so_item_use1");
        for (auto* n : {"g0410it_futa", "g0410it_futa_but", "g0410it_yami2"}) m_.unvis1(n);
        for (auto* n : {"g0408it_switch", "g0409et_yajirusi_d", "g0409it_kaiga_but", "g0409ch_temae"}) m_.vis1(n);
    }

    // Test 22: a stand gives back the figure it holds, or takes the selected one.
    void figure_stand(int k) {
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
        if (flag(121) == 3 && flag(122) == 1 && flag(123) == 2 && flag(124) == 4) {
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

    // Test 23: from the chair leg the player rides the robot vacuum back.
    void ride_back() {
        m_.fadei(0, 1);
        m_.fadeo(1.4f, 1);
        m_.wait_disp_scene("g0406sc_lumba", 1.2f);
        m_.play(running_noise);
        m_.wait_stop(running_noise, 3);
    }

private:
    engine::object& named(const std::string& name) const {
        auto* o = m_.go(name);
        if (!o) throw engine::missing_object(name);
        return *o;
    }

    common_object& part(const std::string& name) const {
        // These two are looked for in the whole stage, registered or not.
        auto* o = m_.get_world().find_any(name);
        if (!o) throw engine::missing_object(name);
        auto* c = o->get<common_object>();
        if (!c) throw engine::missing_object(name + " has no common_object");
        return *c;
    }

    itembox_object& box() const {
        auto* o = m_.get_world().find_any("g0000et_itembox");
        auto* b = o ? o->get<itembox_object>() : nullptr;
        if (!b) throw engine::missing_object("g0000et_itembox");
        return *b;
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

    void show_on_lid(const std::string& text) {
        auto* lid = named("g0416it_futa1").first_text_object();
        if (!lid) throw engine::missing_object("g0416it_futa1 has no text");
        lid->set_text(text);
    }

    main_object& m_;
};

}  // namespace

void main_object::resume_stage4() { floor_rules{*this}.resume(); }

void main_object::ev4(const std::string& en) {
    engine::log_line("イベント4呼ばれた " + en);
    get_world().res().release_unused();
    floor_rules r{*this};

    for (int k = 1; k <= 4; ++k)
        if (en == numbered("g0404it_button", k)) r.fruit_button(k);
    if (en == "g0404it_card") r.fruit_card();
    if (en == "g0405it_pomp") r.pump();
    if (en == "g0405it_totte") r.bucket_handle();
    if (en == "g0405it_baketu") r.bucket_body();
    for (int k = 1; k <= 4; ++k)
        if (en == numbered("g0416it_button", k)) r.code_button(k);
    if (en == "g0416it_futa1") r.code_lid();
    if (en == "g0416it_battery") r.battery_compartment();
    if (en == "g0416it_switch2") r.start_switch();
    if (en == "g0416et_yajirusi_d") r.leave_enlarged_view();
    if (en == "g0406it_cup_kakusi_but") r.slide_cup_cover();
    if (en == "g0406it_totte_but") r.robot_handle();
    if (en == "g0406it_cup") r.robot_cup();
    if (en == "g0406et_yajirusi") r.leave_robot();
    if (en == "g0403it_konsent1") r.outlet();
    if (en == "g0403it_light") r.light();
    for (int k = 1; k <= 5; ++k)
        if (en == numbered("g0407it_button", k)) r.colour_button(k);
    if (en == "g0408it_switch") r.cleaner_switch();
    if (en == "g0408et_yajirusi_d") r.down_from_painting();
    if (en == "g0410it_yami1") r.darkness();
    if (en == "g0410it_futa_but") r.cleaner_lid();
    // Read once: a tap that solves the figures does not run the stands' tests again.
    if (ev_f[figures] == 0)
        for (int k = 1; k <= 4; ++k)
            if (en == numbered("g0412it_figur", k)) r.figure_stand(k);
    if (en == "g0414it_lumba_but") r.ride_back();
}

}  // namespace game
