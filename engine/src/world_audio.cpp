// Audio sources played through the world's backend, their clips loaded from resources.
#include "engine/world.hpp"

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace engine {

// Gives each audio source at most one voice, whose number is kept in voice, with -1 for none.
// Starting stops the previous voice first, and a missing clip is logged and leaves the source
// silent. Playing or stopping without a source throws, while the queries and seeking tolerate it.
void world::play_audio(object& o) {
    auto* a = o.audio();
    if (!a) throw missing_object(o.name() + " has no audio source");
    if (a->voice >= 0) audio_.stop(a->voice);
    a->voice = -1;
    auto clip = res_.load("sound/" + a->clip);
    if (!clip) {
        log_line("no sound " + a->clip);
        return;
    }
    a->voice = audio_.play(std::move(clip), a->volume, a->loop);
}

void world::stop_audio(object& o) {
    auto* a = o.audio();
    if (!a) throw missing_object(o.name() + " has no audio source");
    if (a->voice >= 0) audio_.stop(a->voice);
    a->voice = -1;
}

bool world::audio_playing(const object& o) const {
    auto* a = o.audio();
    // A voice that ended by itself keeps its number here, so the backend must be asked too.
    return a && a->voice >= 0 && audio_.is_playing(a->voice);
}

double world::audio_position(const object& o) const {
    auto* a = o.audio();
    return a && a->voice >= 0 ? audio_.position(a->voice) : 0;
}

void world::set_audio_position(object& o, double seconds) {
    auto* a = o.audio();
    if (a && a->voice >= 0) audio_.set_position(a->voice, seconds);
}

}  // namespace engine
