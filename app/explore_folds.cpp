#include "explore_folds.hpp"

#include <algorithm>
#include <array>

#include "explore_state.hpp"
#include "game/flags/stage2.hpp"
#include "game/flags/stage3.hpp"
#include "game/flags/stage4.hpp"
#include "game/flags/stage5.hpp"

namespace app {
namespace {

// Dials `prefix` + k + `suffix` for k from 1, at slots `first_slot` + k - 1, each right at its
// value in `code` (and at the values of `also_right`, by dial).
dial_lock dials(const std::string& prefix, const std::string& suffix, int first_slot, int lowest, int highest,
                const std::vector<int>& code, const std::vector<std::vector<int>>& also_right = {}) {
    dial_lock lock;
    for (std::size_t i = 0; i < code.size(); ++i) {
        lock_dial d{
            prefix + std::to_string(i + 1) + suffix, first_slot + static_cast<int>(i), lowest, highest, {code[i]}};
        if (i < also_right.size()) d.right.insert(d.right.end(), also_right[i].begin(), also_right[i].end());
        lock.shows.push_back(d.tap);
        lock.dials.push_back(std::move(d));
    }
    return lock;
}

template <std::size_t n>
std::vector<int> code_of(const int (&code)[n]) {
    return {code, code + n};
}

stage_folds stage2_folds() {
    using namespace game::stage2;
    stage_folds f;
    f.locks.push_back(dials("g0214it_lever_", "", levers + 1, 0, 5, code_of(lever_code)));
    f.locks.push_back(dials("g0208it_obje_", "", objet + 1, 0, 1, code_of(objet_faces)));
    f.numbers.push_back({calculator, std::to_string(calculator_code), "g0207_keisanki_txt"});
    // The lines drawn between the memo's dots only show the drawing.
    for (int left = 1; left <= 3; ++left)
        for (int right = 1; right <= 3; ++right)
            f.drawings.push_back("g0205it_line_" + std::to_string(left) + "_" + std::to_string(right));
    return f;
}

stage_folds stage3_folds() {
    using namespace game::stage3;
    stage_folds f;
    // The second button is right also when never tapped.
    f.locks.push_back(dials("g0306it_button", "1", colour_button + 1, 1, 4, code_of(colour_code), {{}, {0}}));
    // The scale shows its reading only while the player stands on it, as the picture tells.
    f.numbers_read.emplace_back("g0314ch_chara");
    return f;
}

stage_folds stage4_folds() {
    using namespace game::stage4;
    stage_folds f;
    f.locks.push_back(dials("g0404it_button", "", fruit_lock + 1, 1, 3, code_of(fruit_code)));
    f.locks.push_back(dials("g0407it_button", "", colour_box + 1, 1, 7, code_of(colour_code)));
    auto lid = dials("g0416it_button", "", robot_code + 1, 0, 9, code_of(robot_lid_code));
    lid.shows.emplace_back("g0416it_futa1");
    f.locks.push_back(std::move(lid));
    return f;
}

stage_folds stage5_folds() {
    using namespace game::stage5;
    stage_folds f;
    f.locks.push_back(dials("g0503it_button_", "", origami_buttons + 1, 1, 4, code_of(origami_code)));
    f.locks.push_back(dials("g0510it_button", "_but", pin_dials + 1, 0, 10, code_of(pin_code)));
    auto fireplace = dials("g0516it_switch_", "", fire_switches + 1, 1, 9, code_of(fireplace_code));
    for (int k = 1; k <= 4; ++k) fireplace.shows.push_back("g0516it_text_" + std::to_string(k));
    f.locks.push_back(std::move(fireplace));
    f.locks.push_back(dials("g0519it_obje_0", "", kitchen_turns + 1, 0, 3, code_of(kitchen_code)));
    f.tunes.push_back({tune, std::to_string(tune_code), "g0506it_1"});
    return f;
}

int next_value(const lock_dial& d, int v) { return v + 1 > d.highest ? d.lowest : v + 1; }

bool is_right(const lock_dial& d, int v) { return std::find(d.right.begin(), d.right.end(), v) != d.right.end(); }

bool set_right(const dial_lock& lock, const std::array<int, 200>& flags) {
    return std::all_of(lock.dials.begin(), lock.dials.end(),
                       [&](const lock_dial& d) { return is_right(d, flags[static_cast<std::size_t>(d.slot)]); });
}

bool present(engine::world& w, const dial_lock& lock) {
    return std::all_of(lock.dials.begin(), lock.dials.end(),
                       [&](const lock_dial& d) { return w.find_any(d.tap) != nullptr; });
}

// A drawing folds only while nothing can tap it: a tap it caught would make it matter.
bool only_shown(engine::world& w, const std::string& name) {
    auto* o = w.find_any(name);
    return o && o->tap_calls().empty() && (!o->image() || !o->image()->catches_taps);
}

template <typename T>
void erase_named(std::vector<T>& list, const std::vector<std::string>& names, auto name_of) {
    std::erase_if(list, [&](const T& e) { return std::find(names.begin(), names.end(), name_of(e)) != names.end(); });
}

// The picture numbers that show what each object shows at the start.
void add_start_pictures(const engine::object& o, stage_folds& f) {
    auto& slots = o.picture_slots();
    bool read = std::find(f.numbers_read.begin(), f.numbers_read.end(), o.name()) != f.numbers_read.end();
    if (o.image() && !read)
        for (std::size_t k = 0; k < slots.size(); ++k)
            if (!slots[k].empty() && slots[k] == o.image()->placeholder)
                f.start_pictures.emplace_back(o.name(), static_cast<int>(k) + 1);
    for (auto& c : o.children()) add_start_pictures(*c, f);
}

// The notes of `tune` that the last notes struck already play: the longest end of them that
// begins the tune. Every later strike depends on nothing else.
std::string tune_begun(const std::string& struck, const std::string& tune) {
    for (std::size_t n = std::min(struck.size(), tune.size()); n > 0; --n)
        if (struck.compare(struck.size() - n, n, tune, 0, n) == 0) return struck.substr(struck.size() - n);
    return "";
}

}  // namespace

stage_folds folds_in(int stage, engine::world& w) {
    static const std::array<stage_folds, 7> all = {stage_folds{},  stage_folds{},  stage2_folds(), stage3_folds(),
                                                   stage4_folds(), stage5_folds(), stage_folds{}};
    stage_folds f = all.at(static_cast<std::size_t>(std::clamp(stage, 0, 6)));
    std::erase_if(f.locks, [&](const dial_lock& lock) { return !present(w, lock); });
    std::erase_if(f.numbers, [&](const typed_number& n) { return !w.find_any(n.display); });
    std::erase_if(f.tunes, [&](const last_notes& t) { return !w.find_any(t.key); });
    std::erase_if(f.drawings, [&](const std::string& name) { return !only_shown(w, name); });
    for (auto& root : w.roots()) add_start_pictures(*root, f);
    return f;
}

void fold_record(const stage_folds& f, game::save_record& r, std::vector<std::string>& hidden_texts) {
    // The box's order only places the icons: every held icon has a slot on screen (the box
    // shows one for each or fails), and the rules find items by name, so two boxes holding the
    // same items in another order play alike, tap for tap.
    std::sort(r.items.begin(), r.items.end());
    // Marks a flag folded: no setting the game writes is negative.
    constexpr int folded = -1;
    for (auto& lock : f.locks) {
        if (set_right(lock, r.flags)) continue;
        for (auto& d : lock.dials) r.flags[static_cast<std::size_t>(d.slot)] = folded;
        erase_named(r.pictures, lock.shows, [](const auto& p) { return p.first; });
        hidden_texts.insert(hidden_texts.end(), lock.shows.begin(), lock.shows.end());
    }
    for (auto& n : f.numbers) {
        int& value = r.flags[static_cast<std::size_t>(n.slot)];
        std::string typed = value == 0 ? "" : std::to_string(value / 10);
        if (n.code.starts_with(typed)) continue;
        value = folded;
        hidden_texts.push_back(n.display);
    }
    for (auto& t : f.tunes) {
        int& value = r.flags[static_cast<std::size_t>(t.slot)];
        auto begun = tune_begun(value == 0 ? "" : std::to_string(value), t.tune);
        value = begun.empty() ? 0 : std::stoi(begun);
    }
    erase_named(r.hidden, f.drawings, [](const std::string& s) { return s; });
    std::erase_if(r.pictures, [&](const auto& p) {
        return std::find(f.start_pictures.begin(), f.start_pictures.end(), p) != f.start_pictures.end();
    });
}

std::vector<std::string> setting_actions(const stage_folds& f, const std::array<int, 200>& flags,
                                         const std::vector<std::string>& reachable) {
    std::vector<std::string> out;
    auto within_reach = [&](const std::string& tap) {
        return std::find(reachable.begin(), reachable.end(), tap) != reachable.end();
    };
    for (auto& lock : f.locks) {
        if (set_right(lock, flags)) continue;
        std::vector<std::string> taps;
        bool settable = true;
        for (auto& d : lock.dials) {
            int v = flags[static_cast<std::size_t>(d.slot)];
            if (is_right(d, v)) continue;
            settable = settable && within_reach(d.tap);
            // A dial takes at most one step more than it has values to come round to the right one.
            for (int steps = 0; settable && !is_right(d, v); ++steps, v = next_value(d, v)) {
                if (steps > d.highest - d.lowest + 1) settable = false;
                taps.push_back(d.tap);
            }
        }
        if (settable) out.push_back(taps_in_turn(taps));
    }
    return out;
}

}  // namespace app
