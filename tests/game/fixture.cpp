/*
 * Drives the game frame by frame: waits, taps and scene changes all come down to step(), which
 * moves the device clock and the world by the same amount. Lookups by name go through obj(), which
 * throws for a name it can't find, so a misspelt object ends the test at once. The log is shared
 * by the whole process, so logged() and count_logged() see what was written since the newest
 * fixture was built.
 */
#include "fixture.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/errors.hpp"
#include "game/common_object.hpp"
#include "game/register_game.hpp"

namespace test {

std::filesystem::path real_stages() { return std::filesystem::path(HOPEBOX_SOURCE_DATA) / "stages"; }

std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::filesystem::path test_stages() { return std::filesystem::path(HOPEBOX_TEST_DATA) / "stages"; }

namespace {
// Hands the registry back so that it can be filled inside the initializer list, before the world's
// constructor receives it.
engine::registry& registered(engine::registry& r, game::kept_fields& kept) {
    game::register_game(r, kept);
    return r;
}
}  // namespace

// Members are built in the order the header declares them: the folder before the store that lies
// in it, the registry and kept fields before the world.
game_fixture::game_fixture(std::filesystem::path stages, engine::pixel_size display, engine::audio_backend* audio)
    : store_(store_dir_.path() / "store.json"),
      world_(registered(registry_, kept_), resources_, device_, audio ? *audio : simulated_, store_,
             {stages, real_stages() / "shared"}) {
    device_.display = display;
    resources_.add_root(std::filesystem::path(HOPEBOX_TEST_DATA) / "assets");
    resources_.add_root(HOPEBOX_BUILD_GENERATED);
    resources_.add_folder("pict_binary", ".qoi");
    resources_.add_folder("pict_binary", ".png");
    resources_.add_folder("sound", ".ogg");
    world_.set_fixed_rate(30);
    engine::log().keep_in_memory(true);
    engine::log().clear();
    // A stage number beyond the game's six: no scene table and no stage's own set-up, so a test
    // stage holds only what its test needs.
    kept_.sc_f = 9;
}

void game_fixture::load(const std::string& stage, int stage_number) {
    // A negative number keeps the stage number already set: the constructor's 9, or that of an
    // earlier load.
    if (stage_number >= 0) kept_.sc_f = stage_number;
    world_.load_stage(stage);
}

void game_fixture::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        device_.clock += 1.0 / 30;
        world_.step(1.0 / 30);
    }
}

// Rounds to the nearest frame: 0.6 s gives 18 frames, and less than half a frame gives none.
void game_fixture::run(double seconds) { step(static_cast<int>(seconds * 30 + 0.5)); }

void game_fixture::tap(const std::string& name) {
    auto p = obj(name).world_position();
    world_.tap_at_pixel(world_.world_to_pixel({p.x, p.y}));
    step();
}

void game_fixture::settle(int most_frames) {
    // Reaching the limit is not an error; the default 900 frames are 30 s of stage time.
    for (int i = 0; i < most_frames && world_.find_active("g0000et_no_operate"); ++i) step();
}

void game_fixture::tap_when_ready(const std::string& name) {
    settle();
    tap(name);
}

void game_fixture::show_scene(const std::string& scene) {
    controller().disp_scene(scene);
    step();
}

std::string game_fixture::message() { return obj("g0000et_mess").first_text_object()->text()->text; }

game::itembox_object& game_fixture::box() {
    auto* b = obj("g0000et_itembox").get<game::itembox_object>();
    if (!b) throw engine::missing_object("g0000et_itembox has no item box");
    return *b;
}

bool game_fixture::held(const std::string& icon) {
    auto& held_icons = box().i_name;
    return std::find(held_icons.begin(), held_icons.end(), icon) != held_icons.end();
}

// A negative slot turns into a huge index, which at() rejects like one past the end.
int game_fixture::flag(int slot) { return controller().ev_f.at(static_cast<std::size_t>(slot)); }

int game_fixture::picture(const std::string& name) {
    auto* c = obj(name).get<game::common_object>();
    if (!c) throw engine::missing_object(name + " has no scene-object component");
    return c->g_num;
}

bool game_fixture::logged(const std::string& text) const { return count_logged(text) > 0; }

int game_fixture::count_logged(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (auto& l : engine::log().lines()) n += l.find(text) != std::string::npos;
    return n;
}

game::main_object& game_fixture::controller() { return game::find_controller(world_); }

engine::object& game_fixture::obj(const std::string& name) {
    auto* o = world_.find_any(name);
    if (!o) throw engine::missing_object(name);
    return *o;
}

}  // namespace test
