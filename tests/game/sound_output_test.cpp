// Sound really plays: with SDL's disk audio driver, the mix the game writes is not silence
// after a tap that plays a clip, and is silence again once the clip is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine_sdl/mixer_audio.hpp"
#include "fixture.hpp"

namespace {

std::vector<std::int16_t> samples(const std::filesystem::path& file, std::uintmax_t from, std::uintmax_t to) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> out((to - from) / 2);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 2));
    out.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return out;
}

bool silent(const std::vector<std::int16_t>& s) {
    return std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; });
}

TEST(sound_output, a_tapped_clip_is_heard_until_it_is_stopped) {
    test::temp_folder dir;
    const auto mix = dir.path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
    engine::mixer_audio audio;
    test::game_fixture f(test::test_stages(), {540, 960}, &audio);
    f.load("unit_core");
    f.run(0.5);
    auto wait_real = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    wait_real(300);
    const auto before = std::filesystem::file_size(mix);
    EXPECT_TRUE(silent(samples(mix, 0, before)));

    f.tap("g0101it_bell");
    // The mixer's thread writes as real time passes; a busy machine may make it late.
    bool heard = false;
    for (int i = 0; i < 30 && !heard; ++i) {
        wait_real(100);
        heard = !silent(samples(mix, before, std::filesystem::file_size(mix)));
    }
    EXPECT_TRUE(heard);

    f.controller().stop("g0000so_BGM");
    // What was mixed before the stop drains out first; then the mix must stay silent.
    auto stopped = std::filesystem::file_size(mix);
    for (int i = 0; i < 30; ++i) {
        wait_real(100);
        auto now = std::filesystem::file_size(mix);
        bool quiet = silent(samples(mix, stopped, now));
        stopped = now;
        if (quiet) break;
    }
    wait_real(400);
    auto later = std::filesystem::file_size(mix);
    ASSERT_GT(later, stopped);
    EXPECT_TRUE(silent(samples(mix, stopped, later)));
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
