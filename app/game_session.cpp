#include "game_session.hpp"

#include "game/main_object.hpp"
#include "game/register_game.hpp"
#include "game/stages.hpp"

namespace app {

namespace {

// Pictures kept over a stage load for the next stage to show again: about what every stage
// shares (the item box, the map, the system elements). More would sit beside the new stage's
// pictures while it loads, raising the peak, and the stages share little else.
constexpr std::size_t carried_over_picture_bytes = std::size_t{8} << 20;

engine::registry& registered(engine::registry& reg, game::kept_fields& kept) {
    game::register_game(reg, kept);
    return reg;
}

}  // namespace

game_session::game_session(const settings& s, const data_paths& paths, const std::filesystem::path& store_dir,
                           engine::device& dev, engine::audio_backend& audio)
    : settings_(s),
      store_(store_dir / "hopebox-store.json"),
      world_(registered(registry_, kept_), resources_, dev, audio, store_, paths.stages) {
    for (auto& root : paths.resource_roots) resources_.add_root(root);
    resources_.add_folder("pict_binary", ".qoi");
    resources_.add_folder("pict_binary", ".png");
    resources_.add_folder("sound", ".ogg");
    resources_.set_image_budget(carried_over_picture_bytes);
}

void game_session::start() {
    kept_ = {};
    int stage = settings_.stage.value_or(0);
    if (settings_.stage) {
        // As a stage change to it would: the stage number and the progress carried in.
        kept_.sc_f = stage;
        kept_.pr_fs = settings_.progress;
        if (settings_.stage6_visit) kept_.s6_c = *settings_.stage6_visit;
        // The title would have chosen the language; a start past it takes the same choice.
        kept_.lang = game::stored_language(store_).value_or(game::language_for(world_.dev().system_language()));
    }
    world_.load_stage(game::stage_file_name(stage));
}

}  // namespace app
