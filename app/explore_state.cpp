/*
 * Turns the running world into a text that tells states apart, a digest of that text, and the
 * play-script actions possible from the state. state_key starts from the controller's save record,
 * lets the folds edit it before it is written out, then appends what is read from the live
 * objects. settled_actions starts from the names reachable_taps finds and expands each into script
 * lines, so both functions should be given the same folds. stage_goal works from progress numbers
 * alone and needs no world.
 */
#include "explore_state.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "explore_folds.hpp"
#include "explore_members.hpp"
#include "explore_views.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/map_object.hpp"
#include "game/names.hpp"
#include "game/save_text.hpp"

namespace app {
namespace {

constexpr float screen_half_width = 270;
constexpr float screen_half_height = 480;

// The texts of the objects left out are those of their children too, where a text is drawn.
// The scenes not shown keep theirs where the scene shown is folded.
void add_texts(const engine::object& o, const std::vector<std::string>& left_out,
               const std::vector<std::string>& scenes, std::string& out) {
    // An inactive object ends the descent, so its children are skipped too, unless its name is
    // among the scenes. A name in left_out ends it in either case.
    auto listed = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), o.name()) != names.end();
    };
    if ((!o.active_self() && !listed(scenes)) || listed(left_out)) return;
    // The name goes in with the text, so the same words on two objects read differently. An empty
    // text adds nothing, just as having no text does.
    if (auto* t = o.text(); t && !t->text.empty()) out += "|" + o.name() + "=" + t->text;
    for (auto& c : o.children()) add_texts(*c, left_out, scenes, out);
}

}  // namespace

game::itembox_object* item_box(engine::world& w) {
    auto* o = w.find_active(game::names::itembox);
    return o ? o->get<game::itembox_object>() : nullptr;
}

std::string state_key(engine::world& w, const stage_folds* folds) {
    const bool fold = folds != nullptr;
    auto& controller = game::find_controller(w);
    auto record = controller.save_state();
    // Stays empty without folds. fold_record receives it here, but it takes effect only in the
    // add_texts calls at the end.
    std::vector<std::string> left_out;
    std::string members;
    if (fold) {
        fold_record(*folds, record, left_out);
        fold_closed_window(w, record);
        members = fold_scene_and_selection(w, record);
    }
    // The record must be written after the fold steps, since they work by changing it.
    std::string key = game::write_save_text(record) + members;
    if (auto* box = item_box(w)) {
        // With folds the selection is not written here, or states that fold_scene_and_selection
        // makes alike would differ again.
        if (!fold) key += "|selected=" + box->i_select;
        // An enlarged icon leaves the save and the selection as they were.
        if (box->enlarged()) key += "|enlarged";
    }
    // The map lies open or closed, large or small, where it was dragged: no save text holds it.
    // Where views are folded, a closed map is only closed: it opens where it was left open.
    // Appended field by field: at -O3 GCC 12 mistakes "," + std::to_string(...) for an
    // overlapping copy (a false -Wrestrict).
    auto field = [&key](const char* sep, long value) {
        key += sep;
        key += std::to_string(value);
    };
    auto* map = w.find_active(game::names::map);
    auto* map_parts = map ? map->get<game::map_object>() : nullptr;
    // Any open view, not just the map, sends the map down the exact branch below.
    if (fold && map_parts && !view_open(w)) {
        field("|map closed, opens at ", std::lround(map_parts->s_pos.x));
        field(",", std::lround(map_parts->s_pos.y));
    } else if (auto* o = map) {
        auto p = o->world_position();
        // Positions are rounded to whole units and the scale to hundredths: x at 11.6 and 12.4
        // both read 12, and a scale of 1.5 reads 150.
        field("|map=", std::lround(p.x));
        field(",", std::lround(p.y));
        field(",", std::lround(o->local_scale().x * 100));
        if (auto* m = o->get<game::map_object>()) {
            field(",", m->m_size_f);
            field(",", m->mf);
        }
    }
    const std::vector<std::string> no_scenes;
    // With folds, the listed scenes give their texts even while inactive, so the key does not
    // change with the scene that happens to be shown.
    const auto& scenes = fold ? controller.s_name : no_scenes;
    for (auto& root : w.roots()) add_texts(*root, left_out, scenes, key);
    for (auto& kept : w.kept_roots()) {
        // An active kept root counts by its name alone, since it may carry no text.
        if (kept->active_self()) key += "|kept=" + kept->name();
        add_texts(*kept, left_out, scenes, key);
    }
    return key;
}

state_digest digest_of(const std::string& key) {
    // FNV-1a beside the library's own string hash.
    std::uint64_t fnv = 14695981039346656037ull;
    // The bytes are read as unsigned because a signed char above 127 would flip the high bits of
    // the hash. The product wraps modulo 2^64, as the hash intends.
    for (unsigned char c : key) fnv = (fnv ^ c) * 1099511628211ull;
    // std::hash promises equal results only within one run of the program, so digests must not be
    // stored and compared across runs.
    return {fnv, static_cast<std::uint64_t>(std::hash<std::string>{}(key))};
}

bool within_reach(engine::world& w, engine::object& o) {
    // A script names the object it taps, so an object that find_active does not return for its own
    // name cannot be addressed and does not count.
    if (o.tap_calls().empty() || w.find_active(o.name()) != &o) return false;
    auto p = o.world_position();
    if (std::fabs(p.x) > screen_half_width || std::fabs(p.y) > screen_half_height) return false;
    return w.hit_test({p.x, p.y}) == &o;
}

std::vector<std::string> reachable_taps(engine::world& w) {
    std::vector<std::string> out;
    for (auto* o : w.active_objects())
        if (within_reach(w, *o)) out.push_back(o->name());
    return out;
}

std::string taps_in_turn(const std::vector<std::string>& names) {
    std::string out;
    // For a and b this gives: tap a, settle, tap b, wait 0.6, each on its own line. An empty list
    // gives only the wait.
    for (auto& name : names) out += (out.empty() ? "" : "settle\n") + ("tap " + name + "\n");
    return out + "wait 0.6\n";
}

std::vector<std::string> settled_actions(engine::world& w, const stage_folds* folds) {
    const bool fold = folds != nullptr;
    std::vector<std::string> out;
    auto* box = item_box(w);
    auto reachable = reachable_taps(w);
    // While a view is open, its buttons are tapped singly like the others, because a whole
    // open-and-close action would start from the wrong state.
    bool fold_views = fold && !view_open(w);
    for (auto& name : reachable) {
        if (fold_views && opens_view(name)) {
            for (auto& a : view_actions(name, reachable)) out.push_back(a);
            continue;
        }
        out.push_back(taps_in_turn({name}));
        // No settle stands between the two taps, so they can count as one double tap. It comes in
        // addition to the single tap above.
        if (box && box->is_icon(name)) out.push_back("tap " + name + "\ntap-now " + name + "\nwait 0.6\n");
    }
    if (fold) {
        for (auto& taps : setting_actions(*folds, game::find_controller(w).ev_f, reachable)) out.push_back(taps);
    }
    return out;
}

bool tappable_while_timed(engine::world& w) { return w.routine_count() > 0 && !w.find_active(game::names::no_operate); }

bool scene_arrow(engine::world& w, const std::string& name) {
    auto* o = w.find_active(name);
    return o && scene_arrow(*o);
}

bool scene_arrow(const engine::object& o) {
    // Without this check an object that calls nothing would pass the loop and count as an arrow.
    if (o.tap_calls().empty()) return false;
    for (auto& c : o.tap_calls())
        if (c.op != "main_object.disp_scene") return false;
    return true;
}

bool stage_goal::open() const {
    // In stage 1, progress 2, 4, 6, 8 and 10 leave nothing to win. Stage 3 is open up to progress
    // 4 and closed from 5.
    if (stage == 1) return start_progress == 0 || start_progress % 2 == 1 || start_progress == 12;
    return start_progress < 2 * stage - 1;
}

bool stage_goal::reached(int pr_f, bool left) const {
    if (!open()) return left;
    // The ending counts its steps in pr_f from 0, the only way it falls below the last key.
    if (ending()) return pr_f < 11;
    return pr_f > start_progress;
}

std::string stage_goal::describe() const {
    if (!open())
        return stage == 1 ? "a way out of the stage (no key to place)"
                          : "a way out of the stage (its key is already won)";
    // Comes before the odd case, since 11 is odd as well. A start of 3 reads as the key placed,
    // progress 4.
    if (ending()) return "the ending";
    if (stage == 1 && start_progress % 2 == 1)
        return "the key placed (progress " + std::to_string(start_progress + 1) + ")";
    return "the stage's key (progress " + std::to_string(start_progress + 1) + ")";
}

bool error_line(const std::string& line) {
    // The marks match anywhere in the line and by exact case; the spaces and colon keep a bare
    // "failed" from counting.
    for (const char* mark : {"missing object", " failed: ", "cannot start", "routine of ", "cannot be continued"})
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

}  // namespace app
