// Playback of audio sources. The window uses SDL_mixer; headless runs use the simulated
// backend, silent, whose playback positions follow the frames it is advanced by.
#pragma once

#include <map>
#include <memory>

#include "engine/image.hpp"

namespace engine {

class audio_backend {
public:
    virtual ~audio_backend() = default;
    // Starts the clip from its beginning; returns a voice handle (>= 0) or -1 when it cannot.
    virtual int play(std::shared_ptr<const bytes> clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual bool is_playing(int voice) const = 0;
    virtual double position(int voice) const = 0;  // seconds into the clip
    virtual void set_position(int voice, double seconds) = 0;
    // Called once per frame with the frame's length; real backends ignore it.
    virtual void advance(double dt) { (void)dt; }
    virtual void set_paused(bool paused) { (void)paused; }
    // The player's volume over every voice, 0 (muted) to 1.
    virtual void set_master_volume(float volume) { (void)volume; }
};

// Length in seconds of a PCM WAV clip; 0 when the bytes are no WAV.
double wav_duration(const bytes& clip);
// Length in seconds of an Ogg Vorbis clip, from its last page's granule position and its
// sample rate; 0 when the bytes are no Ogg Vorbis.
double ogg_vorbis_duration(const bytes& clip);
// Length in seconds of a clip in either format; 0 for anything else.
double clip_duration(const bytes& clip);

class simulated_audio : public audio_backend {
public:
    int play(std::shared_ptr<const bytes> clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool is_playing(int voice) const override;
    double position(int voice) const override;
    void set_position(int voice, double seconds) override;
    void advance(double dt) override;

private:
    struct voice_state {
        double duration = 0;
        double position = 0;
        bool loop = false;
        bool playing = false;
    };
    std::map<int, voice_state> voices_;
    int next_ = 0;
};

}  // namespace engine
