/*
 * Works out how long a clip lasts from its header bytes, without decoding it, and uses that to run
 * voices that make no sound. Ogg Vorbis and WAV are understood; other data counts as zero seconds
 * long. A simulated voice moves only when advance() is called, which wraps loops and removes
 * voices that have reached their end.
 */
#include "engine/audio.hpp"

#include <cstring>

namespace engine {
namespace {

// Reads four bytes without a range check, so callers make sure that at + 4 lies within the clip.
std::uint32_t le32(const bytes& b, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(b[at + i]); };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

std::uint64_t le64(const bytes& b, std::size_t at) {
    return le32(b, at) | (static_cast<std::uint64_t>(le32(b, at + 4)) << 32);
}

// 27 bytes is the fixed part of a page header, so a match also makes the fields up to at + 26
// readable.
bool ogg_page_at(const bytes& b, std::size_t at) {
    return at + 27 <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0 && b[at + 4] == 0;
}

}  // namespace

double ogg_vorbis_duration(const bytes& clip) {
    // The first page holds the identification header alone: 0x01 "vorbis", version, channels, rate.
    if (!ogg_page_at(clip, 0)) return 0;
    // Byte 26 counts the entries of the segment table that follows the fixed header. With one
    // entry the packet starts at 28.
    std::size_t packet = 27 + clip[26];
    if (packet + 16 > clip.size() || clip[packet] != 1 || std::memcmp(clip.data() + packet + 1, "vorbis", 6) != 0)
        return 0;
    // The rate comes after the type byte, six letters, four version bytes and one channel byte: 1
    // + 6 + 4 + 1 = 12.
    std::uint32_t rate = le32(clip, packet + 12);
    if (rate == 0) return 0;
    // The last page's granule position counts every sample of the stream.
    for (std::size_t at = clip.size() >= 27 ? clip.size() - 27 : 0;; --at) {
        // The search runs backwards from the last place a header could fit, so the first match is
        // the last page.
        if (ogg_page_at(clip, at)) {
            std::uint64_t granule = le64(clip, at + 6);
            // All bits set means that no packet ends on this page, so it gives no length.
            // Otherwise 88200 samples at a rate of 44100 make 2 seconds.
            return granule == ~std::uint64_t{0} ? 0 : static_cast<double>(granule) / rate;
        }
        if (at == 0) return 0;
    }
}

double clip_duration(const bytes& clip) {
    if (clip.size() >= 4 && std::memcmp(clip.data(), "OggS", 4) == 0) return ogg_vorbis_duration(clip);
    return wav_duration(clip);
}

double wav_duration(const bytes& clip) {
    if (clip.size() < 12 || std::memcmp(clip.data(), "RIFF", 4) != 0 || std::memcmp(clip.data() + 8, "WAVE", 4) != 0)
        return 0;
    std::uint32_t byte_rate = 0;
    for (std::size_t at = 12; at + 8 <= clip.size();) {
        std::uint32_t size = le32(clip, at + 4);
        if (std::memcmp(clip.data() + at, "fmt ", 4) == 0 && at + 20 <= clip.size()) byte_rate = le32(clip, at + 16);
        if (std::memcmp(clip.data() + at, "data", 4) == 0) {
            // The stated size is capped at the bytes present, so a cut-off clip gets the length it
            // really has. At 176400 bytes a second, 352800 bytes last 2 seconds.
            std::uint64_t available = clip.size() - (at + 8);
            std::uint64_t data = size < available ? size : available;
            return byte_rate ? static_cast<double>(data) / byte_rate : 0;
        }
        at += 8 + size + (size & 1);
    }
    return 0;
}

int simulated_audio::play(std::shared_ptr<const bytes> clip, float, bool loop) {
    int id = next_++;
    // A null clip still gets an id, but with no length and not playing, so the next advance() with
    // a dt of zero or more removes it.
    voices_[id] = {clip ? clip_duration(*clip) : 0, 0, loop, clip != nullptr};
    return id;
}

void simulated_audio::stop(int voice) { voices_.erase(voice); }

bool simulated_audio::is_playing(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

double simulated_audio::position(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.position;
}

void simulated_audio::set_position(int voice, double seconds) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.position = seconds;
}

void simulated_audio::advance(double dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        auto& v = it->second;
        v.position += dt;
        if (v.position >= v.duration) {
            // A loop of zero length is removed like a finished voice, since subtracting nothing
            // would never end. Otherwise a one-second loop at 3.2 wraps to 0.2, even when a single
            // step spans several rounds.
            if (v.loop && v.duration > 0) {
                while (v.position >= v.duration) v.position -= v.duration;
            } else {
                // erase() returns the next voice, so the increment below has to be skipped.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
