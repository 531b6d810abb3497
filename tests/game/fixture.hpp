// A headless game for tests: the game's registry, a world at a fixed 1/30 s step, stages read
// from a folder of the test's own (or the game's real stages) with the game's shared pieces.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "engine/resources.hpp"
#include "engine/scratch_folder.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"

namespace test {

std::filesystem::path real_stages();
std::filesystem::path test_stages();
// The whole of a file, or "" when there is none.
std::string file_text(const std::filesystem::path& file);

struct temp_folder : engine::scratch_folder {
    temp_folder() : scratch_folder("hopebox-test") {}
};

class game_fixture {
public:
    // Sound goes to the simulated backend unless the test brings its own.
    explicit game_fixture(std::filesystem::path stages = real_stages(), engine::pixel_size display = {540, 960},
                          engine::audio_backend* audio = nullptr);

    // Loads a stage as a stage change would: the kept stage number set first.
    void load(const std::string& stage, int stage_number = -1);
    void step(int frames = 1);
    void run(double seconds);  // frames for that much stage time
    // Taps the object's centre through hit-testing and runs the frame that delivers it.
    void tap(const std::string& name);
    // Frames until the input blocker is down, as a player waits for the screen to answer.
    void settle(int most_frames = 900);
    // Taps once the screen answers again.
    void tap_when_ready(const std::string& name);
    // Shows a scene as an arrow would, and runs the frame after it.
    void show_scene(const std::string& scene);
    // The text of the message window.
    std::string message();
    game::itembox_object& box();
    bool held(const std::string& icon);          // the icon is in the item box
    int flag(int slot);                          // the controller's ev_f slot
    int picture(const std::string& name);        // the picture number chpic last chose
    bool logged(const std::string& text) const;  // some line contains text
    int count_logged(const std::string& text) const;

    game::main_object& controller();
    // The controller's kept fields, as a stage change leaves them for the next stage.
    game::kept_fields& kept() { return kept_; }
    engine::object& obj(const std::string& name);
    engine::world& w() { return world_; }
    engine::headless_device& dev() { return device_; }
    engine::store& kv() { return store_; }

private:
    temp_folder store_dir_;
    game::kept_fields kept_;
    engine::registry registry_;
    engine::resources resources_;
    engine::headless_device device_;
    engine::simulated_audio simulated_;
    engine::store store_;
    engine::world world_;
};

}  // namespace test
