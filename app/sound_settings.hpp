// The player's volume and mute, stored in the game's store under keys of their own.
#pragma once

#include "engine/audio.hpp"
#include "engine/store.hpp"

namespace app {

class sound_settings {
public:
    sound_settings(engine::store& kv, engine::audio_backend& audio);
    void toggle_mute();
    void change_volume(int step_percent);
    int volume_percent() const { return volume_; }
    bool muted() const { return muted_; }

private:
    void apply_and_store();

    engine::store& kv_;
    engine::audio_backend& audio_;
    int volume_ = 100;
    bool muted_ = false;
};

}  // namespace app
