// A headless game as the executable runs one, for the benchmarks: the game's own session (so
// the same resources, picture budget and stages), a headless device and silent sound.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "data_paths.hpp"
#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/scratch_folder.hpp"
#include "game_session.hpp"
#include "settings.hpp"

namespace bench {

class bench_game {
public:
    // Starts in the stage (00 to 06) with the progress carried in, at the display size.
    bench_game(int stage, int progress = 0, engine::pixel_size display = {540, 960},
               const std::string& language = "English");
    engine::world& world() { return session_->world(); }
    engine::headless_device& dev() { return dev_; }
    void start() { session_->start(); }
    void step();  // one frame of 1/30 s

private:
    app::settings settings_;
    engine::scratch_folder store_{"hopebox-bench"};
    engine::headless_device dev_;
    engine::simulated_audio audio_;
    std::unique_ptr<app::game_session> session_;
};

// The game's data as the executable finds it from the build folder.
const app::data_paths& game_data();

// The pictures a stage's start-up gives its objects, each name once.
std::set<std::string> start_up_pictures(engine::world& w);
// Bytes of decoded pixels of those pictures (4 a pixel), each picture counted once.
std::size_t start_up_picture_bytes(engine::world& w);

}  // namespace bench
