// Sound for the window: an engine audio backend on SDL_mixer, one mixer channel per voice.
// Positions follow the wall clock (SDL_GetTicks64), as the sound the player hears does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio.hpp"

namespace engine {

class mixer_audio : public audio_backend {
public:
    static constexpr int channel_count = 32;

    // Starts SDL's audio subsystem and opens the mixer at 44100 Hz, 16-bit, stereo, 1024-frame
    // buffers. Works with SDL_AUDIODRIVER=dummy (sound discarded) and disk (sound to a file).
    // Throws std::runtime_error when no audio device opens; the app decides what to do then.
    mixer_audio();
    ~mixer_audio() override;
    mixer_audio(const mixer_audio&) = delete;
    mixer_audio& operator=(const mixer_audio&) = delete;

    // The clip is decoded once per bytes object and kept while the caller's bytes live.
    // Returns -1 when the bytes are no sound or every channel is busy (both logged).
    int play(std::shared_ptr<const bytes> clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool is_playing(int voice) const override;
    // Seconds into the clip: time since the voice (re)started plus where it started from,
    // wrapped for loops; 0 once the voice has ended or was stopped (as the simulated backend).
    double position(int voice) const override;
    // Restarts the clip from that point, aligned down to a sample frame.
    void set_position(int voice, double seconds) override;
    // Once per frame: a loop restarted mid-clip plays its rest once, then loops from the top.
    void advance(double dt) override;
    // Pausing freezes every voice and its position; voices started while paused wait too.
    void set_paused(bool paused) override;
    void set_master_volume(float volume) override;

    std::size_t cached_clip_count() const { return clips_.size(); }

private:
    struct clip_entry {
        std::weak_ptr<const bytes> source;
        std::shared_ptr<Mix_Chunk> chunk;  // null: the bytes are no sound (logged once)
    };
    struct voice_state {
        int channel = -1;
        std::shared_ptr<Mix_Chunk> chunk;  // the whole clip, decoded
        std::shared_ptr<Mix_Chunk> tail;   // after set_position: the rest of it, inside chunk's buffer
        double duration = 0;
        double offset = 0;          // clip seconds at started
        std::uint64_t started = 0;  // SDL_GetTicks64 when it (re)started
        float volume = 1;
        bool loop = false;
        bool finished = false;  // set_position past the end of a clip that does not loop
    };

    std::shared_ptr<Mix_Chunk> chunk_for(const std::shared_ptr<const bytes>& clip);
    double duration_of(const Mix_Chunk& c) const;
    bool owns_channel(int voice, const voice_state& v) const;
    bool sounding(int voice, const voice_state& v) const;
    std::uint64_t now() const;
    int start_on(int channel, Mix_Chunk* chunk, int loops, float volume);
    void restart_finished_loops();
    void forget_finished();

    int frequency_ = 44100;
    int frame_bytes_ = 4;
    std::map<const bytes*, clip_entry> clips_;
    std::map<int, voice_state> voices_;
    std::vector<int> channel_owner_;  // voice id per mixer channel, -1 when none
    int next_voice_ = 0;
    bool paused_ = false;
    std::uint64_t paused_at_ = 0;
};

}  // namespace engine
