// A headless game for the fuzzers, the kill test and the monkey: the game's registry, a world at
// a fixed 1/30 s step on stages from a folder, no pictures (start-ups stay fast), a store file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "engine/resources.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "game/register_game.hpp"

namespace robustness {

inline std::filesystem::path scratch_folder(const std::string& what) {
    auto p = std::filesystem::temp_directory_path() / ("hopebox-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

struct headless_game {
    game::kept_fields kept;  // what a stage change carries over, fresh for each game
    engine::registry reg;
    engine::resources res;
    engine::headless_device dev;
    engine::simulated_audio audio;
    engine::store kv;
    engine::world w;

    headless_game(const std::filesystem::path& stages, const std::filesystem::path& shared,
                  const std::filesystem::path& store_file)
        : kv(store_file), w(registered(reg, kept), res, dev, audio, kv, {stages, shared}) {
        w.set_fixed_rate(30);
        engine::log().keep_in_memory(true);
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            dev.clock += 1.0 / 30;
            w.step(1.0 / 30);
        }
    }

private:
    static engine::registry& registered(engine::registry& r, game::kept_fields& kept) {
        game::register_game(r, kept);
        return r;
    }
};

}  // namespace robustness
