// Plays a score's clip on a General MIDI sound font through FluidSynth and returns its mono
// samples at the placeholder rate. A looped clip lasts exactly its beats, with the ringing of
// its last notes folded onto its start, so its end runs on into its start without a seam.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "score.hpp"

namespace game::assetgen {

class score_renderer {
public:
    // Loads the sound font once for every clip; throws std::runtime_error if it cannot.
    explicit score_renderer(const std::filesystem::path& sound_font);
    ~score_renderer();
    score_renderer(const score_renderer&) = delete;
    score_renderer& operator=(const score_renderer&) = delete;

    std::vector<float> render(const score_clip& clip);

private:
    struct state;
    std::unique_ptr<state> s_;
};

}  // namespace game::assetgen
