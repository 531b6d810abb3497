// Clips as the game ships them: mono Ogg Vorbis, a tenth of the size of PCM, which SDL_mixer
// decodes whole when it loads a clip. The same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image.hpp"

namespace game::assetgen {

// The samples (mono, at the placeholder rate) encoded as Ogg Vorbis; the stream's last granule
// position is exactly the number of samples, so the clip lasts exactly as long.
engine::bytes ogg_vorbis_bytes(const std::vector<std::int16_t>& samples);

}  // namespace game::assetgen
