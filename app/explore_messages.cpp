/*
 * Turns outcomes, walks and action lists into one flat text and back, so that they can pass
 * between processes. Each writer has a reader that takes the same fields in the same order;
 * nothing in the text names a field, so a change to one must be made in the other. Strings go by
 * length, lists by a count before their items, and the larger records are built from these.
 */
#include "explore_messages.hpp"

#include <cstring>
#include <sstream>

namespace app {

// "abc" becomes "3:abc" and an empty string "0:", so no character needs escaping.
void put(std::ostream& out, const std::string& s) { out << s.size() << ':' << s; }

bool get(std::istream& in, std::string& s) {
    std::size_t n = 0;
    char colon = 0;
    if (!(in >> n) || !in.get(colon) || colon != ':') return false;
    s.resize(n);
    return static_cast<bool>(in.read(s.data(), static_cast<std::streamsize>(n)));
}

// The digest's bytes as they lie in memory, so writer and reader must share its layout.
void put(std::ostream& out, const state_digest& d) {
    put(out, std::string(reinterpret_cast<const char*>(&d), sizeof d));
}

bool get(std::istream& in, state_digest& d) {
    std::string bytes;
    if (!get(in, bytes) || bytes.size() != sizeof d) return false;
    std::memcpy(&d, bytes.data(), sizeof d);
    return true;
}

void put(std::ostream& out, const std::vector<std::string>& list) {
    out << list.size() << ' ';
    for (auto& s : list) put(out, s);
}

// The one character skipped is the space after the count; on failure the list may be left partly
// filled.
bool get(std::istream& in, std::vector<std::string>& list) {
    std::size_t n = 0;
    if (!(in >> n) || !in.ignore(1)) return false;
    list.resize(n);
    for (auto& s : list)
        if (!get(in, s)) return false;
    return true;
}

namespace {

void put_outcome(std::ostream& out, const explore_outcome& o) {
    put(out, o.action);
    put(out, o.key);
    put(out, o.scene);
    put(out, o.selection);
    // The last space keeps `left` apart from the count that opens the errors: 0 and 2 errors would
    // otherwise read as 02.
    out << o.selection_apart << ' ' << o.every_scene << ' ' << o.pr_f << ' ' << o.left << ' ';
    put(out, o.errors);
}

bool get_outcome(std::istream& in, explore_outcome& o) {
    return get(in, o.action) && get(in, o.key) && get(in, o.scene) && get(in, o.selection) &&
           (in >> o.selection_apart >> o.every_scene >> o.pr_f >> o.left) && in.ignore(1) && get(in, o.errors);
}

void put_outcomes(std::ostream& out, const std::vector<explore_outcome>& outcomes) {
    out << outcomes.size() << ' ';
    for (auto& o : outcomes) put_outcome(out, o);
}

// On failure the outcomes read whole so far stay in the vector, and read_outcomes returns them.
bool get_outcomes(std::istream& in, std::vector<explore_outcome>& outcomes) {
    std::size_t n = 0;
    if (!(in >> n) || !in.ignore(1)) return false;
    outcomes.clear();
    for (std::size_t i = 0; i < n; ++i) {
        explore_outcome o;
        if (!get_outcome(in, o)) return false;
        outcomes.push_back(std::move(o));
    }
    return true;
}

}  // namespace

std::string write_outcomes(const std::vector<explore_outcome>& outcomes) {
    std::ostringstream out;
    put_outcomes(out, outcomes);
    return out.str();
}

std::vector<explore_outcome> read_outcomes(const std::string& text) {
    std::istringstream in(text);
    std::vector<explore_outcome> out;
    get_outcomes(in, out);
    return out;
}

std::string write_walk(const member_walk& walk) {
    std::ostringstream out;
    put(out, walk.scenes);
    put(out, walk.scene_ways);
    put_outcomes(out, walk.outcomes);
    return out.str();
}

member_walk read_walk(const std::string& text) {
    std::istringstream in(text);
    member_walk walk;
    // A walk that breaks off anywhere comes back empty, not in part.
    if (!get(in, walk.scenes) || !get(in, walk.scene_ways) || !get_outcomes(in, walk.outcomes)) return {};
    return walk;
}

std::string write_actions(const member_actions& a) {
    std::ostringstream out;
    for (auto* list : {&a.arrows, &a.scene, &a.icons, &a.globals, &a.held}) put(out, *list);
    put(out, a.place.scene);
    put(out, a.place.selection);
    // Needs no space before it, since the selection's length ends it: "key" held apart gives
    // "3:key1".
    out << a.place.selection_apart;
    return out.str();
}

member_actions read_actions(const std::string& text) {
    std::istringstream in(text);
    member_actions a;
    for (auto* list : {&a.arrows, &a.scene, &a.icons, &a.globals, &a.held})
        if (!get(in, *list)) return {};
    if (!get(in, a.place.scene) || !get(in, a.place.selection) || !(in >> a.place.selection_apart)) return {};
    return a;
}

}  // namespace app
