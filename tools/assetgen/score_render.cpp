/*
 * Turns a clip's notes into mono float samples, using one FluidSynth instance kept for the
 * renderer's lifetime. Note times in beats become a sorted list of events at sample positions, and
 * render() alternates between sending the events that are due and rendering audio up to the next
 * one. The stereo result is averaged to mono, then either wrapped into a loop or trimmed and
 * faded. Calls share the synth, so each render resets and drains it, then sets up its channels
 * before any note plays.
 */
#include "score_render.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "synth.hpp"

namespace game::assetgen {

namespace {

constexpr int drum_channel = 9;
constexpr int bend_steps_per_second = 200;  // how finely a gliding note is bent
constexpr double ringing_seconds = 4;       // rendered past the last note for releases and reverb
constexpr double end_fade_seconds = 0.03;   // a clip that stops early never stops on a click
constexpr float ringing_floor = 5e-3f;      // a tail this far below the peak (46 dB) has died away

struct event {
    std::size_t at;                                // sample
    enum kind_t { bend, note_off, note_on } kind;  // at one instant: bend first, offs before ons
    int channel, a, b;
    // Compares by the enum's declaration order at equal samples, so reordering kind_t changes
    // playback. With offs first, a repeated key is released before it is struck again, not cut off
    // as it starts.
    friend bool operator<(const event& x, const event& y) { return x.at != y.at ? x.at < y.at : x.kind < y.kind; }
};

// Melodic voices step over the percussion channel: index 8 gets channel 8, index 9 gets channel
// 10. Drum voices all share channel 9, so the last one's reverb setting applies to them all.
int channel_of(const score_voice& v, std::size_t index) {
    if (v.drums) return drum_channel;
    return static_cast<int>(index < drum_channel ? index : index + 1);
}

// Maps semitones to the 14-bit pitch wheel, centred on 8192, assuming the 12-semitone range
// render() sets on each channel. For example, 12 gives 16383 and 6 gives 12288; wider bends are
// clamped.
int wheel(double semitones) {
    return std::clamp(8192 + static_cast<int>(std::lround(semitones / 12.0 * 8191)), 0, 16383);
}

std::size_t samples_of(double seconds) { return static_cast<std::size_t>(std::lround(seconds * sample_rate)); }

std::vector<event> events_of(const score_clip& clip, std::size_t last_sample) {
    std::vector<event> out;
    const double spb = clip.seconds_per_beat();
    for (auto& n : clip.notes) {
        auto& v = clip.voices[static_cast<std::size_t>(n.voice)];
        int ch = channel_of(v, static_cast<std::size_t>(n.voice));
        std::size_t on = samples_of(n.beat * spb);
        // The gate shortens the held part: at 120 beats a minute, a one-beat note on beat 2 with
        // gate 0.95 runs from sample 22050 to 32524.
        std::size_t off = std::min(samples_of((n.beat + n.beats * v.gate) * spb), last_sample);
        // Drops notes that round to nothing or start at or past the limit; this also keeps the
        // glide's division below from being by zero.
        if (on >= off) continue;
        out.push_back({on, event::note_on, ch, n.key, n.velocity});
        out.push_back({off, event::note_off, ch, n.key, 0});
        if (v.bend != 0) {
            std::size_t step = sample_rate / bend_steps_per_second;
            // The glide is linear, with a wheel event every 110 samples. The wheel acts on the
            // whole channel, so overlapping notes of one voice bend together.
            for (std::size_t at = on; at < off; at += step) {
                double left = 1 - static_cast<double>(at - on) / static_cast<double>(off - on);
                out.push_back({at, event::bend, ch, wheel(v.bend * left), 0});
            }
            out.push_back({off, event::bend, ch, wheel(0), 0});
        }
    }
    // Stability matters where one note's return to centre falls on the same sample as the next
    // note's starting bend: the later-listed note's bend stays last and wins.
    std::stable_sort(out.begin(), out.end());
    return out;
}

void quiet_log_level(int, const char*, void*) {}

// Plays blocks into scratch buffers until one is silent on both sides, giving up after about 20
// seconds of audio.
void drain(fluid_synth_t* syn) {
    constexpr int block = 1024;
    constexpr float silence = 1e-7f;
    float left[block], right[block];
    for (int played = 0; played < 20 * sample_rate; played += block) {
        fluid_synth_write_float(syn, block, left, 0, 1, right, 0, 1);
        float loudest = 0;
        for (int i = 0; i < block; ++i) loudest = std::max({loudest, std::abs(left[i]), std::abs(right[i])});
        if (loudest < silence) return;
    }
}

}  // namespace

struct score_renderer::state {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // The synth was built from the settings, so it goes first. The null checks cover a constructor
    // that threw halfway.
    ~state() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

score_renderer::score_renderer(const std::filesystem::path& sound_font) : s_(std::make_unique<state>()) {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quiet_log_level, nullptr);
    s_->settings = new_fluid_settings();
    if (!s_->settings) throw std::runtime_error("cannot set up FluidSynth");
    fluid_settings_setnum(s_->settings, "synth.sample-rate", sample_rate);
    fluid_settings_setnum(s_->settings, "synth.gain", 0.5);
    fluid_settings_setint(s_->settings, "synth.chorus.active", 0);
    fluid_settings_setint(s_->settings, "synth.reverb.active", 1);
    fluid_settings_setnum(s_->settings, "synth.reverb.room-size", 0.5);
    fluid_settings_setnum(s_->settings, "synth.reverb.damp", 0.4);
    fluid_settings_setnum(s_->settings, "synth.reverb.level", 0.7);
    fluid_settings_setint(s_->settings, "synth.polyphony", 256);
    fluid_settings_setint(s_->settings, "synth.cpu-cores", 1);
    s_->synth = new_fluid_synth(s_->settings);
    if (!s_->synth) throw std::runtime_error("cannot start FluidSynth");
    if (fluid_synth_sfload(s_->synth, sound_font.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the sound font " + sound_font.string());
}

// Defined here because unique_ptr needs the complete state type to delete it.
score_renderer::~score_renderer() = default;

std::vector<float> score_renderer::render(const score_clip& clip) {
    fluid_synth_t* syn = s_->synth;
    // Every clip starts from a silent, freshly set synth, so it sounds the same whichever was
    // before: a reset stops the voices, and the reverb's ringing is played out and dropped.
    fluid_synth_system_reset(syn);
    drain(syn);
    for (std::size_t i = 0; i < clip.voices.size(); ++i) {
        auto& v = clip.voices[i];
        int ch = channel_of(v, i);
        if (!v.drums) fluid_synth_program_change(syn, ch, v.program);
        fluid_synth_cc(syn, ch, 91, v.reverb);
        fluid_synth_cc(syn, ch, 93, 0);
        fluid_synth_pitch_wheel_sens(syn, ch, 12);
    }

    const std::size_t length = samples_of(clip.beats * clip.seconds_per_beat());
    const std::size_t total = length + samples_of(ringing_seconds);
    // In a loop, held notes are released by the loop point, leaving just their ringing to fold
    // back.
    auto events = events_of(clip, clip.loop ? length : total);
    std::vector<float> left(total), right(total);
    std::size_t at = 0, next = 0;
    while (at < total) {
        // Sends everything due, so the next event lies beyond at and the chunk below has at least
        // one sample.
        while (next < events.size() && events[next].at <= at) {
            auto& e = events[next++];
            if (e.kind == event::note_on) fluid_synth_noteon(syn, e.channel, e.a, e.b);
            else if (e.kind == event::note_off) fluid_synth_noteoff(syn, e.channel, e.a);
            else fluid_synth_pitch_bend(syn, e.channel, e.a);
        }
        std::size_t until = next < events.size() ? std::min(events[next].at, total) : total;
        auto count = static_cast<int>(std::min<std::size_t>(until - at, 4096));
        fluid_synth_write_float(syn, count, left.data(), static_cast<int>(at), 1, right.data(), static_cast<int>(at),
                                1);
        at += static_cast<std::size_t>(count);
    }

    std::vector<float> mono(total);
    for (std::size_t i = 0; i < total; ++i) mono[i] = 0.5f * (left[i] + right[i]);
    if (clip.loop) {
        std::vector<float> looped(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(length));
        // The modulo lets a tail longer than the loop wrap repeatedly: a one-second loop takes its
        // four-second tail in four passes.
        for (std::size_t i = length; i < total; ++i) looped[i % length] += mono[i];
        return looped;
    }
    // A clip ends where its ringing has died away, or at its seconds when they are set.
    float peak = 0;
    for (float x : mono) peak = std::max(peak, std::abs(x));
    // Scans back to the last sample at or above the floor. An entirely silent clip has a peak of
    // 0, so nothing is trimmed here.
    std::size_t end = total;
    while (end > 0 && std::abs(mono[end - 1]) < peak * ringing_floor) --end;
    if (clip.seconds > 0) end = std::min(end, samples_of(clip.seconds));
    // Keeps one sample even if the set seconds round to none.
    mono.resize(std::max<std::size_t>(end, 1));
    std::size_t fade = std::min(mono.size(), samples_of(end_fade_seconds));
    // Works backwards from the final sample, which is multiplied by 0, so the clip ends exactly at
    // zero.
    for (std::size_t i = 0; i < fade; ++i)
        mono[mono.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return mono;
}

}  // namespace game::assetgen
