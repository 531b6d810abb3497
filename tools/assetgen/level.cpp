/*
 * Measures a clip's loudness and peak on samples in -1..1 and scales clips to a target. levelled
 * joins the two measures: loudness gives the gain wanted, the peak caps it. Silence measures as
 * -inf, which the gain calculation has to allow for.
 */
#include "level.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "synth.hpp"

namespace game::assetgen {

namespace {

constexpr std::size_t block = sample_rate / 50;
constexpr double gate_db = 30;

double db(double power) { return power > 0 ? 10 * std::log10(power) : -std::numeric_limits<double>::infinity(); }

}  // namespace

std::vector<float> to_unit(const std::vector<std::int16_t>& samples) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
    return out;
}

double loudness_db(const std::vector<float>& samples) {
    std::vector<double> powers;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        std::size_t end = std::min(samples.size(), at + block);
        double sum = 0;
        for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        powers.push_back(sum / static_cast<double>(end - at));
    }
    if (powers.empty()) return db(0);
    double loudest = *std::max_element(powers.begin(), powers.end());
    // 30 dB down is a factor of 0.001 in power.
    double threshold = loudest * std::pow(10.0, -gate_db / 10);
    double sum = 0;
    int counted = 0;
    // In pure silence the threshold is 0 and would let zero blocks in; p > 0 keeps them out.
    for (double p : powers)
        if (p > 0 && p >= threshold) {
            sum += p;
            ++counted;
        }
    return counted ? db(sum / counted) : db(0);
}

double peak_db(const std::vector<float>& samples) {
    double peak = 0;
    for (float x : samples) peak = std::max(peak, static_cast<double>(std::abs(x)));
    return db(peak * peak);
}

std::vector<std::int16_t> levelled(const std::vector<float>& samples, double target_db) {
    double gain_db = target_db - loudness_db(samples);
    // A clip at -40 dB with its peak at -10 dB and a target of -20 dB wants +20 dB, but gets -1 -
    // 0.5 + 10 = 8.5 dB.
    gain_db = std::min(gain_db, peak_ceiling_db - codec_headroom_db - peak_db(samples));
    // Silence makes the gain +inf; it becomes 0, so the output is zeros.
    double gain = std::isfinite(gain_db) ? std::pow(10.0, gain_db / 20) : 0;
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [gain](float x) {
        return static_cast<std::int16_t>(std::clamp(std::lround(x * gain * 32767.0), -32767L, 32767L));
    });
    return out;
}

}  // namespace game::assetgen
