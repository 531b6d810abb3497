/*
 * Reads a play script into lines and runs them one after another against the world. Parsing checks
 * command names and argument counts against one table, and the run looks each command up there
 * again to call its handler. The handlers share one runner, which keeps the place reached in the
 * log and the remembered store values for the whole script. Game time passes only through the step
 * hook, and the expectations never call it: they judge the state as the last command left it.
 */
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
#include "game/stages.hpp"

namespace app {
namespace {

// Only a backslash followed by n is turned into a line break; other backslashes stay as written,
// one at the very end included.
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

// The whole text must be the number: "12x", an empty text or, for an int, "1.5" is a script error,
// and so is a value too large for the type. This is checked when the command runs, not at parsing,
// so a bad number shows up only once the lines before it have played.
template <class T>
T number(const script_line& l, const std::string& text) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size())
        throw script_error("line " + std::to_string(l.number) + ": \"" + text + "\" is no number");
    return v;
}

// A command that did not come out as the script wants. It is kept apart from script_error, which
// marks a faulty script: run_script turns this one into status 1 and lets the other pass on to its
// caller.
struct failure {
    std::string reason;
};

class runner {
public:
    runner(engine::world& w, const script_hooks& h) : w_(w), hooks_(h) {}

    // Waits for the game to come to rest first, while tap-now, tap-at and drag act at once and so
    // can reach into something still running.
    void tap(const script_line& l) {
        settle();
        tap_object(l.args[0]);
    }
    void tap_now(const script_line& l) { tap_object(l.args[0]); }
    void tap_at(const script_line& l) {
        tap_pixel(w_.world_to_pixel({number<float>(l, l.args[0]), number<float>(l, l.args[1])}));
    }
    void drag_command(const script_line& l) {
        drag(l.args[0], number<float>(l, l.args[1]), number<float>(l, l.args[2]));
    }
    void wait(const script_line& l) {
        // Seconds become whole frames by rounding: 0.5 gives 15 frames, 0.01 gives none.
        auto frames = std::lround(number<double>(l, l.args[0]) * 30);
        for (long i = 0; i < frames; ++i) hooks_.step();
    }
    void settle_command(const script_line&) { settle(); }
    void go_to_command(const script_line& l) { go_to(l.args[0]); }
    void screenshot(const script_line& l) {
        auto path = std::filesystem::path(l.args[0]);
        if (path.is_relative()) path = hooks_.screenshot_dir / path;
        hooks_.screenshot(path);
    }

    void expect_stage(const script_line& l) {
        auto stage = game::stage_from_digits(l.args[0]);
        expect(stage && game::stage_file_name(*stage) == w_.stage_name(), "stage is " + w_.stage_name());
    }
    void expect_scene(const script_line& l) {
        expect(controller().disp_s_name == l.args[0], "scene shown is \"" + controller().disp_s_name + "\"");
    }
    void expect_pr(const script_line& l) {
        expect(controller().pr_f == number<int>(l, l.args[0]), "pr_f is " + std::to_string(controller().pr_f));
    }
    void expect_flag(const script_line& l) {
        const auto& a = l.args;
        auto slot = number<int>(l, a[0]);
        // Checked before the slot is used as an index; only 0 to 199 pass, and anything else is a
        // fault of the script rather than a failed expectation.
        if (slot < 0 || slot >= 200) throw script_error("line " + std::to_string(l.number) + ": no flag slot " + a[0]);
        int v = controller().ev_f[static_cast<std::size_t>(slot)];
        expect(v == number<int>(l, a[1]), "flag " + a[0] + " is " + std::to_string(v));
    }
    // Active in the tree: the object and everything above it, as the player sees it.
    void expect_active(const script_line& l) {
        auto* o = object_named(l.args[0]);
        expect(o && o->active_in_hierarchy(), l.args[0] + (o ? " is not active" : " does not exist"));
    }
    // An object that does not exist fails here just as it does in expect_active, so a misspelt
    // name cannot pass as inactive.
    void expect_inactive(const script_line& l) {
        auto* o = object_named(l.args[0]);
        expect(o && !o->active_in_hierarchy(), l.args[0] + (o ? " is active" : " does not exist"));
    }
    // The object's own flag, whatever the scene above it: what the rules set with vis1 and unvis1.
    void expect_own_active(const script_line& l) {
        auto* o = object_named(l.args[0]);
        expect(o && o->active_self(), l.args[0] + (o ? " is itself not active" : " does not exist"));
    }
    void expect_own_inactive(const script_line& l) {
        auto* o = object_named(l.args[0]);
        expect(o && !o->active_self(), l.args[0] + (o ? " is itself active" : " does not exist"));
    }
    void expect_text(const script_line& l) {
        const auto& a = l.args;
        auto* o = object_named(a[0]);
        auto* holder = o ? o->first_text_object() : nullptr;
        if (!holder) throw failure{a[0] + " has no text"};
        // The whole text must match, not a part of it as in the log checks.
        expect(holder->text()->text == unescape(a[1]), a[0] + " shows \"" + holder->text()->text + "\"");
    }
    void expect_log_command(const script_line& l) { expect_log(unescape(l.args[0])); }
    // Searches the whole log from its first line, whatever expect-log has already matched.
    void expect_no_log(const script_line& l) {
        auto text = unescape(l.args[0]);
        for (auto& line : engine::log().lines())
            if (line.find(text) != std::string::npos) throw failure{"log has \"" + line + "\""};
    }
    void expect_stored(const script_line& l) {
        const auto& a = l.args;
        auto v = w_.kv().get(a[0]);
        // A dash asks that the key is not stored at all, which differs from an empty value. The
        // message is built even when the check holds, hence value_or on a value that may be
        // missing.
        if (a[1] == "-") expect(!v, a[0] + " is stored as \"" + v.value_or("") + "\"");
        else expect(v && *v == unescape(a[1]), a[0] + (v ? " is \"" + *v + "\"" : " is not stored"));
    }
    void store(const script_line& l) { w_.kv().set(l.args[0], unescape(l.args[1])); }
    // A key that is not stored is remembered as such, so a later check can prove that it is still
    // missing.
    void remember_stored(const script_line& l) { remembered_[l.args[0]] = w_.kv().get(l.args[0]); }
    void expect_stored_remembered(const script_line& l) {
        const auto& key = l.args[0];
        auto now = w_.kv().get(key);
        auto it = remembered_.find(key);
        if (it == remembered_.end())
            throw script_error("line " + std::to_string(l.number) + ": " + key + " was never remembered");
        // Two missing values are equal; a missing one and an empty text are not.
        expect(now == it->second,
               key + " is now \"" + now.value_or("") + "\", it was \"" + it->second.value_or("") + "\"");
    }
    void expect_held(const script_line& l) {
        auto& held = box().i_name;
        expect(std::find(held.begin(), held.end(), l.args[0]) != held.end(),
               l.args[0] + " is not held; " + held_list());
    }
    void expect_not_held(const script_line& l) {
        auto& held = box().i_name;
        expect(std::find(held.begin(), held.end(), l.args[0]) == held.end(), l.args[0] + " is held");
    }
    void expect_selected(const script_line& l) {
        auto& sel = box().i_select;
        expect(l.args[0] == "-" ? sel.empty() : sel == l.args[0], "the selection is \"" + sel + "\"");
    }

private:
    static void expect(bool ok, const std::string& otherwise) {
        if (!ok) throw failure{otherwise};
    }

    // The exception becomes a failure so that it is reported with the script line; run_script
    // catches nothing else.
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
        // Walks upwards from the object, so the nearest enclosing scene wins.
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

    // Walks to the scene that holds the named object by tapping arrows as a player would. With
    // arrows A to B, A to C and B to D, going from A to D records B from A and D from B; the way
    // back from D gives the arrows to D and to B, and these are tapped in reverse. When the scene
    // is already shown, the path is empty and nothing is tapped.
    void go_to(const std::string& name) {
        auto* target_object = w_.find_any(name);
        if (!target_object) throw failure{"no object " + name};
        std::string target = scene_of(*target_object);
        if (target.empty()) throw failure{name + " lies in no scene of the table"};
        // The scene shown and its arrows can still change while something runs, so the search
        // starts only after it.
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
            // The next arrow can be tapped only when its scene is active, so each change of scene
            // must finish first.
            settle();
            tap_object((*it)->name());
        }
        settle();
        // The search only reads what the arrows promise; this checks where the taps really led.
        expect(controller().disp_s_name == target, "goto ended on " + controller().disp_s_name + ", not " + target);
    }

    // The game is busy while the object that blocks input is active or a routine runs.
    bool pending() {
        auto* blocker = w_.find_active(game::names::no_operate);
        return blocker != nullptr || w_.routine_count() > 0;
    }

    // Steps only while something is pending, so a game at rest does not move on. It gives up after
    // 900 frames, 30 seconds of game time, and returns without a failure; an endless routine
    // therefore costs that long at each call.
    void settle() {
        for (int i = 0; i < 30 * 30 && pending(); ++i) hooks_.step();
    }

    // Taps the point where the object lies rather than calling the object, so the tap goes through
    // the world's own handling of input.
    void tap_object(const std::string& name) {
        auto* o = w_.find_active(name);
        if (!o) throw failure{"no active object " + name + " to tap"};
        auto p = o->world_position();
        tap_pixel(w_.world_to_pixel({p.x, p.y}));
    }

    void tap_pixel(engine::vec2 pixel) {
        w_.tap_at_pixel(pixel);
        // One frame follows each tap, so the next command sees the game after it.
        hooks_.step();
    }

    void drag(const std::string& name, float dx, float dy) {
        auto* o = w_.find_active(name);
        if (!o) throw failure{"no active object " + name + " to drag"};
        auto p = o->world_position();
        auto from = w_.world_to_pixel({p.x, p.y});
        constexpr int steps = 5;
        // Press, five moves and release are all queued before a single step. With dx 100 and dy 50
        // the moves lie 20, 40, 60, 80 and 100 pixels to the right and 10 to 50 up, and the
        // release falls on the last of them.
        w_.queue_pointer({engine::pointer_event::press, from});
        // Screen pixels with y up, as the world's; window pixels run down.
        for (int i = 1; i <= steps; ++i)
            w_.queue_pointer({engine::pointer_event::move, {from.x + dx * i / steps, from.y - dy * i / steps}});
        w_.queue_pointer({engine::pointer_event::release, {from.x + dx, from.y - dy}});
        hooks_.step();
    }

    // Matches run in order: each search starts after the line matched last. With A, B, C in the
    // log, expecting B and then C passes, while C and then B fails.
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

// The commands: each one's words before the rest of the line, whether the rest of the line is
// one more argument, and what runs it.
struct script_command {
    const char* name;
    int words;
    bool rest;
    void (runner::*run)(const script_line&);
};

// The counts here are what let the handlers index their arguments unchecked, so a handler that
// reads one more argument needs its row changed too.
constexpr script_command commands[] = {
    {"tap", 1, false, &runner::tap},
    {"tap-now", 1, false, &runner::tap_now},
    {"tap-at", 2, false, &runner::tap_at},
    {"drag", 3, false, &runner::drag_command},
    {"wait", 1, false, &runner::wait},
    {"settle", 0, false, &runner::settle_command},
    {"goto", 1, false, &runner::go_to_command},
    {"screenshot", 1, false, &runner::screenshot},
    {"expect-scene", 1, false, &runner::expect_scene},
    {"expect-stage", 1, false, &runner::expect_stage},
    {"expect-pr", 1, false, &runner::expect_pr},
    {"expect-flag", 2, false, &runner::expect_flag},
    {"expect-active", 1, false, &runner::expect_active},
    {"expect-inactive", 1, false, &runner::expect_inactive},
    {"expect-own-active", 1, false, &runner::expect_own_active},
    {"expect-own-inactive", 1, false, &runner::expect_own_inactive},
    {"expect-text", 1, true, &runner::expect_text},
    {"expect-log", 0, true, &runner::expect_log_command},
    {"expect-no-log", 0, true, &runner::expect_no_log},
    {"expect-stored", 1, true, &runner::expect_stored},
    {"store", 1, true, &runner::store},
    {"remember-stored", 1, false, &runner::remember_stored},
    {"expect-stored-remembered", 1, false, &runner::expect_stored_remembered},
    {"expect-held", 1, false, &runner::expect_held},
    {"expect-not-held", 1, false, &runner::expect_not_held},
    {"expect-selected", 1, false, &runner::expect_selected},
};

const script_command* command_named(const std::string& name) {
    for (auto& c : commands)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace

// Turns the text into commands with their arguments and throws at the first malformed line.
// Numbering counts blank and comment lines too, so messages name the line as an editor shows it.
// For example "drag key 40 0" gives the command drag with "key", "40" and "0".
std::vector<script_line> parse_script(const std::string& text) {
    std::vector<script_line> out;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        // Scripts with Windows line ends would otherwise carry the return character into the last
        // argument.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto first = raw.find_first_not_of(' ');
        if (first == std::string::npos || raw[first] == '#') continue;
        std::string line = raw.substr(first);
        script_line l;
        l.number = n;
        auto space = line.find(' ');
        l.command = line.substr(0, space);
        const auto* shape = command_named(l.command);
        if (!shape) throw script_error("line " + std::to_string(n) + ": unknown command " + l.command);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        // For commands that end in a free text the rest is left as it is, since a "#" or trailing
        // spaces may belong to it.
        if (!shape->rest) {
            // A comment may follow a command whose arguments are single words.
            if (auto hash = rest.find(" #"); hash != std::string::npos) rest.erase(hash);
            while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        }
        for (int i = 0; i < shape->words; ++i) {
            auto sp = rest.find(' ');
            // Too few words leave the argument list short, which the count below reports.
            if (rest.empty()) break;
            l.args.push_back(rest.substr(0, sp));
            rest = sp == std::string::npos ? "" : rest.substr(sp + 1);
        }
        // Pushed even when empty: "expect-stored key" with nothing after it asks for an empty
        // value.
        if (shape->rest) l.args.push_back(rest);
        bool complete = static_cast<int>(l.args.size()) == shape->words + (shape->rest ? 1 : 0);
        // Words left over are an error as well, so "tap a b" is refused rather than read as "tap
        // a".
        if (!complete || (!shape->rest && !rest.empty()))
            throw script_error("line " + std::to_string(n) + ": " + l.command + " takes " +
                               std::to_string(shape->words) + (shape->rest ? " words and a text" : " arguments"));
        out.push_back(std::move(l));
    }
    return out;
}

// Stops at the first command that fails, and the lines after it are not run. A script_error or an
// exception from the game leaves through here to the caller.
script_result run_script(const std::vector<script_line>& lines, engine::world& w, const script_hooks& hooks) {
    runner r(w, hooks);
    for (auto& l : lines) {
        try {
            const auto* c = command_named(l.command);
            if (!c) throw script_error("line " + std::to_string(l.number) + ": unknown command " + l.command);
            (r.*c->run)(l);
        } catch (const failure& f) {
            return {1, "line " + std::to_string(l.number) + ": " + l.command + ": " + f.reason};
        }
    }
    return {0, {}};
}

}  // namespace app
