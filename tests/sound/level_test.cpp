// Levelling: a clip is brought to its loudness unless its peak would then pass the ceiling (less
// the codec's headroom), and silence stays silence.
#include <gtest/gtest.h>

#include <cmath>

#include "level.hpp"
#include "synth.hpp"

namespace game::assetgen {
namespace {

std::vector<float> tone(double amplitude, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * sample_rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / sample_rate));
    return out;
}

TEST(level, a_clip_reaches_its_loudness_and_its_peak_stays_under_the_ceiling) {
    auto spiked = tone(0.01, 1);
    spiked[5000] = 0.9f;  // one crack over a faint hum: at the hum's loudness it would clip
    struct {
        const char* what;
        std::vector<float> samples;
        double target;
        bool reaches_target;
    } const cases[] = {
        {"a faint tone as an effect", tone(0.001, 1), effect_loudness_db, true},
        {"a loud tone as music", tone(0.99, 1), music_loudness_db, true},
        {"a crack over a hum", spiked, music_loudness_db, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = to_unit(levelled(c.samples, c.target));
        EXPECT_LE(peak_db(out), peak_ceiling_db - codec_headroom_db + 0.01);
        if (c.reaches_target) EXPECT_NEAR(loudness_db(out), c.target, 0.1);
        else EXPECT_LT(loudness_db(out), c.target);
    }
    auto silence = to_unit(levelled(std::vector<float>(1000, 0.0f), music_loudness_db));
    EXPECT_EQ(peak_db(silence), peak_db(std::vector<float>(1000, 0.0f)));
}

}  // namespace
}  // namespace game::assetgen
