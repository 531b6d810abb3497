#include "synth.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "look.hpp"

namespace game::assetgen {

const double xylophone_notes[8] = {523.25, 587.33, 659.26, 698.46, 783.99, 880.00, 987.77, 1046.50};

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

double midi_to_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A small deterministic generator: the same name always gives the same clip, so the build
// rewrites nothing when nothing changed.
struct random_source {
    std::uint64_t state;
    std::uint64_t next() {
        state += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }  // [0, 1)
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Rises over `attack` seconds, then falls to nothing over the last `release` seconds of
// `length`: a note that starts and ends at zero cannot click, wherever it lies in a loop.
double envelope(double t, double length, double attack, double release) {
    if (t < 0 || t >= length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double left = length - t;
    double r = release > 0 ? std::min(1.0, left / release) : 1.0;
    return std::sin(a * std::numbers::pi / 2) * std::sin(r * std::numbers::pi / 2);
}

std::size_t samples_for(double seconds) { return static_cast<std::size_t>(std::lround(seconds * sample_rate)); }

// Adds one struck or sung tone to the mix: partials as (multiple of the pitch, amplitude,
// decay time constant in seconds, 0 for none).
struct partial {
    double multiple, amplitude, decay;
};

void add_tone(std::vector<double>& mix, double start, double length, double pitch,
              std::initializer_list<partial> partials, double attack, double release, double gain) {
    std::size_t first = samples_for(start);
    std::size_t count = samples_for(length);
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        double t = static_cast<double>(i) / sample_rate;
        double value = 0;
        for (auto& p : partials) {
            double f = pitch * p.multiple;
            if (f >= sample_rate / 2.0) continue;
            value += p.amplitude * std::sin(two_pi * f * t) * (p.decay > 0 ? std::exp(-t / p.decay) : 1.0);
        }
        mix[first + i] += gain * value * envelope(t, length, attack, release);
    }
}

void synth_blip(std::vector<double>& mix, const sound_plan& p) {
    double length = static_cast<double>(mix.size()) / sample_rate;
    double phase = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / sample_rate;
        // A slight fall in pitch makes a blip read as a tap rather than a beep.
        double f = p.pitch * (1.0 - 0.12 * t / length);
        phase += two_pi * f / sample_rate;
        double value = std::sin(phase) + 0.3 * std::sin(2 * phase);
        mix[i] = value * envelope(t, length, 0.005, length * 0.6) * std::exp(-t / (length * 0.5));
    }
}

void synth_noise(std::vector<double>& mix, const sound_plan& p) {
    // Noise for the whole clip plus a crossfade's worth more; the extra is faded into the head,
    // so the end runs on into the start and the clip loops without a seam.
    std::size_t n = mix.size();
    std::size_t fade = std::min(n / 4, samples_for(0.25));
    random_source rng{p.seed};
    std::vector<double> noise(n + fade);
    double low = 0, lower_band = 0;
    for (auto& v : noise) {
        double white = rng.uniform() * 2 - 1;
        low += 0.18 * (white - low);                // the rush of air
        lower_band += 0.03 * (white - lower_band);  // the body of the machine
        v = 0.9 * low + 2.5 * lower_band;
    }
    double seconds = static_cast<double>(n) / sample_rate;
    // The hum and its wobble take whole cycles over the clip, so they loop exactly as well.
    double hum = std::max(1.0, std::round(p.pitch * seconds)) / seconds;
    double wobble = std::max(1.0, std::round(0.7 * seconds)) / seconds;
    for (std::size_t i = 0; i < n; ++i) {
        double v = noise[i];
        if (i < fade) {
            double k = static_cast<double>(i) / static_cast<double>(fade);
            v = noise[i] * std::sqrt(k) + noise[n + i] * std::sqrt(1 - k);
        }
        double t = static_cast<double>(i) / sample_rate;
        double motor = 0.25 * std::sin(two_pi * hum * t) + 0.12 * std::sin(two_pi * 2 * hum * t) +
                       0.06 * std::sin(two_pi * 3 * hum * t);
        mix[i] = (v + motor) * (0.85 + 0.15 * std::sin(two_pi * wobble * t));
    }
}

void synth_loop(std::vector<double>& mix, const sound_plan& p) {
    double seconds = static_cast<double>(mix.size()) / sample_rate;
    // Whole cycles of every partial over the clip: the last sample leads into the first.
    auto whole = [&](double f) { return std::max(1.0, std::round(f * seconds)) / seconds; };
    const std::array<double, 4> multiples = {1.0, 1.5, 2.0, 3.0};
    const std::array<double, 4> amplitudes = {1.0, 0.5, 0.35, 0.15};
    double swell = whole(0.25);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / sample_rate;
        double v = 0;
        for (std::size_t k = 0; k < multiples.size(); ++k)
            v += amplitudes[k] * std::sin(two_pi * whole(p.pitch * multiples[k]) * t);
        mix[i] = v * (0.7 + 0.3 * std::sin(two_pi * swell * t));
    }
}

// Gentle music: a melody from the major pentatonic over a slow chord progression and a plucked
// bass, in bars that exactly fill the clip. Every note fades in and out within the clip, so the
// loop has no click.
void synth_music(std::vector<double>& mix, const sound_plan& p) {
    double seconds = static_cast<double>(mix.size()) / sample_rate;
    int bars = std::max(2, static_cast<int>(std::lround(seconds / 2.8)));
    double bar = seconds / bars;
    double beat = bar / 4;
    double root = 12 * std::log2(p.pitch / 440.0) + 69;  // as a MIDI note number

    // I vi IV V I iii ii V, as the triad's semitones above the key note and its bass note.
    struct chord {
        std::array<int, 3> tones;
        int bass;
    };
    const std::array<chord, 8> progression = {{{{0, 4, 7}, 0},
                                               {{-3, 0, 4}, -3},
                                               {{-7, -3, 0}, -7},
                                               {{-5, -1, 2}, -5},
                                               {{0, 4, 7}, 0},
                                               {{-8, -5, -1}, -8},
                                               {{-10, -7, -3}, -10},
                                               {{-5, -1, 2}, -5}}};
    const std::array<int, 8> scale = {0, 2, 4, 7, 9, 12, 14, 16};  // major pentatonic over two octaves
    const std::array<std::array<double, 4>, 4> rhythms = {{{1, 1, 1, 1}, {2, 1, 1, 0}, {1, 1, 2, 0}, {1.5, 0.5, 2, 0}}};

    random_source rng{p.seed};
    int step = rng.below(3) + 2;
    for (int b = 0; b < bars; ++b) {
        const chord& c = progression[static_cast<std::size_t>(b) % progression.size()];
        double start = b * bar;
        for (int tone : c.tones)
            add_tone(mix, start, bar, midi_to_hz(root + tone), {{1, 1, 0}, {2, 0.18, 0}}, 0.45, 0.6, 0.09);
        add_tone(mix, start, beat * 2, midi_to_hz(root - 12 + c.bass), {{1, 1, 0.5}, {2, 0.3, 0.25}}, 0.01, 0.3, 0.3);
        add_tone(mix, start + beat * 2, beat * 2, midi_to_hz(root - 12 + c.bass + 7), {{1, 1, 0.5}, {2, 0.3, 0.25}},
                 0.01, 0.3, 0.22);

        const bool last = b == bars - 1;
        const auto& rhythm = last ? rhythms[0] : rhythms[static_cast<std::size_t>(rng.below(4))];
        double at = start;
        for (std::size_t k = 0; k < rhythm.size() && rhythm[k] > 0; ++k) {
            double length = rhythm[k] * beat;
            // Small steps through the scale keep the tune singable; the last bar comes home.
            step = std::clamp(step + rng.below(5) - 2, 0, static_cast<int>(scale.size()) - 1);
            if (last && k == rhythm.size() - 1) step = 5;
            double note = root + 12 + scale[static_cast<std::size_t>(step)];
            add_tone(mix, at, std::min(length * 1.6, seconds - at), midi_to_hz(note),
                     {{1, 1, 0.6}, {2, 0.25, 0.3}, {3, 0.08, 0.2}}, 0.02, 0.15, 0.28);
            at += length;
        }
    }
}

double hashed_blip_pitch(std::uint64_t h) { return midi_to_hz(64 + static_cast<double>(h % 20)); }  // E4..B5
double hashed_blip_seconds(std::uint64_t h) { return 0.2 + static_cast<double>((h >> 16) % 41) / 100.0; }

}  // namespace

int mokkin_note(std::string_view name, bool zero_based) {
    std::string text = lower(name);
    std::size_t at = text.find("mokkin");
    if (at == std::string::npos) return -1;
    std::string rest = text.substr(at + 6);
    while (!rest.empty() && (rest[0] == '_' || rest[0] == '-' || rest[0] == ' ')) rest.erase(0, 1);
    rest = rest.substr(0, rest.find_first_of("_- "));
    if (rest.empty()) return -1;
    if (auto hz = parse_note(rest)) {
        for (int i = 0; i < 8; ++i)
            if (std::abs(xylophone_notes[i] - *hz) < 1) return i;
        return -1;
    }
    static const std::pair<const char*, int> solfege[] = {{"do", 0}, {"re", 1},  {"mi", 2},  {"fa", 3},
                                                          {"so", 4}, {"sol", 4}, {"la", 5},  {"si", 6},
                                                          {"ti", 6}, {"do2", 7}, {"hido", 7}};
    for (auto& [word, index] : solfege)
        if (rest == word) return index;
    if (std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
        rest.size() <= 2) {
        int n = std::stoi(rest) - (zero_based ? 0 : 1);
        return n >= 0 && n < 8 ? n : -1;
    }
    return -1;
}

sound_plan plan_for(std::string_view name, const sound_hint* hint, bool mokkin_zero_based) {
    std::uint64_t h = name_hash(name);
    std::string text = lower(name);
    sound_plan p;
    p.seed = h;
    p.kind = sound_kind::blip;
    p.pitch = hashed_blip_pitch(h);
    p.seconds = hashed_blip_seconds(h);
    int note = mokkin_note(name, mokkin_zero_based);
    if (text.find("bgm") != std::string::npos) {
        p.kind = sound_kind::music;
        p.pitch = midi_to_hz(57 + static_cast<double>(h % 8));  // a key from A3 to E4
        p.seconds = 22.4;
    } else if (note >= 0) {
        p.kind = sound_kind::note;
        p.pitch = xylophone_notes[note];
        p.seconds = 1.2;
    } else if (text.find("soujiki") != std::string::npos) {
        p.kind = sound_kind::noise;
        p.pitch = 95;
        p.seconds = 9;
    }
    if (hint && hint->kind && *hint->kind != p.kind) {
        // A hint that changes the kind gets that kind's usual pitch and length.
        p.kind = *hint->kind;
        switch (p.kind) {
            case sound_kind::blip:
                p.pitch = hashed_blip_pitch(h);
                p.seconds = hashed_blip_seconds(h);
                break;
            case sound_kind::chime:
                p.pitch = midi_to_hz(79 + static_cast<double>(h % 8));
                p.seconds = 1.5;
                break;
            case sound_kind::note:
                p.pitch = xylophone_notes[h % 8];
                p.seconds = 1.2;
                break;
            case sound_kind::noise:
                p.pitch = 95;
                p.seconds = 2;
                break;
            case sound_kind::music:
                p.pitch = midi_to_hz(57 + static_cast<double>(h % 8));
                p.seconds = 22.4;
                break;
            case sound_kind::loop:
                p.pitch = 220;
                p.seconds = 8;
                break;
        }
    }
    if (hint && hint->pitch) p.pitch = *hint->pitch;
    if (hint && hint->seconds) p.seconds = *hint->seconds;
    return p;
}

std::vector<std::int16_t> synthesise(const sound_plan& plan) {
    std::vector<double> mix(std::max<std::size_t>(1, samples_for(plan.seconds)), 0.0);
    switch (plan.kind) {
        case sound_kind::blip: synth_blip(mix, plan); break;
        case sound_kind::chime: {
            double length = plan.seconds;
            add_tone(mix, 0, length, plan.pitch,
                     {{1, 1, length * 0.5}, {2.76, 0.5, length * 0.25}, {5.4, 0.25, length * 0.12}}, 0.003, 0.05, 1);
            break;
        }
        case sound_kind::note:
            // A xylophone bar: the fundamental rings, the overtone a twelfth above dies fast.
            add_tone(mix, 0, plan.seconds, plan.pitch, {{1, 1, 0.35}, {3, 0.35, 0.08}}, 0.002, 0.05, 1);
            break;
        case sound_kind::noise: synth_noise(mix, plan); break;
        case sound_kind::music: synth_music(mix, plan); break;
        case sound_kind::loop: synth_loop(mix, plan); break;
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    if (!(peak > 1e-4)) throw std::logic_error("a synthesised clip came out silent");
    double scale = 0.6 * 32767 / peak;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
    return samples;
}

}  // namespace game::assetgen
