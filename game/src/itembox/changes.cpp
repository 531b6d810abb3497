// Changes of the box's contents: pick-up with sound and sparkle, taking out, changing one icon
// into another, and the combination rules of the stage table that join two icons into a third.
#include <algorithm>
#include <string>

#include "box_places.hpp"
#include "comma_fields.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/itembox_object.hpp"
#include "game/selection_questions.hpp"
#include "stages/stage_table.hpp"

namespace game {

using engine::log_line;

namespace {

constexpr const char* sparkle = "g0000et_item_ef01";
constexpr const char* pick_up_sound = "g0000so_get3";

}  // namespace

void itembox_object::make_data() {
    for (auto& stage : stage_table::entries)
        for (auto* r : stage.combinations) i_comb.emplace_back(r);
}

void itembox_object::play(const std::string& name) {
    log_line("サウンド再生２" + name);
    get_world().play_audio(active(name));
}

void itembox_object::item_get(const std::string& name) {
    play(pick_up_sound);
    i_name.push_back(name + "b");
    item_disp();
    item_eff(name + "b");
}

void itembox_object::item_get_ne(const std::string& name) {
    i_name.push_back(name + "b");
    item_disp();
}

void itembox_object::del_i(const std::string& name) {
    // Everything but the removal happens for a name that is not held too: stage 4 puts a scene
    // object away this way.
    active(name).set_world_position(itembox::park_position);
    active(itembox::cursor).set_world_position(itembox::park_position);
    if (auto it = std::find(i_name.begin(), i_name.end(), name); it != i_name.end()) i_name.erase(it);
    i_select.clear();
    item_disp();
}

void itembox_object::park(engine::object& o) { o.set_world_position(itembox::park_position); }

void itembox_object::item_cha(const std::string& name1, const std::string& name2) {
    auto it = std::find(i_name.begin(), i_name.end(), name1);
    if (it == i_name.end()) {
        // The stage scripts only change held icons; a change of anything else is left alone.
        log_line("所持していないアイテムの変更 " + name1 + " " + name2);
        return;
    }
    active(name1).set_world_position(itembox::park_position);
    *it = name2;
    i_select = name2;
    // The cursor stays where it is: it still frames the slot, which now shows name2.
    item_disp();
    item_eff(name2);
}

bool itembox_object::combine() {
    for (auto& text : i_comb) {
        auto parts = comma_fields(text);
        if (parts.size() != 3) continue;
        const std::string &a = parts[0], &b = parts[1], &r = parts[2];
        // The tapped icon combines with its partner, if that is the one selected.
        if (i_select2 == b) selection_questions::note(a);
        if (i_select2 == a) selection_questions::note(b);
        if ((i_select == a && i_select2 == b) || (i_select == b && i_select2 == a)) {
            play(pick_up_sound);
            // The earlier selection leaves first, so the tapped icon changes in the closed-up list.
            // Copies: del_i clears the selection that a reference would still point at.
            const std::string selected = i_select, tapped = i_select2;
            del_i(selected);
            item_cha(tapped, r);
            return true;
        }
    }
    return false;
}

void itembox_object::item_comb() { combine(); }

void itembox_object::item_eff(const std::string& name) {
    owner().start_routine(item_eff_co(active(name).world_position()));
}

engine::routine itembox_object::item_eff_co(engine::vec3 p) {
    // Each wait is shorter than a frame, so the sparkle is on and off on alternate frames.
    for (int i = 0; i < 4; ++i) {
        active(sparkle).set_world_position(p);
        co_await engine::wait_seconds(0.02);
        active(sparkle).set_world_position(itembox::park_position);
        co_await engine::wait_seconds(0.02);
    }
}

}  // namespace game
