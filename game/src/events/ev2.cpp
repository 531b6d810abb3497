// Stage 2's taps, the desk: the flute as a ladder, the lamp, the sharpener and the dustbin, the
// dots, the cardboard box, the ruler, the objet, the drawer's levers and the calculator.
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/flags/stage2.hpp"
#include "game/main_object.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

namespace game {

namespace {

using namespace stage2;

const std::string half_flute = "g0209it_fue_halfb";
const std::string full_flute = "g0216it_fue_fullb";
const std::string sharpened_pencil = "g0204it_enpitu2b";

// The rules of the desk, acting through the controller's operations.
class desk : public stage_rules {
public:
    using stage_rules::stage_rules;

    // Either place at the foot of the shelf takes the half or the full flute.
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

    // The half flute falls short of the switch; the full one reaches it.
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

    // Only someone standing on the full flute reaches the lamp's switch.
    void lamp_switch() {
        if (flag(stand_flute) != 2) return;
        m_.play("g0000so_switch");
        for (auto* n : {"g0216it_switch", "g0216it_hikari", "g0202it_stand", "g0210it_hikari", "g0211it_tutu_naka"})
            m_.unvis1(n);
    }

    // The switch goes in, then switches the sharpener on, which pushes its full lid out.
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

    // The full lid comes out; the emptied lid goes back in.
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

    // The pencil goes in blunt and comes out sharp two seconds later.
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

    // The full lid is emptied into the bin, then taken back empty.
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

    // Once the lid is back in hand, the shavings are left in the bin out of sight.
    void leave_dustbin() {
        if (flag(dustbin) == 2) m_.unvis1("g0215it_kezuri1");
    }

    // One dot per tap, and only with the sharpened pencil. The dot just tapped stays
    // chosen; the other group's choice is used up by the line it draws.
    void dot(int j) {
        if (!selected(sharpened_pencil)) return;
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
    }

    void draw_line() {
        const std::string line =
            "g0205it_line_" + std::to_string(flag(left_dot)) + "_" + std::to_string(flag(right_dot));
        m_.play("g0000so_shapen");
        engine::log_line("線を引く " + line);
        m_.vis1(line);
    }

    // Leaving the memo forgets the chosen dots; the lines stay drawn.
    void leave_memo() {
        for (int m = 1; m <= 6; ++m) {
            flag(left_dot) = 0;
            flag(right_dot) = 0;
            marker(m).set_tint({1, 1, 1, 0});
        }
    }

    // The sharpened pencil is set on the tape, the next tap cuts it, then the box opens.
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

    // The ruler is laid on the colour memo.
    void ruler_on_memo() {
        if (!selected("g0213it_jyogib")) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0206it_jyogi");
        m_.del_i("g0213it_jyogib");
    }

    bool objet_solved() { return flag(objet) == 1 && holds(objet + 1, objet_faces); }

    // A pattern set before the part goes in opens the lid as the part goes in.
    void objet_part_in() {
        if (!selected("g0210it_obj_2b")) return;
        flag(objet) = 1;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0208it_obje_2d");
        m_.del_i("g0210it_obj_2b");
        if (objet_solved()) m_.unvis1("g0208it_obje_futa");
    }

    // Each part flips between its two faces.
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

    // The missing lever goes into the drawer's second slot.
    void lever_in() {
        if (!selected("g0213it_lever_bb")) return;
        m_.play("g0000so_item_use2");
        m_.unvis1("g0214it_lever_2_but");
        m_.del_i("g0213it_lever_bb");
        m_.chpic("g0214it_lever_2", 1);
        m_.unvis1("g0216it_lever_ao");
    }

    // A lever steps through positions 0 to 5 and round again; 2, 5, 3 opens the drawer.
    void lever(int n) {
        int& position = flag(levers + n);
        position += 1;
        if (position >= 6) position = 0;
        m_.play("g0000so_item_use2");
        m_.chpic("g0214it_lever_" + std::to_string(n), position + 1);
        if (flag(levers + 1) == lever_code[0] && flag(levers + 2) == lever_code[1] &&
            flag(levers + 3) == lever_code[2]) {
            m_.play("g0000so_item_use1");
            for (auto* o : {"g0214it_hikidasi", "g0214it_lever_1", "g0214it_lever_2", "g0214it_lever_3"}) m_.unvis1(o);
        }
    }

    // A key blinks as it is pressed; the display takes eight digits at most.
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

    // The right number opens the calculator's lid; any other clears the display.
    void calculator_enter() {
        m_.play("g0000so_switch");
        m_.unvis1("g0207it_E");
        m_.wait_vis("g0207it_E", 0.2f);
        if (flag(calculator) == calculator_code * 10) {
            m_.play("g0000so_item_use2");
            show_on_calculator("");
            m_.unvis1("g0207it_futa");
            return;
        }
        flag(calculator) = 0;
        show_on_calculator("0");
    }

private:
    engine::object& marker(int m) const { return named("g0205ch_enpitu" + std::to_string(m)); }

    void show_on_calculator(const std::string& text) const { show_text("g0207_keisanki_txt", text); }
};

const auto desk_taps = tap_table<desk>{}
                           .on("g0210it_tanaue_but", &desk::shelf_climb)
                           .on("g0210it_fue_but", &desk::shelf_take_back)
                           .on("g0216it_nobo_fue_kakusi_a", &desk::flute_at_stand)
                           .on("g0216it_switch", &desk::lamp_switch)
                           .on("g0203it_kezuri_switch_but", &desk::sharpener_switch)
                           .on("g0203it_kezuri_futa_a", &desk::sharpener_lid)
                           .on("g0203it_kezuri_enpitu_but", &desk::sharpen_pencil)
                           .on("g0215it_gomibuta_but", &desk::dustbin_lid)
                           .on("g0215et_yajirusi_d", &desk::leave_dustbin)
                           .on_numbered("g0205it_pset_0", 1, 6, &desk::dot)
                           .on("g0205et_yajirusi_d", &desk::leave_memo)
                           .on("g0212it_damboll", &desk::cardboard_box)
                           .on("g0206it_jyogi_but", &desk::ruler_on_memo)
                           .on("g0208it_obje_2d", &desk::objet_part_in)
                           .on_numbered("g0208it_obje_", 1, 4, &desk::objet_part)
                           .on("g0214it_lever_2_but", &desk::lever_in)
                           .on_numbered("g0214it_lever_", 1, 3, &desk::lever)
                           .on_numbered("g0207it_", 0, 9, &desk::calculator_digit)
                           .on("g0207it_E", &desk::calculator_enter);

}  // namespace

void main_object::resume_stage2() { desk{*this}.resume(); }

std::vector<std::string> stage2_event_names() { return desk_taps.names(); }

void main_object::ev2(const std::string& en) {
    engine::log_line("イベント2呼ばれた " + en);
    get_world().res().release_unused();
    desk d{*this};
    desk_taps.route(d, en);
}

}  // namespace game
