// One stage of the game loaded as a stage change to it would, past the start-up's blocker, with
// what every stage's tests ask of it: flags, what shows, pictures, texts, taps and items.
#pragma once

#include <array>
#include <string>

#include "fixture.hpp"

namespace test {

// What a stage change carries into the stage: the kept fields it starts from.
struct stage_start {
    int stage;
    int language = 2;
    int progress = 0;
    std::array<int, 7> s6_c{};
};

class stage_fixture {
public:
    stage_fixture() = default;
    explicit stage_fixture(const stage_start& s) { start(s); }
    void start(const stage_start& s);

    game_fixture f;

    game::main_object& m() { return f.controller(); }
    game::itembox_object& box() { return f.box(); }
    int& flag(int slot) { return m().ev_f.at(static_cast<std::size_t>(slot)); }
    // Whether the object shows: it and every object above it are active.
    bool shown(const std::string& name) { return f.obj(name).active_in_hierarchy(); }
    // The object's own active flag, whatever the objects above it are.
    bool active(const std::string& name) { return f.obj(name).active_self(); }
    int picture(const std::string& name) { return f.picture(name); }
    bool held(const std::string& icon) { return f.held(icon); }
    std::string text_of(const std::string& name);
    std::string message() { return f.message(); }
    int sounds(const std::string& name) { return f.count_logged("音名　" + name); }

    void settle() { f.settle(); }
    // Shows a scene as its arrow would.
    void go(const std::string& scene) { f.show_scene(scene); }
    // Taps once the screen answers again, as a player waits to.
    void tap(const std::string& name) { f.tap_when_ready(name); }
    void taps(const std::string& name, int n);
    // Given silently, as a pick-up without its sparkle.
    void give(const std::string& item) { m().item_get_ne(item); }
    // A tap on an icon, after a pause so that no two taps on one icon count as a double tap.
    void pick(const std::string& icon);
    void select(const std::string& icon);
};

}  // namespace test
