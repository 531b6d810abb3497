#include "play_script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <sstream>

#include "engine/log.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace app {
namespace {

// Arguments before the rest of the line, and whether the rest of the line is one more.
struct command_shape {
    int words;
    bool rest;
};

const std::map<std::string, command_shape>& shapes() {
    static const std::map<std::string, command_shape> table = {
        {"tap", {1, false}},
        {"tap-now", {1, false}},
        {"tap-at", {2, false}},
        {"drag", {3, false}},
        {"wait", {1, false}},
        {"settle", {0, false}},
        {"expect-scene", {1, false}},
        {"expect-stage", {1, false}},
        {"expect-pr", {1, false}},
        {"expect-flag", {2, false}},
        {"expect-active", {1, false}},
        {"expect-inactive", {1, false}},
        {"expect-text", {1, true}},
        {"expect-log", {0, true}},
        {"expect-no-log", {0, true}},
        {"expect-stored", {1, true}},
        {"screenshot", {1, false}},
        {"goto", {1, false}},
        {"remember-stored", {1, false}},
        {"expect-stored-remembered", {1, false}},
        {"expect-held", {1, false}},
        {"expect-not-held", {1, false}},
        {"expect-selected", {1, false}},
        {"store", {1, true}},
    };
    return table;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

template <class T>
T number(const script_line& l, const std::string& text) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size())
        throw script_error("line " + std::to_string(l.number) + ": \"" + text + "\" is no number");
    return v;
}

struct failure {
    std::string reason;
};

class runner {
public:
    runner(engine::world& w, const script_hooks& h) : w_(w), hooks_(h) {}

    void run(const script_line& l) {
        const auto& c = l.command;
        const auto& a = l.args;
        if (c == "tap") {
            settle();
            tap_object(a[0]);
        } else if (c == "tap-now") {
            tap_object(a[0]);
        } else if (c == "tap-at") {
            tap_pixel(w_.world_to_pixel({number<float>(l, a[0]), number<float>(l, a[1])}));
        } else if (c == "drag") {
            drag(a[0], number<float>(l, a[1]), number<float>(l, a[2]));
        } else if (c == "wait") {
            auto frames = std::lround(number<double>(l, a[0]) * 30);
            for (long i = 0; i < frames; ++i) hooks_.step();
        } else if (c == "settle") {
            settle();
        } else if (c == "expect-stage") {
            expect(w_.stage_name() == "scenes" + a[0] + "_01", "stage is " + w_.stage_name());
        } else if (c == "expect-scene") {
            expect(controller().disp_s_name == a[0], "scene shown is \"" + controller().disp_s_name + "\"");
        } else if (c == "expect-pr") {
            expect(controller().pr_f == number<int>(l, a[0]), "pr_f is " + std::to_string(controller().pr_f));
        } else if (c == "expect-flag") {
            auto slot = number<int>(l, a[0]);
            if (slot < 0 || slot >= 200)
                throw script_error("line " + std::to_string(l.number) + ": no flag slot " + a[0]);
            int v = controller().ev_f[static_cast<std::size_t>(slot)];
            expect(v == number<int>(l, a[1]), "flag " + a[0] + " is " + std::to_string(v));
        } else if (c == "expect-active") {
            auto* o = object_named(a[0]);
            expect(o && o->active_in_hierarchy(), a[0] + (o ? " is not active" : " does not exist"));
        } else if (c == "expect-inactive") {
            auto* o = object_named(a[0]);
            expect(o && !o->active_in_hierarchy(), a[0] + (o ? " is active" : " does not exist"));
        } else if (c == "expect-text") {
            auto* o = object_named(a[0]);
            auto* holder = o ? o->first_text_object() : nullptr;
            if (!holder) throw failure{a[0] + " has no text"};
            expect(holder->text()->text == unescape(a[1]), a[0] + " shows \"" + holder->text()->text + "\"");
        } else if (c == "expect-log") {
            expect_log(unescape(a[0]));
        } else if (c == "expect-no-log") {
            auto text = unescape(a[0]);
            for (auto& line : engine::log().lines())
                if (line.find(text) != std::string::npos) throw failure{"log has \"" + line + "\""};
        } else if (c == "expect-stored") {
            auto v = w_.kv().get(a[0]);
            if (a[1] == "-") expect(!v, a[0] + " is stored as \"" + v.value_or("") + "\"");
            else expect(v && *v == unescape(a[1]), a[0] + (v ? " is \"" + *v + "\"" : " is not stored"));
        } else if (c == "store") {
            w_.kv().set(a[0], unescape(a[1]));
        } else if (c == "remember-stored") {
            remembered_[a[0]] = w_.kv().get(a[0]);
        } else if (c == "expect-stored-remembered") {
            auto now = w_.kv().get(a[0]);
            auto it = remembered_.find(a[0]);
            if (it == remembered_.end())
                throw script_error("line " + std::to_string(l.number) + ": " + a[0] + " was never remembered");
            expect(now == it->second,
                   a[0] + " is now \"" + now.value_or("") + "\", it was \"" + it->second.value_or("") + "\"");
        } else if (c == "expect-held") {
            auto& held = box().i_name;
            expect(std::find(held.begin(), held.end(), a[0]) != held.end(), a[0] + " is not held; " + held_list());
        } else if (c == "expect-not-held") {
            auto& held = box().i_name;
            expect(std::find(held.begin(), held.end(), a[0]) == held.end(), a[0] + " is held");
        } else if (c == "expect-selected") {
            auto& sel = box().i_select;
            expect(a[0] == "-" ? sel.empty() : sel == a[0], "the selection is \"" + sel + "\"");
        } else if (c == "goto") {
            go_to(a[0]);
        } else if (c == "screenshot") {
            auto path = std::filesystem::path(a[0]);
            if (path.is_relative()) path = hooks_.screenshot_dir / path;
            hooks_.screenshot(path);
        }
    }

private:
    static void expect(bool ok, const std::string& otherwise) {
        if (!ok) throw failure{otherwise};
    }

    game::main_object& controller() {
        try {
            return game::find_controller(w_);
        } catch (const std::exception&) {
            throw failure{"the stage has no game controller"};
        }
    }

    // Objects by name as the game sees them: the registry first, then anything in the stage.
    engine::object* object_named(const std::string& name) {
        if (auto* o = w_.find_active(game::names::script_object); o)
            if (auto* m = o->get<game::main_object>())
                if (auto* r = m->go(name)) return r;
        return w_.find_any(name);
    }

    game::itembox_object& box() {
        auto* o = w_.find_active(game::names::itembox);
        auto* b = o ? o->get<game::itembox_object>() : nullptr;
        if (!b) throw failure{"the stage has no item box"};
        return *b;
    }

    std::string held_list() {
        std::string out = "held:";
        for (auto& n : box().i_name) out += " " + n;
        return out;
    }

    // The scene of the table that holds an object (the object itself when it is a scene).
    std::string scene_of(const engine::object& o) {
        auto& scenes = controller().s_name;
        for (auto* p = &o; p; p = p->parent())
            if (std::find(scenes.begin(), scenes.end(), p->name()) != scenes.end()) return p->name();
        return {};
    }

    // Scene arrows: objects of a scene whose tap shows another scene, as the player sees them.
    std::vector<std::pair<engine::object*, std::string>> arrows_in(const std::string& scene) {
        std::vector<std::pair<engine::object*, std::string>> out;
        auto* root = w_.find_any(scene);
        if (!root) return out;
        std::function<void(engine::object&)> walk = [&](engine::object& o) {
            // Scenes not shown are hidden; only the arrows hidden inside them are out of the way.
            if (&o != root && !o.active_self()) return;
            for (auto& c : o.tap_calls())
                if (c.op == "main_object.disp_scene" && c.arg != scene) out.emplace_back(&o, c.arg);
            for (auto& child : o.children()) walk(*child);
        };
        walk(*root);
        return out;
    }

    void go_to(const std::string& name) {
        auto* target_object = w_.find_any(name);
        if (!target_object) throw failure{"no object " + name};
        std::string target = scene_of(*target_object);
        if (target.empty()) throw failure{name + " lies in no scene of the table"};
        settle();
        std::string here = controller().disp_s_name;
        // Breadth first over the arrows that are there now; the path is tapped one arrow a time.
        std::map<std::string, std::pair<std::string, engine::object*>> came_from{{here, {"", nullptr}}};
        std::deque<std::string> queue{here};
        while (!queue.empty() && !came_from.count(target)) {
            auto scene = queue.front();
            queue.pop_front();
            for (auto& [arrow, next] : arrows_in(scene))
                if (!came_from.count(next)) {
                    came_from[next] = {scene, arrow};
                    queue.push_back(next);
                }
        }
        if (!came_from.count(target)) throw failure{"no way by arrows from " + here + " to " + target};
        std::vector<engine::object*> path;
        for (auto s = target; s != here; s = came_from[s].first) path.push_back(came_from[s].second);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            settle();
            tap_object((*it)->name());
        }
        settle();
        expect(controller().disp_s_name == target, "goto ended on " + controller().disp_s_name + ", not " + target);
    }

    bool pending() {
        auto* blocker = w_.find_active(game::names::no_operate);
        return blocker != nullptr || w_.routine_count() > 0;
    }

    void settle() {
        for (int i = 0; i < 30 * 30 && pending(); ++i) hooks_.step();
    }

    void tap_object(const std::string& name) {
        auto* o = w_.find_active(name);
        if (!o) throw failure{"no active object " + name + " to tap"};
        auto p = o->world_position();
        tap_pixel(w_.world_to_pixel({p.x, p.y}));
    }

    void tap_pixel(engine::vec2 pixel) {
        w_.tap_at_pixel(pixel);
        hooks_.step();
    }

    void drag(const std::string& name, float dx, float dy) {
        auto* o = w_.find_active(name);
        if (!o) throw failure{"no active object " + name + " to drag"};
        auto p = o->world_position();
        auto from = w_.world_to_pixel({p.x, p.y});
        constexpr int steps = 5;
        w_.queue_pointer({engine::pointer_event::press, from});
        // Screen pixels with y up, as the world's; window pixels run down.
        for (int i = 1; i <= steps; ++i)
            w_.queue_pointer({engine::pointer_event::move, {from.x + dx * i / steps, from.y - dy * i / steps}});
        w_.queue_pointer({engine::pointer_event::release, {from.x + dx, from.y - dy}});
        hooks_.step();
    }

    void expect_log(const std::string& text) {
        auto& lines = engine::log().lines();
        for (std::size_t i = log_cursor_; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) {
                log_cursor_ = i + 1;
                return;
            }
        }
        throw failure{"no log line containing \"" + text + "\" after the last one matched"};
    }

    engine::world& w_;
    const script_hooks& hooks_;
    std::size_t log_cursor_ = 0;
    std::map<std::string, std::optional<std::string>> remembered_;
};

}  // namespace

std::vector<script_line> parse_script(const std::string& text) {
    std::vector<script_line> out;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto first = raw.find_first_not_of(' ');
        if (first == std::string::npos || raw[first] == '#') continue;
        std::string line = raw.substr(first);
        script_line l;
        l.number = n;
        auto space = line.find(' ');
        l.command = line.substr(0, space);
        auto shape = shapes().find(l.command);
        if (shape == shapes().end()) throw script_error("line " + std::to_string(n) + ": unknown command " + l.command);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (!shape->second.rest) {
            // A comment may follow a command whose arguments are single words.
            if (auto hash = rest.find(" #"); hash != std::string::npos) rest.erase(hash);
            while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        }
        for (int i = 0; i < shape->second.words; ++i) {
            auto sp = rest.find(' ');
            if (rest.empty()) break;
            l.args.push_back(rest.substr(0, sp));
            rest = sp == std::string::npos ? "" : rest.substr(sp + 1);
        }
        if (shape->second.rest) l.args.push_back(rest);
        bool complete = static_cast<int>(l.args.size()) == shape->second.words + (shape->second.rest ? 1 : 0);
        if (!complete || (!shape->second.rest && !rest.empty()))
            throw script_error("line " + std::to_string(n) + ": " + l.command + " takes " +
                               std::to_string(shape->second.words) +
                               (shape->second.rest ? " words and a text" : " arguments"));
        out.push_back(std::move(l));
    }
    return out;
}

script_result run_script(const std::vector<script_line>& lines, engine::world& w, const script_hooks& hooks) {
    runner r(w, hooks);
    for (auto& l : lines) {
        try {
            r.run(l);
        } catch (const failure& f) {
            return {1, "line " + std::to_string(l.number) + ": " + l.command + ": " + f.reason};
        }
    }
    return {0, {}};
}

}  // namespace app
