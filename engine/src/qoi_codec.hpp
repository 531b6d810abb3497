// QOI decoding for decode_image, which gives the decoded image its id.
#pragma once

#include <memory>

#include "engine/image.hpp"

namespace engine {

std::shared_ptr<image> decode_qoi(const bytes& data);

}  // namespace engine
