// One running game: the registry of the game's components, the resources, the store and the
// world, with the first stage loaded (the title, or the stage the settings name).
#pragma once

#include <filesystem>
#include <memory>

#include "data_paths.hpp"
#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/registry.hpp"
#include "engine/resources.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "game/kept_fields.hpp"
#include "settings.hpp"

namespace app {

class game_session {
public:
    game_session(const settings& s, const data_paths& paths, const std::filesystem::path& store_dir,
                 engine::device& dev, engine::audio_backend& audio);

    // Loads the first stage; throws engine::stage_error when its file is broken.
    void start();

    engine::world& world() { return world_; }
    engine::store& kv() { return store_; }
    engine::resources& res() { return resources_; }
    game::kept_fields& kept() { return kept_; }

private:
    const settings& settings_;
    game::kept_fields kept_;
    engine::registry registry_;
    engine::resources resources_;
    engine::store store_;
    engine::world world_;
};

}  // namespace app
