/*
 * Plays the audio of an active object found by name, and nothing when there is none.
 */
#include "game/sound_object.hpp"

#include "engine/log.hpp"
#include "engine/world.hpp"

namespace game {

void sound_object::start() { engine::log_line("シーン共通オブジェクト"); }

void sound_object::play(const std::string& name) {
    if (auto* o = get_world().find_active(name); o && o->audio()) get_world().play_audio(*o);
}

}  // namespace game
