/*
 * Turns a save_record into one line of comma-separated text and back. The writer and the reader
 * walk the same layout in the same order: two numbers, the scene name, then sections opened by
 * marker words, so a change to one side needs the same change in the other. The lists for
 * pictures, hidden objects and items carry no count; the next marker is what ends them. Reading
 * stops at the first field that does not fit, and gives back no record but a reason with that
 * position.
 */
#include "game/save_text.hpp"

#include <charconv>
#include <string_view>

#include "comma_fields.hpp"
#include "game/stages.hpp"

namespace game {

namespace {

// These words are part of the stored format: changing one makes texts written before unreadable.
const char* const flags_marker = "アイテムフラグ";
const char* const pictures_marker = "画像差替";
const char* const hidden_marker = "アクティブ";
const char* const items_marker = "アイテムボックス";
const char* const cards_marker = "カード枚数";
const char* const last_marker = "カード枚数(最終)";

bool is_marker(const std::string& s) {
    return s == flags_marker || s == pictures_marker || s == hidden_marker || s == items_marker || s == cards_marker ||
           s == last_marker;
}

// The whole string must be the number. For "12a" from_chars stops at the a, so p falls short of
// the end and the result is false, though out already holds 12. A minus sign is accepted, a
// leading plus or space is not.
bool to_int(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && p == s.data() + s.size();
}

}  // namespace

// Names go in as they are, with no escaping. A name that is empty, holds a comma or equals a
// marker word would not read back.
std::string write_save_text(const save_record& r) {
    // Built field by field: "," + std::to_string(...) temporaries trip GCC 12's false -Wrestrict at -O3.
    std::string t = std::to_string(r.pr_f);
    auto field = [&t](std::string_view v) {
        t += ',';
        t += v;
    };
    field(std::to_string(r.sc_f));
    field(r.scene);
    field(flags_marker);
    for (int v : r.flags) field(std::to_string(v));
    field(pictures_marker);
    for (auto& [name, num] : r.pictures) {
        field(name);
        field(std::to_string(num));
    }
    field(hidden_marker);
    for (auto& name : r.hidden) field(name);
    field(items_marker);
    for (auto& name : r.items) field(name);
    field(cards_marker);
    field(std::to_string(r.cards));
    field(last_marker);
    for (int v : r.s6_c) field(std::to_string(v));
    return t;
}

// On success why is left as it was; on failure it holds the reason and the half-filled record is
// dropped.
std::optional<save_record> read_save_text(const std::string& text, std::string& why) {
    auto f = comma_fields(text);
    save_record r;
    // Index of the next unread field, counted from 0. The helpers below advance it when their
    // field fits, so after a refused field it still points there for the message.
    std::size_t k = 0;
    auto fail = [&](const std::string& reason) -> std::optional<save_record> {
        why = reason + " (field " + std::to_string(k) + ")";
        return std::nullopt;
    };
    auto number = [&](int& out) {
        if (k >= f.size() || !to_int(f[k], out)) return false;
        ++k;
        return true;
    };
    // A name field: present, not empty, and no marker word standing where a name should.
    auto name = [&](std::string& out) {
        if (k >= f.size() || f[k].empty() || is_marker(f[k])) return false;
        out = f[k++];
        return true;
    };
    auto marker = [&](const char* word) {
        if (k >= f.size() || f[k] != word) return false;
        ++k;
        return true;
    };

    if (!number(r.pr_f)) return fail("the progress is no number");
    if (!number(r.sc_f)) return fail("the stage is no number");
    if (!is_stage(r.sc_f)) return fail("no stage " + std::to_string(r.sc_f));
    if (!name(r.scene)) return fail("no scene name");
    if (!marker(flags_marker)) return fail("no marker " + std::string(flags_marker));
    // The loop length comes from the record itself, so the writer and the reader agree on how many
    // flags there are.
    for (auto& v : r.flags)
        if (!number(v)) return fail("200 event flags expected");
    if (!marker(pictures_marker)) return fail("no marker " + std::string(pictures_marker) + " after 200 flags");
    // Running out of fields also ends the loop; the marker check after it then reports the fault.
    // Another marker met too early is refused by name(), so a section cannot swallow the next one.
    while (k < f.size() && f[k] != hidden_marker) {
        std::pair<std::string, int> change;
        if (!name(change.first) || !number(change.second)) return fail("a picture change is not a name and a number");
        r.pictures.push_back(std::move(change));
    }
    if (!marker(hidden_marker)) return fail("no marker " + std::string(hidden_marker));
    while (k < f.size() && f[k] != items_marker) {
        std::string hidden;
        if (!name(hidden)) return fail("a hidden object is not a name");
        r.hidden.push_back(std::move(hidden));
    }
    if (!marker(items_marker)) return fail("no marker " + std::string(items_marker));
    while (k < f.size() && f[k] != cards_marker) {
        std::string icon;
        if (!name(icon)) return fail("a held item is not a name");
        r.items.push_back(std::move(icon));
    }
    if (!marker(cards_marker)) return fail("no marker " + std::string(cards_marker));
    if (!number(r.cards) || r.cards < -1 || r.cards > 4) return fail("the card count is not -1 to 4");
    if (!marker(last_marker)) return fail("no marker " + std::string(last_marker));
    for (auto& v : r.s6_c)
        if (!number(v)) return fail("seven stage-6 states expected");
    // Without this check, surplus fields after the last state would be silently ignored.
    if (k != f.size()) return fail("more fields than a save holds");
    return r;
}

}  // namespace game
