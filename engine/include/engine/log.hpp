// The one log sink of the process: every line goes to the outputs attached to it.
// The app attaches a file (and stderr on request); tests read the lines kept in memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class log_sink {
public:
    using output = std::function<void(std::string_view)>;

    void write(std::string_view line);
    void add_output(output out) { outputs_.push_back(std::move(out)); }

    // Memory capture for tests and play scripts; off unless asked for.
    void keep_in_memory(bool on) { keep_ = on; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Forgets the lines kept after the first n: a run that puts its world back to an earlier
    // state puts its log back with it.
    void keep_first(std::size_t n) {
        if (n < lines_.size()) lines_.resize(n);
    }

private:
    std::vector<output> outputs_;
    std::vector<std::string> lines_;
    bool keep_ = false;
};

log_sink& log();
inline void log_line(std::string_view line) { log().write(line); }

}  // namespace engine
