/*
 * Keeps volume and mute in step between memory, the audio backend and the store. The constructor
 * reads the stored pair and sets the backend; later changes go through apply_and_store, which sets
 * the backend before it writes, so a failed flush leaves the new level audible. Mute is held apart
 * from the volume, so unmuting returns to the earlier level.
 */
#include "sound_settings.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "engine/log.hpp"

namespace app {

namespace {
const char* const volume_key = "sound_volume";
const char* const mute_key = "sound_mute";
}  // namespace

sound_settings::sound_settings(engine::store& kv, engine::audio_backend& audio) : kv_(kv), audio_(audio) {
    if (auto v = kv_.get(volume_key)) {
        const std::string text = std::move(*v);
        const char* end = text.data() + text.size();
        int parsed = 0;
        auto [p, ec] = std::from_chars(text.data(), end, parsed);
        // A stored 150 becomes 100 and -5 becomes 0, while unreadable text such as 80% leaves the
        // default.
        if (ec == std::errc{} && p == end) volume_ = std::clamp(parsed, 0, 100);
    }
    muted_ = kv_.get(mute_key) == "1";
    audio_.set_master_volume(muted_ ? 0.0f : static_cast<float>(volume_) / 100.0f);
}

void sound_settings::toggle_mute() {
    muted_ = !muted_;
    apply_and_store();
}

// A step in either direction unmutes.
void sound_settings::change_volume(int step_percent) {
    volume_ = std::clamp(volume_ + step_percent, 0, 100);
    muted_ = false;
    apply_and_store();
}

void sound_settings::apply_and_store() {
    audio_.set_master_volume(muted_ ? 0.0f : static_cast<float>(volume_) / 100.0f);
    kv_.set(volume_key, std::to_string(volume_));
    kv_.set(mute_key, muted_ ? "1" : "0");
    engine::log_line("sound " + std::to_string(volume_) + (muted_ ? " muted" : ""));
    try {
        kv_.flush();
    } catch (const std::runtime_error& e) {
        // A folder that takes no writes keeps the setting for this run only.
        engine::log_line(std::string("sound setting not stored: ") + e.what());
    }
}

}  // namespace app
