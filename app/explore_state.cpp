#include "explore_state.hpp"

#include <cmath>

#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace app {
namespace {

constexpr float screen_half_width = 270;
constexpr float screen_half_height = 480;

void add_texts(const engine::object& o, std::string& out) {
    if (!o.active_self()) return;
    if (auto* t = o.text(); t && !t->text.empty()) out += "|" + o.name() + "=" + t->text;
    for (auto& c : o.children()) add_texts(*c, out);
}

}  // namespace

std::string state_key(engine::world& w) {
    auto& controller = game::find_controller(w);
    std::string key = controller.save_text();
    if (auto* o = w.find_active(game::names::itembox))
        if (auto* box = o->get<game::itembox_object>()) key += "|selected=" + box->i_select;
    for (auto& root : w.roots()) add_texts(*root, key);
    for (auto& kept : w.kept_roots()) {
        if (kept->active_self()) key += "|kept=" + kept->name();
        add_texts(*kept, key);
    }
    return key;
}

std::vector<std::string> settled_actions(engine::world& w) {
    std::vector<std::string> out;
    game::itembox_object* box = nullptr;
    if (auto* o = w.find_active(game::names::itembox)) box = o->get<game::itembox_object>();
    for (auto* o : w.active_objects()) {
        if (o->tap_calls().empty() || w.find_active(o->name()) != o) continue;
        auto p = o->world_position();
        if (std::fabs(p.x) > screen_half_width || std::fabs(p.y) > screen_half_height) continue;
        if (w.hit_test({p.x, p.y}) != o) continue;
        out.push_back("tap " + o->name() + "\nwait 0.6\n");
        if (box && box->is_icon(o->name())) out.push_back("tap " + o->name() + "\ntap-now " + o->name() + "\nwait 0.6\n");
    }
    return out;
}

bool stage_goal::open() const {
    if (stage == 1) return start_progress == 0 || start_progress % 2 == 1;
    return start_progress < 2 * stage - 1;
}

bool stage_goal::reached(int pr_f) const {
    if (!open()) return true;
    // The ending counts its steps in pr_f from 0, the only way it falls below a held last key.
    if (stage == 1 && start_progress == 11) return pr_f < 11;
    return pr_f > start_progress;
}

std::string stage_goal::describe() const {
    if (!open()) return "nothing to reach (the stage's key is already won)";
    if (stage == 1 && start_progress == 11) return "the ending";
    if (stage == 1 && start_progress % 2 == 1) return "the key placed (progress " + std::to_string(start_progress + 1) + ")";
    return "the stage's key (progress " + std::to_string(start_progress + 1) + ")";
}

bool error_line(const std::string& line) {
    return line.find("missing object") != std::string::npos || line.find(" failed: ") != std::string::npos ||
           line.find("cannot start") != std::string::npos;
}

}  // namespace app
