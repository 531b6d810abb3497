/*
 * Deals with the views that open over a scene: the question windows of the top buttons, the map,
 * the message and the enlarged icon. While none is open, a button's plain tap can be replaced by
 * the whole round trips of view_actions, and fold_closed_window drops what a closed window leaves
 * in the record. closing_taps gives the script that closes a view already open.
 */
#include "explore_views.hpp"

#include <algorithm>

#include "explore_state.hpp"
#include "game/itembox_object.hpp"
#include "game/map_object.hpp"
#include "game/names.hpp"

namespace app {
namespace {

// A button and the yes answer of the question it asks; the no answer is shared by them all.
struct top_button {
    const char* button;
    const char* yes;
};
constexpr top_button top_buttons[] = {
    {"g0000et_saveicon", game::names::yes_save},
    {"g0000et_homeicon", game::names::yes_home},
    {"g0000et_bridge", game::names::yes_bed},
};
constexpr const char* answer_no = "g0000et_yajirusi_no";
constexpr const char* map_button = "g0000et_map_but";
constexpr const char* enlarged_close = "g0000et_itemscale_but";

const top_button* top_button_named(const std::string& name) {
    auto b = std::find_if(std::begin(top_buttons), std::end(top_buttons),
                          [&](const top_button& t) { return name == t.button; });
    // The result points into the table itself, which lets view_actions compare entries by address.
    return b == std::end(top_buttons) ? nullptr : b;
}

bool map_open(engine::world& w) {
    auto* o = w.find_active(game::names::map);
    auto* m = o ? o->get<game::map_object>() : nullptr;
    // An active map object is not enough: with mf other than 1 the map counts as closed.
    return m && m->mf == 1;
}

bool item_enlarged(engine::world& w) {
    auto* o = w.find_active(game::names::itembox);
    auto* box = o ? o->get<game::itembox_object>() : nullptr;
    return box && box->enlarged();
}

}  // namespace

bool view_open(engine::world& w) {
    return w.find_active(game::names::mess_but) || w.find_active(game::names::mess) || map_open(w) || item_enlarged(w);
}

void fold_closed_window(engine::world& w, game::save_record& r) {
    // With the window open, the hidden answers still matter to the next tap, so the record stays
    // exact.
    if (w.find_active(game::names::mess_but)) return;
    std::erase_if(r.hidden, [](const std::string& name) {
        return name == answer_no ||
               std::any_of(std::begin(top_buttons), std::end(top_buttons),
                           [&](const top_button& b) { return name == b.yes; }) ||
               name == game::names::yes_delete;
    });
}

// Closes one view per call, so a caller with several open has to ask again after the taps. The
// leading settle lets the result follow other script lines; with nothing open it is empty.
std::string closing_taps(engine::world& w) {
    std::string close;
    // The enlarged icon's close control lies over the window and the map.
    if (item_enlarged(w)) close = enlarged_close;
    else if (w.find_active(game::names::mess_but)) close = answer_no;
    else if (map_open(w)) close = map_button;
    else if (w.find_active(game::names::mess)) close = game::names::mess;
    return close.empty() ? "" : "settle\n" + taps_in_turn({close});
}

bool opens_view(const std::string& name) { return name == map_button || top_button_named(name); }

std::vector<std::string> view_actions(const std::string& button, const std::vector<std::string>& reachable) {
    if (button == map_button) {
        std::string map = game::names::map;
        // Opens the map, double-taps it and closes it. Each part ends in its own wait, so
        // neighbouring taps do not merge.
        return {taps_in_turn({map_button}) + "tap " + map + "\ntap-now " + map + "\nwait 0.6\n" +
                taps_in_turn({map_button})};
    }
    auto* asked = top_button_named(button);
    if (!asked) return {};
    std::vector<std::string> out{taps_in_turn({asked->button, asked->yes}), taps_in_turn({asked->button, answer_no})};
    // A second question can be asked over the first without answering it. With all three buttons
    // reachable, one button yields four actions: yes, no, and a switch to each of the others.
    for (auto& over : top_buttons)
        if (&over != asked && std::find(reachable.begin(), reachable.end(), over.button) != reachable.end())
            out.push_back(taps_in_turn({asked->button, over.button, over.yes}));
    return out;
}

}  // namespace app
