// SDL_mixer voices. A channel number alone cannot name a voice, since a finished channel is
// handed to the next sound; each channel remembers which voice it was last given.
#include "engine_sdl/mixer_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/log.hpp"

namespace engine {

namespace {

struct chunk_deleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

}  // namespace

mixer_audio::mixer_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open audio: " + why);
    }
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frame_bytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    Mix_AllocateChannels(channel_count);
    channel_owner_.assign(channel_count, -1);
}

mixer_audio::~mixer_audio() {
    // Silence first: a chunk must never be freed while the mixer thread reads it.
    Mix_HaltChannel(-1);
    voices_.clear();
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint64_t mixer_audio::now() const { return paused_ ? paused_at_ : SDL_GetTicks64(); }

double mixer_audio::duration_of(const Mix_Chunk& c) const {
    return static_cast<double>(c.alen) / (static_cast<double>(frequency_) * frame_bytes_);
}

std::shared_ptr<Mix_Chunk> mixer_audio::chunk_for(const std::shared_ptr<const bytes>& clip) {
    auto it = clips_.find(clip.get());
    // The same address may belong to new bytes once the old ones are gone.
    if (it != clips_.end() && it->second.source.lock() == clip) return it->second.chunk;
    clip_entry e;
    e.source = clip;
    SDL_RWops* rw = clip->empty() ? nullptr : SDL_RWFromConstMem(clip->data(), static_cast<int>(clip->size()));
    if (rw) {
        // Closed here rather than by SDL_mixer, which forgets it on some failures.
        e.chunk.reset(Mix_LoadWAV_RW(rw, 0), chunk_deleter{});
        SDL_RWclose(rw);
    }
    if (!e.chunk)
        log_line(std::string("audio: a clip of ") + std::to_string(clip->size()) +
                 " bytes is no sound: " + Mix_GetError());
    clips_[clip.get()] = e;
    return e.chunk;
}

bool mixer_audio::owns_channel(int voice, const voice_state& v) const {
    return v.channel >= 0 && v.channel < static_cast<int>(channel_owner_.size()) &&
           channel_owner_[static_cast<std::size_t>(v.channel)] == voice;
}

bool mixer_audio::sounding(int voice, const voice_state& v) const {
    if (v.finished || !owns_channel(voice, v)) return false;
    // A loop between its tail and its restart is still playing: advance() restarts it.
    return Mix_Playing(v.channel) != 0 || (v.loop && v.tail);
}

int mixer_audio::start_on(int channel, Mix_Chunk* chunk, int loops, float volume) {
    const int ch = Mix_PlayChannel(channel, chunk, loops);
    if (ch < 0) return -1;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (paused_) Mix_Pause(ch);
    return ch;
}

void mixer_audio::restart_finished_loops() {
    for (auto& [id, v] : voices_) {
        if (!v.loop || !v.tail || !owns_channel(id, v) || Mix_Playing(v.channel)) continue;
        // Its position keeps counting from the old start, wrapped by the clip's length.
        start_on(v.channel, v.chunk.get(), -1, v.volume);
        v.tail.reset();
    }
}

void mixer_audio::forget_finished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!sounding(it->first, it->second)) {
            if (owns_channel(it->first, it->second)) channel_owner_[static_cast<std::size_t>(it->second.channel)] = -1;
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->second.source.expired()) it = clips_.erase(it);  // voices still playing it hold the chunk themselves
        else ++it;
    }
}

int mixer_audio::play(std::shared_ptr<const bytes> clip, float volume, bool loop) {
    if (!clip) return -1;
    restart_finished_loops();
    forget_finished();
    std::shared_ptr<Mix_Chunk> chunk = chunk_for(clip);
    if (!chunk) return -1;
    const int ch = start_on(-1, chunk.get(), loop ? -1 : 0, volume);
    if (ch < 0) {
        log_line(std::string("audio: no free channel: ") + Mix_GetError());
        return -1;
    }
    const int id = next_voice_++;
    voice_state v;
    v.channel = ch;
    v.chunk = std::move(chunk);
    v.duration = duration_of(*v.chunk);
    v.started = now();
    v.volume = volume;
    v.loop = loop;
    channel_owner_[static_cast<std::size_t>(ch)] = id;
    voices_[id] = std::move(v);
    return id;
}

void mixer_audio::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (owns_channel(voice, it->second)) {
        Mix_HaltChannel(it->second.channel);
        channel_owner_[static_cast<std::size_t>(it->second.channel)] = -1;
    }
    voices_.erase(it);
}

bool mixer_audio::is_playing(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && sounding(voice, it->second);
}

double mixer_audio::position(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    const voice_state& v = it->second;
    // A voice that has ended is no voice any more, as in the simulated backend.
    if (!sounding(voice, v)) return 0;
    const double elapsed = static_cast<double>(now() - std::min(now(), v.started)) / 1000.0;
    const double pos = v.offset + elapsed;
    if (v.loop) return v.duration > 0 ? std::fmod(pos, v.duration) : 0;
    return std::min(pos, v.duration);
}

void mixer_audio::set_position(int voice, double seconds) {
    auto it = voices_.find(voice);
    // An ended voice stays ended, as in the simulated backend.
    if (it == voices_.end() || !sounding(voice, it->second)) return;
    voice_state& v = it->second;
    if (v.loop && v.duration > 0) seconds = std::fmod(std::max(0.0, seconds), v.duration);
    const auto total_frames = static_cast<Uint32>(v.chunk->alen / static_cast<Uint32>(frame_bytes_));
    const auto frame = static_cast<Uint32>(
        std::clamp(std::floor(std::max(0.0, seconds) * frequency_), 0.0, static_cast<double>(total_frames)));
    const Uint32 offset_bytes = frame * static_cast<Uint32>(frame_bytes_);

    const int channel = v.channel;
    Mix_HaltChannel(channel);
    v.tail.reset();
    v.offset = static_cast<double>(frame) / frequency_;
    v.started = now();
    v.finished = false;
    if (offset_bytes >= v.chunk->alen) {
        // Past the end of a clip that plays once: it is over.
        channel_owner_[static_cast<std::size_t>(channel)] = -1;
        v.channel = -1;
        v.finished = true;
        return;
    }
    Mix_Chunk* to_play = v.chunk.get();
    int loops = v.loop ? -1 : 0;
    if (offset_bytes > 0) {
        // The rest of the clip, read in place from the decoded buffer that v.chunk keeps alive.
        v.tail.reset(Mix_QuickLoad_RAW(v.chunk->abuf + offset_bytes, v.chunk->alen - offset_bytes), chunk_deleter{});
        if (!v.tail) {
            log_line(std::string("audio: cannot seek: ") + Mix_GetError());
            v.finished = true;
            return;
        }
        to_play = v.tail.get();
        loops = 0;
    }
    const int ch = start_on(channel, to_play, loops, v.volume);
    if (ch < 0) {
        log_line(std::string("audio: no free channel: ") + Mix_GetError());
        v.channel = -1;
        v.tail.reset();
        v.finished = true;
        return;
    }
    v.channel = ch;
    channel_owner_[static_cast<std::size_t>(ch)] = voice;
}

void mixer_audio::advance(double dt) {
    (void)dt;
    restart_finished_loops();
}

void mixer_audio::set_paused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
        paused_at_ = SDL_GetTicks64();
        paused_ = true;
        Mix_Pause(-1);
    } else {
        const std::uint64_t held = SDL_GetTicks64() - paused_at_;
        for (auto& [id, v] : voices_) v.started += held;
        paused_ = false;
        Mix_Resume(-1);
    }
}

void mixer_audio::set_master_volume(float volume) {
    Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine
