// Stage 2's taps, the desk: the flute as a ladder, the lamp, the sharpener and the dustbin, the
// dots, the cardboard box, the ruler, the objet, the drawer's levers and the calculator.
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

namespace {

// The event flags of the desk, by what they hold.
constexpr int sharpener = 30;     // 0 no switch … 5 pencil sharpened
constexpr int left_dot = 50;      // the chosen dot 1 to 3, 0 for none
constexpr int right_dot = 51;     // the chosen dot 4 to 6 as 1 to 3, 0 for none
constexpr int calculator = 70;    // ten times the number on the display
constexpr int objet = 80;         // 1 once the second part is in; parts 1 to 4 at 81 to 84
constexpr int shelf_flute = 90;   // 0 none, 1 half, 2 full
constexpr int box_tape = 120;     // 0 taped, 1 pencil on the tape, 2 cut open
constexpr int levers = 140;       // levers 1 to 3 at 141 to 143, positions 0 to 5
constexpr int dustbin = 150;      // 0 nothing, 1 full lid on the bin, 2 empty lid taken back
constexpr int stand_flute = 160;  // 0 none, 1 half, 2 full

const std::string half_flute = "g0209it_fue_halfb";
const std::string full_flute = "g0216it_fue_fullb";
const std::string sharpened_pencil = "g0204it_enpitu2b";

// The rules of the desk, acting through the controller's operations.
class desk {
public:
    explicit desk(main_object& m) : m_(m) {}

    int& flag(int slot) { return m_.ev_f.at(static_cast<std::size_t>(slot)); }
    bool selected(const std::string& icon) const { return m_.select_i() == icon; }

    // Tests 1 and 2: either place at the foot of the shelf takes the half or the full flute.
    bool set_flute_at_shelf() {
        if (selected(half_flute)) {
            m_.play("g0000so_item_use1");
            flag(shelf_flute) = 1;
            m_.chpic("g0209it_nobo_fue_kakus_a", 2);
            m_.del_i(half_flute);
            m_.unvis1("g0209it_tobira");
            m_.unvis1("g0202it_nobo_fue_kakusi_a");
            return true;
        }
        if (selected(full_flute)) {
            m_.play("g0000so_item_use1");
            flag(shelf_flute) = 2;
            m_.unvis1("g0209it_nobo_fue_kakus_a");
            m_.del_i(full_flute);
            m_.unvis1("g0202it_nobo_fue_kakusi_a");
            m_.unvis1("g0202it_nobo_fue_kakusi_b");
            m_.unvis1("g0210it_fue");
            return true;
        }
        return false;
    }

    void shelf_climb() {
        if (set_flute_at_shelf()) return;
        if (flag(shelf_flute) == 1 || flag(shelf_flute) == 2) m_.disp_scene("g0210sc_tanaue");
    }

    // The door pushed aside by the half flute stays where it went.
    void shelf_take_back() {
        if (set_flute_at_shelf()) return;
        if (flag(shelf_flute) == 2) {
            flag(shelf_flute) = 0;
            m_.vis1("g0209it_nobo_fue_kakus_a");
            m_.item_get("g0216it_fue_full");
            show_flute_covers_at_shelf();
        } else if (flag(shelf_flute) == 1) {
            flag(shelf_flute) = 0;
            m_.chpic("g0209it_nobo_fue_kakus_a", 1);
            m_.item_get("g0209it_fue_half");
            show_flute_covers_at_shelf();
        }
    }

    void show_flute_covers_at_shelf() {
        m_.vis1("g0202it_nobo_fue_kakusi_a");
        m_.vis1("g0202it_nobo_fue_kakusi_b");
        m_.vis1("g0210it_fue");
    }

    // Test 3: the half flute falls short of the switch; the full one reaches it.
    void flute_at_stand() {
        const std::string place = "g0216it_nobo_fue_kakusi_a";
        if (selected(half_flute)) {
            m_.play("g0000so_item_use1");
            flag(stand_flute) = 1;
            m_.chpic(place, 3);
            m_.del_i(half_flute);
            m_.wait_mess(
                0.3f, " あともう少しで手が届きそうだ。, Just a little bit more to reach it!, 只差一點點手就能碰到了！");
            m_.unvis1("g0212it_nobo_fue_kakusi_a");
        } else if (selected(full_flute)) {
            m_.play("g0000so_item_use1");
            flag(stand_flute) = 2;
            m_.chpic(place, 1);
            m_.del_i(full_flute);
            m_.unvis1("g0212it_nobo_fue_kakusi_a");
            m_.unvis1("g0212it_nobo_fue_kakusi_b");
        } else if (flag(stand_flute) == 1 || flag(stand_flute) == 2) {
            const bool was_full = flag(stand_flute) == 2;
            flag(stand_flute) = 0;
            m_.chpic(place, 2);
            m_.item_get(was_full ? "g0216it_fue_full" : "g0209it_fue_half");
            m_.vis1("g0212it_nobo_fue_kakusi_a");
            m_.vis1("g0212it_nobo_fue_kakusi_b");
        }
    }

    // Test 4: only someone standing on the full flute reaches the lamp's switch.
    void lamp_switch() {
        if (flag(stand_flute) != 2) return;
        m_.play("g0000so_switch");
        for (auto* n : {"g0216it_switch", "g0216it_hikari", "g0202it_stand", "g0210it_hikari", "g0211it_tutu_naka"})
            m_.unvis1(n);
    }

    // Test 5: the switch goes in, then switches the sharpener on, which pushes its full lid out.
    void sharpener_switch() {
        if (selected("g0210it_kezuri_switchb")) {
            flag(sharpener) = 1;
            m_.play("g0000so_item_use2");
            m_.unvis1("g0203it_kezuri_switch");
            m_.unvis1("g0202it_kezuri_switch");
            m_.del_i("g0210it_kezuri_switchb");
        } else if (flag(sharpener) == 1) {
            flag(sharpener) = 2;
            m_.play("g0000so_item_use2");
            m_.chpic("g0203it_kezuri_futa_a", 1);
        }
    }

    // Test 6: the full lid comes out; the emptied lid goes back in.
    void sharpener_lid() {
        if (flag(sharpener) == 2) {
            flag(sharpener) = 3;
            m_.chpic("g0203it_kezuri_futa_a", 2);
            m_.unvis1("g0202it_kezuri_switch");
            m_.unvis1("g0202it_kezuri_futa_a");
            m_.item_get("g0203it_kezuri_futa_a");
        }
        if (selected("g0203it_kezuri_futa_db")) {
            flag(sharpener) = 4;
            m_.play("g0000so_item_use1");
            m_.del_i("g0203it_kezuri_futa_db");
            for (auto* n :
                 {"g0203it_kezuri_futa_a", "g0203it_kezuri_lump", "g0202it_kezuri_lump", "g0202it_kezuri_futa_c"})
                m_.unvis1(n);
        }
    }

    // Test 7: the pencil goes in blunt and comes out sharp two seconds later.
    void sharpen_pencil() {
        if (!selected("g0204it_enpitub") || flag(sharpener) != 4) return;
        flag(sharpener) = 5;
        m_.play("g0000so_enpitukezuri");
        m_.del_i("g0204it_enpitub");
        m_.unvis1("g0203it_kezuri_enpitu");
        m_.wait_vis("g0203it_kezuri_enpitu", 2);
        m_.unvis1("g0203it_chara_kakusi");
        m_.wait_vis("g0203it_chara_kakusi", 2);
        m_.wait_get("g0204it_enpitu2", 2);
    }

    // Test 8: the full lid is emptied into the bin, then taken back empty.
    void dustbin_lid() {
        if (selected("g0203it_kezuri_futa_ab")) {
            flag(dustbin) = 1;
            m_.play("g0000so_item_use2");
            m_.chpic("g0215it_kezuri1", 1);
            m_.del_i("g0203it_kezuri_futa_ab");
        } else if (flag(dustbin) == 1) {
            flag(dustbin) = 2;
            m_.chpic("g0215it_kezuri1", 2);
            m_.item_get("g0203it_kezuri_futa_d");
        }
    }

    // Test 9: once the lid is back in hand, the shavings are left in the bin out of sight.
    void leave_dustbin() {
        if (flag(dustbin) == 2) m_.unvis1("g0215it_kezuri1");
    }

    // Test 10: one dot per tap, and only with the sharpened pencil. The dot just tapped stays
    // chosen; the other group's choice is used up by the line it draws.
    void dot(const std::string& en) {
        for (int j = 1; j <= 6; ++j) {
            if (!selected(sharpened_pencil)) continue;
            if (en != "g0205it_pset_0" + std::to_string(j)) continue;
            engine::log_line("点 " + std::to_string(j));
            for (int m = 1; m <= 6; ++m) marker(m).set_tint({1, 1, 1, 0});
            marker(j).set_tint({1, 1, 1, 1});
            if (j <= 3) {
                flag(left_dot) = j;
                if (flag(right_dot) >= 1) {
                    draw_line();
                    flag(right_dot) = 0;
                }
            } else {
                flag(right_dot) = j - 3;
                if (flag(left_dot) >= 1) {
                    draw_line();
                    flag(left_dot) = 0;
                }
            }
            return;
        }
    }

    void draw_line() {
        const std::string line =
            "g0205it_line_" + std::to_string(flag(left_dot)) + "_" + std::to_string(flag(right_dot));
        m_.play("g0000so_shapen");
        engine::log_line("線を引く " + line);
        m_.vis1(line);
    }

    // Test 11: leaving the memo forgets the chosen dots; the lines stay drawn.
    void leave_memo() {
        for (int m = 1; m <= 6; ++m) {
            flag(left_dot) = 0;
            flag(right_dot) = 0;
            marker(m).set_tint({1, 1, 1, 0});
        }
    }

    // Test 12: the sharpened pencil is set on the tape, the next tap cuts it, then the box opens.
    void cardboard_box() {
        if (flag(box_tape) == 1) {
            m_.play("g0000so_hasami");
            flag(box_tape) = 2;
            m_.unvis1("g0212ch_danbol1");
            m_.vis1("g0212ch_danbol2");
            m_.chpic("g0212it_damboll", 1);
        } else if (flag(box_tape) == 2) {
            m_.disp_scene("g0213sc_damboll_naka");
        } else if (flag(box_tape) == 0 && selected(sharpened_pencil)) {
            flag(box_tape) = 1;
            m_.vis1("g0212ch_danbol1");
        } else {
            m_.wait_mess(0,
                         " 尖った物があれば\n 箱のテープを破れそうだ。, If there is something sharp then\n I can cut "
                         "the tape on the box., "
                         "如果有尖銳的東西好像就\n 可以把箱子上的膠帶割破。");
        }
    }

    // Test 13.
    void ruler_on_memo() {
        if (!selected("g0213it_jyogib")) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0206it_jyogi");
        m_.del_i("g0213it_jyogib");
    }

    bool objet_solved() {
        return flag(objet) == 1 && flag(objet + 1) == 1 && flag(objet + 2) == 0 && flag(objet + 3) == 1 &&
               flag(objet + 4) == 0;
    }

    // Test 14: a pattern set before the part goes in opens the lid as the part goes in.
    void objet_part_in() {
        if (!selected("g0210it_obj_2b")) return;
        flag(objet) = 1;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0208it_obje_2d");
        m_.del_i("g0210it_obj_2b");
        if (objet_solved()) m_.unvis1("g0208it_obje_futa");
    }

    // Test 15: each part flips between its two faces.
    void objet_part(int n) {
        int& part = flag(objet + n);
        part = part == 0 ? 1 : 0;
        m_.play("g0000so_robo_dance");
        m_.chpic("g0208it_obje_" + std::to_string(n), part + 1);
        if (objet_solved()) {
            m_.play("g0000so_item_use1");
            m_.unvis1("g0208it_obje_futa");
        }
    }

    // Test 16.
    void lever_in() {
        if (!selected("g0213it_lever_bb")) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0214it_lever_2_but");
        m_.del_i("g0213it_lever_bb");
        m_.chpic("g0214it_lever_2", 1);
        m_.unvis1("g0216it_lever_ao");
    }

    // Test 17: a lever steps through positions 0 to 5 and round again; 2, 5, 3 opens the drawer.
    void lever(int n) {
        int& position = flag(levers + n);
        position += 1;
        if (position >= 6) position = 0;
        m_.play("g0000so_item_use2");
        m_.chpic("g0214it_lever_" + std::to_string(n), position + 1);
        if (flag(levers + 1) == 2 && flag(levers + 2) == 5 && flag(levers + 3) == 3) {
            m_.play("g0000so_item_use1");
            for (auto* o : {"g0214it_hikidasi", "g0214it_lever_1", "g0214it_lever_2", "g0214it_lever_3"}) m_.unvis1(o);
        }
    }

    // Test 18: a key blinks as it is pressed; the display takes eight digits at most.
    void calculator_digit(int d) {
        const std::string key = "g0207it_" + std::to_string(d);
        m_.play("g0000so_switch");
        m_.unvis1(key);
        m_.wait_vis(key, 0.2f);
        if (flag(calculator) > 99999999) return;
        flag(calculator) += d;
        show_on_calculator(std::to_string(flag(calculator)));
        flag(calculator) *= 10;
    }

    // At resume: the calculator's display and the chosen dot, which the save does not hold.
    void resume() {
        if (!named("g0207it_futa").active_self()) show_on_calculator("");
        else if (flag(calculator) != 0) show_on_calculator(std::to_string(flag(calculator) / 10));
        // A tap chooses one dot and draws away the other group's choice: one at most is chosen.
        if (flag(left_dot) >= 1) marker(flag(left_dot)).set_tint({1, 1, 1, 1});
        if (flag(right_dot) >= 1) marker(flag(right_dot) + 3).set_tint({1, 1, 1, 1});
    }

    // Test 19: the right number opens the calculator's lid; any other clears the display.
    void calculator_enter() {
        m_.play("g0000so_switch");
        m_.unvis1("g0207it_E");
        m_.wait_vis("g0207it_E", 0.2f);
        if (flag(calculator) == 27830) {
            m_.play("g0000so_item_use2");
            show_on_calculator("");
            m_.unvis1("g0207it_futa");
            return;
        }
        flag(calculator) = 0;
        show_on_calculator("0");
    }

private:
    engine::object& named(const std::string& name) const {
        auto* o = m_.go(name);
        if (!o) throw engine::missing_object(name);
        return *o;
    }

    engine::object& marker(int m) const { return named("g0205ch_enpitu" + std::to_string(m)); }

    void show_on_calculator(const std::string& text) const {
        auto* display = named("g0207_keisanki_txt").first_text_object();
        if (!display) throw engine::missing_object("g0207_keisanki_txt has no text");
        display->set_text(text);
    }

    main_object& m_;
};

}  // namespace

void main_object::resume_stage2() { desk{*this}.resume(); }

void main_object::ev2(const std::string& en) {
    engine::log_line("イベント2呼ばれた " + en);
    get_world().res().release_unused();
    desk d{*this};

    if (en == "g0210it_tanaue_but") d.shelf_climb();
    if (en == "g0210it_fue_but") d.shelf_take_back();
    if (en == "g0216it_nobo_fue_kakusi_a") d.flute_at_stand();
    if (en == "g0216it_switch") d.lamp_switch();
    if (en == "g0203it_kezuri_switch_but") d.sharpener_switch();
    if (en == "g0203it_kezuri_futa_a") d.sharpener_lid();
    if (en == "g0203it_kezuri_enpitu_but") d.sharpen_pencil();
    if (en == "g0215it_gomibuta_but") d.dustbin_lid();
    if (en == "g0215et_yajirusi_d") d.leave_dustbin();
    d.dot(en);
    if (en == "g0205et_yajirusi_d") d.leave_memo();
    if (en == "g0212it_damboll") d.cardboard_box();
    if (en == "g0206it_jyogi_but") d.ruler_on_memo();
    if (en == "g0208it_obje_2d") d.objet_part_in();
    for (int n = 1; n <= 4; ++n)
        if (en == "g0208it_obje_" + std::to_string(n)) d.objet_part(n);
    if (en == "g0214it_lever_2_but") d.lever_in();
    for (int n = 1; n <= 3; ++n)
        if (en == "g0214it_lever_" + std::to_string(n)) d.lever(n);
    for (int digit = 0; digit <= 9; ++digit)
        if (en == "g0207it_" + std::to_string(digit)) d.calculator_digit(digit);
    if (en == "g0207it_E") d.calculator_enter();
}

}  // namespace game
