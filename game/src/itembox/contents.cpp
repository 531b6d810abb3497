// The held icons on their slot markers, selection with the cursor, the double tap that opens
// the enlarged view and its closing, and the lookup of a held icon.
#include <string>

#include "box_places.hpp"
#include "decimal.hpp"
#include "double_tap.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/itembox_object.hpp"
#include "game/names.hpp"
#include "game/selection_questions.hpp"

namespace game {

using engine::log_line;

namespace {
constexpr const char* close_control = "g0000et_itemscale_but";
constexpr const char* slot_prefix = "g0000et_item_";
// The close control waits at the top right corner, outside the screen, while the view is shut.
constexpr engine::vec3 close_parked{540, 960, 0};
}  // namespace

itembox_object::itembox_object(engine::settings_reader&) {}

void itembox_object::start() {
    log_line("****************itembox start ");
    make_data();
    log_line("初回　");
    set_up_cards();
}

engine::object& itembox_object::active(const std::string& name) const {
    auto* o = get_world().find_active(name);
    if (!o) throw engine::missing_object(name);
    return *o;
}

void itembox_object::item_disp() {
    // The stage file places the slot markers; the box only follows them.
    for (std::size_t k = 0; k < i_name.size(); ++k) {
        auto slot = active(slot_prefix + std::to_string(k)).world_position();
        log_line("アイテムボックスアイテム名　" + i_name[k]);
        auto& icon = active(i_name[k]);
        icon.set_world_position(slot);
        itembox::scene_part(icon).s_pos = slot;
    }
}

void itembox_object::icon_push(const std::string& name) {
    i_select2 = name;
    log_line("セレクト　" + name);
    active(itembox::cursor).set_world_position(active(name).world_position());
    // A combination leaves the result selected and the cursor parked; otherwise the tapped icon
    // becomes the selection (tapping the selected one again keeps it).
    if (!combine()) i_select = i_select2;
}

void itembox_object::icon_w_push() {
    const double now = get_world().stage_time();
    // A second quick tap opens the view only on the icon still selected.
    if (!i_select_w.empty()) selection_questions::note(i_select_w);
    if (double_tap(ta_s_time, now) && i_select_w == i_select && !i_select.empty()) {
        auto& icon = active(i_select);
        // Second to last: above every other child of the box but the close control.
        icon.set_sibling_index(owner().child_count() - 2);
        auto p = icon.world_position();
        // Doubled, an icon near an edge or the top would leave the screen: pull it in.
        if (p.x < -199) p.x = -175;
        else if (p.x > 199) p.x = 175;
        if (p.y > 414) p.y = 383;
        icon.set_world_position(p);
        icon.set_local_scale({2, 2, 1});
        active(close_control).set_world_position({0, 0, 0});
        raise_over_buttons();
        log_line("ダブルタップOK　" + i_select + " " + decimal(ta_s_time) + " " + decimal(now));
        // Forgotten, so that a third quick tap does not open the view again.
        i_select_w.clear();
    } else {
        i_select_w = i_select;
    }
    ta_s_time = now;
}

void itembox_object::icon_reposi() {
    auto& icon = active(i_select2);
    icon.set_local_scale({1, 1, 1});
    icon.set_world_position(itembox::scene_part(icon).s_pos);
    active(close_control).set_world_position(close_parked);
    if (lowered_index >= 0) owner().set_sibling_index(lowered_index);
    lowered_index = -1;
}

void itembox_object::raise_over_buttons() {
    // The box lies below the map and the buttons along the top; while an icon is enlarged its
    // close control must catch every tap, so the box goes just below the system elements (the
    // confirmation window first among them), which stay above it.
    auto* first_system = get_world().find_any(names::mess_but);
    if (!first_system || first_system->parent() != owner().parent()) throw engine::missing_object(names::mess_but);
    if (lowered_index < 0) lowered_index = owner().sibling_index();
    const int above = first_system->sibling_index();
    owner().set_sibling_index(above > lowered_index ? above - 1 : above);
}

int itembox_object::slot_count() const {
    int k = 0;
    while (get_world().find_active(slot_prefix + std::to_string(k))) ++k;
    return k;
}

bool itembox_object::is_icon(const std::string& name) const {
    // An icon is a child of the box that a tap selects.
    for (auto& child : owner().children()) {
        if (child->name() != name || !child->get<common_object>()) continue;
        for (auto& c : child->tap_calls())
            if (c.op == "itembox_object.icon_push") return true;
    }
    return false;
}

int itembox_object::item_exit(const std::string& name) const {
    int found = -1;
    for (std::size_t k = 0; k < i_name.size(); ++k)
        if (i_name[k] == name) found = static_cast<int>(k);
    return found;
}

}  // namespace game
