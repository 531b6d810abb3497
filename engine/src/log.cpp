/*
 * Passes each line to the outputs and can also keep a copy.
 */
#include "engine/log.hpp"

namespace engine {

void log_sink::write(std::string_view line) {
    if (keep_) lines_.emplace_back(line);
    for (auto& out : outputs_) out(line);
}

log_sink& log() {
    static log_sink sink;
    return sink;
}

}  // namespace engine
