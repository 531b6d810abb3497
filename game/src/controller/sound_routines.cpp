// Sounds that run across frames: a section of a clip repeated, and the music that starts
// once the start-up splash screen has gone.
#include "decimal.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

engine::routine main_object::loop_play_co(std::string name, float t1, float t2) {
    play(name);
    auto& source = require(name);
    for (;;) {
        if (!get_world().audio_playing(source)) co_return;
        double position = get_world().audio_position(source);
        engine::log_line("再生位置は？？？　" + decimal(t1) + " " + decimal(t2) + " " + decimal(position));
        if (position >= t2) get_world().set_audio_position(source, t1);
        co_await engine::next_frame();
    }
}

void main_object::loop_play(const std::string& name, float t1, float t2) { start_routine(loop_play_co(name, t1, t2)); }

engine::routine main_object::spend_play_co() {
    while (get_world().dev().splash_showing()) co_await engine::next_frame();
    co_await engine::wait_seconds(0.3);
    // An ending tapped through reaches the title before its music is over: the title's music
    // takes its place rather than playing beside it. A game without the ending's music (a
    // stage set of its own) simply has none to stop.
    if (auto* ending_music = go("g0601so_ending")) get_world().stop_audio(*ending_music);
    play("g0000so_BGM");
    co_await engine::next_frame();
    co_await engine::wait_seconds(1);
}

void main_object::spend_play() { start_routine(spend_play_co()); }

}  // namespace game
