/*
 * Runs a whole game session without a window, for measurements. The constructor fills the settings
 * and the device before it builds the session on them; the caller then calls start, and step for
 * each frame. The picture functions read the objects of a world whose stage is loaded.
 */
#include "bench_game.hpp"

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"

namespace bench {

const app::data_paths& game_data() {
    static const app::data_paths paths = app::find_data(app::executable_path("hopebox_bench"));
    return paths;
}

bench_game::bench_game(int stage, int progress, engine::pixel_size display, const std::string& language) {
    settings_.headless = true;
    settings_.stage = stage;
    settings_.progress = progress;
    settings_.system_language = language;
    dev_.display = display;
    dev_.language = language;
    session_ = std::make_unique<app::game_session>(settings_, game_data(), store_.path(), dev_, audio_);
    world().set_fixed_rate(30);
    // Log lines would pile up over thousands of frames; the benchmarks read none.
    engine::log().keep_in_memory(false);
}

void bench_game::step() {
    // The clock moves by the same amount as the world, so the two do not drift apart.
    dev_.clock += 1.0 / 30;
    world().step(1.0 / 30);
}

std::set<std::string> start_up_pictures(engine::world& w) {
    std::set<std::string> names;
    for (auto* o : game::find_controller(w).g_object)
        if (o->image() && w.res().exists(game::names::picture_folder + o->image()->placeholder))
            names.insert(game::names::picture_folder + o->image()->placeholder);
    return names;
}

// A 540 x 960 picture adds 2,073,600 bytes; one that does not load adds nothing.
std::size_t start_up_picture_bytes(engine::world& w) {
    std::size_t total = 0;
    for (auto& name : start_up_pictures(w))
        if (auto img = w.res().load_image(name))
            total += static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height) * 4;
    return total;
}

}  // namespace bench
