// The component of every sound object: it keeps its object alive across stage loads, so a
// sound that plays goes on through a stage change, and plays sounds found by name.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/registry.hpp"

namespace game {

class sound_object : public engine::copyable_component<sound_object> {
public:
    explicit sound_object(engine::settings_reader&) {}
    bool keeps_owner_alive() const override { return true; }
    void start() override;
    // Starts the audio source of the active object of that name, wherever it is.
    void play(const std::string& name);
};

}  // namespace game
