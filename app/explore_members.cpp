#include "explore_members.hpp"

#include <algorithm>
#include <initializer_list>

#include "explore_state.hpp"
#include "explore_views.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace app {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Whether every held icon can be selected from every other: a tap on an icon selects it unless
// it combines with the selected one, so the icons that do not combine must join them all.
bool selections_reach_each_other(const game::itembox_object& box) {
    auto combine = [&](const std::string& a, const std::string& b) {
        for (auto& rule : box.i_comb) {
            auto comma = rule.find(',');
            auto second = rule.find(',', comma + 1);
            if (comma == std::string::npos || second == std::string::npos) continue;
            auto x = rule.substr(0, comma), y = rule.substr(comma + 1, second - comma - 1);
            if ((x == a && y == b) || (x == b && y == a)) return true;
        }
        return false;
    };
    const auto& held = box.i_name;
    if (held.empty()) return true;
    std::vector<bool> reached(held.size(), false);
    std::vector<std::size_t> queue{0};
    reached[0] = true;
    for (std::size_t at = 0; at < queue.size(); ++at)
        for (std::size_t k = 0; k < held.size(); ++k)
            if (!reached[k] && !combine(held[queue[at]], held[k])) {
                reached[k] = true;
                queue.push_back(k);
            }
    return queue.size() == held.size();
}

explore_outcome fold_error(const std::string& way, const state_digest& key, const fold_place& at,
                           const std::string& what) {
    explore_outcome o;
    o.action = way;
    o.key = key;
    o.scene = at.scene;
    o.selection = at.selection;
    o.errors.push_back("the scene and selection fold does not hold: " + what);
    return o;
}

// The walk over one folded state's members.
class walk {
public:
    walk(member_reach& reach, const state_digest& key) : reach_(reach), key_(key) {}

    member_walk run() {
        auto first = reach_.actions_at("");
        first_ = first.place;
        fold_selection_ = !first_.selection.empty() && !first_.selection_apart;
        find_selections(first);
        // Every scene a tap shows without changing anything else, the arrows' first, each from
        // the selection it was reached with, and every tap in it; the members' scenes are those
        // that lead back to the first. A scene that is only led to is another state, entered
        // there.
        scenes_.push_back({first_.scene, "", first_.selection, {}});
        seen_.push_back(first);
        walk_scenes({&member_actions::arrows});
        walk_scenes({&member_actions::arrows, &member_actions::scene});
        auto folded = scenes_leading_back();
        try_other_icon_actions();
        for (auto& a : first.globals) try_everywhere(0, a, true);
        for (auto i : folded)
            if (i > 0)
                for (auto& [selection, a] : raced_) try_with(i, selection, a, false);
        check_selections_met();
        for (auto i : folded) {
            out_.scenes.push_back(scenes_[i].name);
            out_.scene_ways.push_back(scenes_[i].way + selection_way(scenes_[i].selection, first_.selection));
        }
        return std::move(out_);
    }

private:
    struct scene_member {
        std::string name;
        std::string way;                // from the first member
        std::string selection;          // the selection that way leaves
        std::vector<std::size_t> next;  // the scenes a tap shows from this one
    };
    struct selection_move {
        std::string from, to, action;
    };

    bool same_state(const explore_outcome& o) const { return !o.left && o.key == key_; }
    bool selection_met(const std::string& name) const { return contains(selections_, name); }
    static bool kept_apart(const member_try& t) {
        return std::any_of(t.outcomes.begin(), t.outcomes.end(), [](auto& o) { return !o.left && o.selection_apart; });
    }

    // The selections the icons' taps reach in the first scene, each tap tried from each. What
    // a second tap does while an icon's sparkle runs depends on the scene: those actions are
    // tried in each.
    void find_selections(const member_actions& first) {
        selections_.push_back(first_.selection);
        for (std::size_t i = 0; i < selections_.size(); ++i) {
            auto from = selections_[i];
            auto way = selection_way(first_.selection, from);
            at_selection_.push_back(i == 0 ? first : enter(way, first_.scene, from));
            if (!fold_selection_) continue;
            for (auto& a : at_selection_[i].icons)
                if (selects(a)) try_icon(from, way, a);
        }
        if (fold_selection_)
            for (auto& icon : first.held)
                if (!selection_met(icon))
                    out_.outcomes.push_back(
                        fold_error("", key_, first_, "no way selects " + icon + " from the others"));
    }

    // The icons' other actions (each double tap, and every tap where the selection is not
    // folded) in the first scene with each selection.
    void try_other_icon_actions() {
        for (std::size_t i = 0; i < selections_.size(); ++i)
            for (auto& a : at_selection_[i].icons)
                if (!fold_selection_ || !selects(a))
                    try_icon(selections_[i], selection_way(first_.selection, selections_[i]), a);
    }

    static bool selects(const std::string& icon_action) { return icon_action.find("tap-now") == std::string::npos; }

    void try_icon(const std::string& from, const std::string& way, const std::string& action) {
        auto t = reach_.try_at(way, action);
        auto& plain = t.outcomes.front();
        if (fold_selection_ && same_state(plain) && plain.scene == first_.scene && plain.selection != from) {
            moves_.push_back({from, plain.selection, plain.action});
            if (!selection_met(plain.selection)) selections_.push_back(plain.selection);
        }
        if (t.outcomes.size() > 1) raced_.emplace_back(from, action);
        keep(t, way, true);
    }

    // The taps that lead from one selection to another, the shortest found; the icons' taps do
    // the same in every scene.
    std::string selection_way(const std::string& from, const std::string& to) const {
        std::vector<std::pair<std::string, std::string>> reached{{from, ""}};
        for (std::size_t i = 0; i < reached.size(); ++i) {
            if (reached[i].first == to) return reached[i].second;
            for (auto& m : moves_)
                if (m.from == reached[i].first &&
                    std::none_of(reached.begin(), reached.end(), [&](auto& r) { return r.first == m.to; }))
                    reached.emplace_back(m.to, reached[i].second + m.action + "settle\n");
        }
        return {};
    }

    // A member entered, checked to stand where its way should lead.
    member_actions enter(const std::string& way, const std::string& scene, const std::string& selection) {
        auto at = reach_.actions_at(way);
        if (at.place.scene != scene || at.place.selection != selection)
            out_.outcomes.push_back(fold_error(way, key_, at.place,
                                               "the way to " + scene + " with " + selection + " selected leads to " +
                                                   at.place.scene + " with " + at.place.selection));
        return at;
    }

    // The action tried in the scene with the given selection; the scenes it shows without
    // changing anything else are found.
    member_try try_with(std::size_t at_scene, const std::string& selection, const std::string& action,
                        bool every_scene) {
        auto way = scenes_[at_scene].way;
        if (selection != scenes_[at_scene].selection) {
            way += selection_way(scenes_[at_scene].selection, selection);
            enter(way, scenes_[at_scene].name, selection);
        }
        auto t = reach_.try_at(way, action);
        for (auto& o : t.outcomes) {
            if (!same_state(o) || o.scene == scenes_[at_scene].name) continue;
            auto to = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& m) { return m.name == o.scene; });
            auto k = static_cast<std::size_t>(to - scenes_.begin());
            if (to == scenes_.end()) scenes_.push_back({o.scene, way + o.action + "settle\n", o.selection, {}});
            scenes_[at_scene].next.push_back(k);
        }
        auto copy = t;
        keep(t, way, every_scene);
        return copy;
    }

    // An action tried with the selection its scene was reached with and, as the rules'
    // questions tell, with the others: each icon asked about, and one not asked about, which
    // stands for all the others. Where an outcome keeps the selection in its key, the others
    // lead apart, and all are tried.
    void try_everywhere(std::size_t at_scene, const std::string& action, bool every_scene) {
        const auto base = scenes_[at_scene].selection;
        auto t = try_with(at_scene, base, action, every_scene);
        if (!fold_selection_) return;
        auto asked = t.asked;
        bool apart = kept_apart(t);
        std::vector<std::string> tried{base};
        bool unasked_tried = !contains(asked, base);
        for (;;) {
            auto next = std::find_if(selections_.begin(), selections_.end(), [&](auto& s) {
                return !contains(tried, s) && (apart || contains(asked, s) || !unasked_tried);
            });
            if (next == selections_.end()) return;
            auto selection = *next;
            tried.push_back(selection);
            auto u = try_with(at_scene, selection, action, every_scene);
            if (!contains(u.asked, selection)) unasked_tried = true;
            for (auto& icon : u.asked)
                if (!contains(asked, icon)) asked.push_back(icon);
            apart = apart || kept_apart(u);
        }
    }

    // The outcomes kept, each action written from the first member; `every_scene` for the plain
    // action of an icon or a button along the top, which stands for the same in each scene.
    void keep(member_try& t, const std::string& way, bool every_scene) {
        for (auto& o : t.outcomes) {
            o.action = way + o.action;
            o.every_scene = every_scene && &o == &t.outcomes.front();
            out_.outcomes.push_back(std::move(o));
        }
    }

    // The actions of the kinds given in every scene found, each action once in each scene, and
    // in the scenes they show, until no other scene is found.
    using action_kind = std::vector<std::string> member_actions::*;
    void walk_scenes(std::initializer_list<action_kind> kinds) {
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            if (i == seen_.size()) seen_.push_back(enter(scenes_[i].way, scenes_[i].name, scenes_[i].selection));
            if (i == tried_.size()) tried_.emplace_back();
            for (auto kind : kinds)
                for (auto& a : seen_[i].*kind)
                    if (!contains(tried_[i], a)) {
                        tried_[i].push_back(a);
                        try_everywhere(i, a, false);
                    }
        }
    }

    // The scenes found that lead back to the first, the first among them.
    std::vector<std::size_t> scenes_leading_back() const {
        std::vector<bool> back(scenes_.size(), false);
        back[0] = true;
        for (bool more = true; more;) {
            more = false;
            for (std::size_t i = 0; i < scenes_.size(); ++i)
                if (!back[i] &&
                    std::any_of(scenes_[i].next.begin(), scenes_[i].next.end(), [&](auto k) { return back[k]; }))
                    back[i] = more = true;
        }
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < scenes_.size(); ++i)
            if (back[i]) out.push_back(i);
        return out;
    }

    // An action that changes nothing but the selection must select an icon the walk reached.
    void check_selections_met() {
        if (!fold_selection_) return;
        std::vector<explore_outcome> strays;
        for (auto& o : out_.outcomes)
            if (same_state(o) && o.errors.empty() && !selection_met(o.selection))
                strays.push_back(fold_error(o.action, key_, {o.scene, o.selection, false},
                                            "an action selects " + o.selection + ", which the walk did not reach"));
        for (auto& s : strays) out_.outcomes.push_back(std::move(s));
    }

    member_reach& reach_;
    state_digest key_;
    fold_place first_;
    bool fold_selection_ = false;
    std::vector<std::string> selections_;
    std::vector<member_actions> at_selection_;  // the first scene with each selection
    std::vector<selection_move> moves_;
    std::vector<std::pair<std::string, std::string>> raced_;  // icon actions raced: selection, action
    std::vector<scene_member> scenes_;
    std::vector<member_actions> seen_;             // the actions at each scene
    std::vector<std::vector<std::string>> tried_;  // the actions tried there
    member_walk out_;
};

// The record without the scene shown and what follows from it; what the key then adds.
std::string fold_scene(engine::world& w, game::save_record& r) {
    auto& controller = game::find_controller(w);
    std::string shown_besides;
    for (auto& s : controller.s_name) {
        auto hidden = std::find(r.hidden.begin(), r.hidden.end(), s);
        if (hidden != r.hidden.end()) r.hidden.erase(hidden);
        else if (s != r.scene) shown_besides += "," + s;
    }
    r.scene.clear();
    std::erase_if(r.pictures, [](auto& p) { return p.first == game::names::map_marker; });
    return shown_besides.empty() ? "" : "|shown besides" + shown_besides;
}

}  // namespace

fold_place place_of(engine::world& w) {
    fold_place p;
    p.scene = game::find_controller(w).disp_s_name;
    if (auto* box = item_box(w)) {
        p.selection = box->i_select;
        p.selection_apart = !p.selection.empty() && !selections_reach_each_other(*box);
    }
    return p;
}

std::string fold_scene_and_selection(engine::world& w, game::save_record& r) {
    auto key = fold_scene(w, r);
    auto p = place_of(w);
    if (p.selection.empty()) return key + "|nothing selected";
    return key + (p.selection_apart ? "|selected=" + p.selection : "|an icon selected");
}

member_actions actions_of(engine::world& w, const std::vector<std::string>& actions) {
    member_actions out;
    out.place = place_of(w);
    auto* box = item_box(w);
    if (box) out.held = box->i_name;
    for (auto& a : actions) {
        auto first = a.substr(0, a.find('\n'));
        auto tapped = first.starts_with("tap ") ? first.substr(4) : "";
        bool one_tap = a == taps_in_turn({tapped});
        if (box && box->is_icon(tapped)) out.icons.push_back(a);
        else if (opens_view(tapped)) out.globals.push_back(a);
        else if (one_tap && scene_arrow(w, tapped)) out.arrows.push_back(a);
        else out.scene.push_back(a);
    }
    return out;
}

member_walk walk_members(member_reach& reach, const state_digest& key) { return walk(reach, key).run(); }

}  // namespace app
