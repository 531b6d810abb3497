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
    auto before = std::filesystem::file_size(mix);
    EXPECT_TRUE(silent(samples(mix, 0, before)));

    f.tap("g0101it_bell");
    wait_real(600);
    auto playing = std::filesystem::file_size(mix);
    ASSERT_GT(playing, before);
    EXPECT_FALSE(silent(samples(mix, before, playing)));

    f.controller().stop("g0000so_BGM");
    wait_real(200);  // what was already mixed drains out
    auto stopped = std::filesystem::file_size(mix);
    wait_real(400);
    auto later = std::filesystem::file_size(mix);
    ASSERT_GT(later, stopped);
    EXPECT_TRUE(silent(samples(mix, stopped, later)));
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
