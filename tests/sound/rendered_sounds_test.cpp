// The sound check: reads every clip the build made for the stages and measures it as a player
// would hear it. Each lasts as long as its use needs, is not silence, peaks under the ceiling
// and sits at the one loudness of its kind; effects, at their stage volume, stay under the
// music at its; a looped clip's end runs into its start without a jump wider than its own
// steps and without a silent gap. The xylophone plays its scale. Sounds called for that no stage
// plays are listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#define OV_EXCLUDE_STATIC_CALLBACKS  // the header would define callbacks this file never uses
#include <vorbis/vorbisfile.h>

#include "called_for.hpp"
#include "catalogue.hpp"
#include "level.hpp"
#include "score.hpp"
#include "synth.hpp"

namespace game::assetgen {
namespace {

namespace fs = std::filesystem;

const fs::path data_dir = HOPEBOX_SOURCE_DATA;
const fs::path assets_dir = HOPEBOX_SOURCE_ASSETS;
const fs::path generated_dir = HOPEBOX_BUILD_GENERATED;

// Clips the game plays longer than an effect: the cleaner's hum is looped from 4.1 s to 6.1 s.
struct long_effect {
    const char* name;
    double min_seconds, max_seconds;
} const long_effects[] = {{"g0000so_soujiki_01S", 6.2, 12}};

constexpr double min_effect_seconds = 0.3, max_effect_seconds = 3;
constexpr double min_music_seconds = 15, max_music_seconds = 300;

// The samples of a mono Ogg Vorbis clip at the game's rate; fails the test on any other file.
std::vector<std::int16_t> read_clip(const fs::path& file) {
    std::vector<std::int16_t> out;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        ADD_FAILURE() << file << " is no Ogg Vorbis";
        return out;
    }
    vorbis_info* info = ov_info(&vf, -1);
    EXPECT_TRUE(info && info->channels == 1 && info->rate == sample_rate)
        << file << " is not mono at " << sample_rate << " Hz";
    char buffer[8192];
    int section = 0;
    for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
        out.insert(out.end(), samples, samples + got / 2);
    }
    ov_clear(&vf);
    return out;
}

fs::path clip_file(const std::string& name) {
    auto by_hand = assets_dir / "sound" / (name + ".ogg");
    return fs::exists(by_hand) ? by_hand : generated_dir / "sound" / (name + ".ogg");
}

double db_of(float volume) { return 20 * std::log10(volume); }

struct sound_check : ::testing::Test {
    catalogue names = read_catalogue(data_dir);
    score_clips scores = read_scores(data_dir / "scores");
    bool is_music(const std::string& name) const {
        auto s = scores.find(name);
        return s != scores.end() && s->second.music;
    }
};

TEST_F(sound_check, every_clip_lasts_sounds_and_sits_at_its_loudness) {
    ASSERT_FALSE(names.sounds.empty());
    double loudest_effect_heard = -1e9, quietest_music_heard = 1e9;
    std::string loudest_effect, quietest_music;
    for (auto& name : names.sounds) {
        SCOPED_TRACE(name);
        auto samples = read_clip(clip_file(name));
        ASSERT_FALSE(samples.empty());
        auto unit = to_unit(samples);
        const double seconds = static_cast<double>(samples.size()) / sample_rate;
        const bool music = is_music(name);
        double low = music ? min_music_seconds : min_effect_seconds,
               high = music ? max_music_seconds : max_effect_seconds;
        for (auto& l : long_effects)
            if (name == l.name) low = l.min_seconds, high = l.max_seconds;
        EXPECT_GE(seconds, low);
        EXPECT_LE(seconds, high);

        const double loudness = loudness_db(unit), peak = peak_db(unit);
        // What a listener would check by ear, in figures, one clip a line.
        std::printf("[ CLIP     ] %-28s %6.2f s  loudness %6.1f dB  peak %5.1f dB  %7ju bytes\n", name.c_str(), seconds,
                    loudness, peak, static_cast<std::uintmax_t>(fs::file_size(clip_file(name))));
        ASSERT_TRUE(std::isfinite(loudness)) << "silence";
        EXPECT_LE(peak, peak_ceiling_db);
        const double target = music ? music_loudness_db : effect_loudness_db;
        EXPECT_GE(loudness, target - loudness_tolerance_db) << "too quiet";
        EXPECT_LE(loudness, target + 0.5) << "too loud";

        const double heard = loudness + db_of(names.sound_uses.at(name).loudest_volume);
        if (music && heard < quietest_music_heard) quietest_music_heard = heard, quietest_music = name;
        if (!music && heard > loudest_effect_heard) loudest_effect_heard = heard, loudest_effect = name;
    }
    EXPECT_LE(loudest_effect_heard, quietest_music_heard) << loudest_effect << " plays louder than " << quietest_music;
}

TEST_F(sound_check, a_looped_clip_joins_its_end_to_its_start) {
    int looped = 0;
    for (auto& [name, use] : names.sound_uses) {
        if (!use.looped) continue;
        SCOPED_TRACE(name);
        ++looped;
        auto samples = read_clip(clip_file(name));
        ASSERT_GT(samples.size(), static_cast<std::size_t>(sample_rate));
        // The music's own steps next to the join: within its last 10 ms and its first 10 ms,
        // leaving out the steps from the first sample, which a seam there would widen too.
        const std::size_t near = sample_rate / 100, n = samples.size();
        int own = 0;
        for (std::size_t i = n - near; i + 1 < n; ++i) own = std::max(own, std::abs(samples[i + 1] - samples[i]));
        for (std::size_t i = 1; i < near; ++i) own = std::max(own, std::abs(samples[i + 1] - samples[i]));
        int join = std::abs(samples.back() - samples.front());
        EXPECT_LE(join, own) << "the join jumps by " << join;
        // A gap would show as silence at either end.
        const std::size_t edge = sample_rate / 10;
        std::vector<std::int16_t> head(samples.begin(), samples.begin() + edge);
        std::vector<std::int16_t> tail(samples.end() - edge, samples.end());
        EXPECT_GT(loudness_db(to_unit(head)), music_loudness_db - 30) << "silence at the start";
        EXPECT_GT(loudness_db(to_unit(tail)), music_loudness_db - 30) << "silence at the end";
    }
    EXPECT_GE(looped, 1) << "the title music loops";
}

// The power of one frequency in the samples (the Goertzel filter).
double power_at(const std::vector<std::int16_t>& s, double hz) {
    const double c = 2 * std::cos(2 * 3.14159265358979 * hz / sample_rate);
    double s1 = 0, s2 = 0;
    for (auto v : s) {
        double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

TEST_F(sound_check, the_xylophone_keys_climb_the_a_minor_scale) {
    // Keys 1 to 8 from the lowest: the tune 4 7 3 5 7 2 sings D5 G5 C5 E5 G5 B4.
    const double scale[8] = {440.00, 493.88, 523.25, 587.33, 659.26, 698.46, 783.99, 880.00};
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "g0506so_mokkin" + std::to_string(k);
        SCOPED_TRACE(name);
        auto samples = read_clip(clip_file(name));
        ASSERT_GT(samples.size(), 5000u);
        std::vector<std::int16_t> strike(samples.begin() + 300, samples.begin() + 4396);  // past the mallet's click
        double loudest = 0, pitch = 0;
        for (double hz = 400; hz < 1000; hz += 1) {
            double p = power_at(strike, hz);
            if (p > loudest) loudest = p, pitch = hz;
        }
        // A semitone is 6 %: a wrong key cannot pass.
        EXPECT_NEAR(pitch, scale[k - 1], scale[k - 1] * 0.015);
    }
}

TEST_F(sound_check, what_is_called_for_is_played_or_listed) {
    auto called = read_called_for(data_dir / "scores" / "called_for.json");
    ASSERT_FALSE(called.empty());
    for (auto& s : unplayed(called, names)) {
        // A named clip that no stage plays is a mistake; a sound with none is a known gap, listed.
        for (auto& clip : s.clips) ADD_FAILURE() << s.what << ": no stage plays " << clip;
        if (s.clips.empty()) std::cout << "[ NOTE     ] called for, and played by no stage: " << s.what << "\n";
    }
    for (auto& [name, clip] : scores)
        EXPECT_TRUE(names.sounds.contains(name)) << clip.file << " scores \"" << name << "\", which no stage plays";
}

}  // namespace
}  // namespace game::assetgen
