/*
 * Makes a folder of its own under the system's temporary directory and deletes it in the
 * destructor. The process id in the name lets a later constructor of the same kind find folders
 * whose process has ended and remove them first.
 */
#include "engine/scratch_folder.hpp"

#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <random>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The process id in a name "<kind>-<pid>-<random>", or 0 when the name is none of that kind.
pid_t owner_of(const std::string& name, const std::string& kind) {
    const std::string prefix = kind + "-";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    auto [p, ec] = std::from_chars(first, last, pid);
    // For kind "demo", "demo-123-45" gives 123, while "demo-123" has no dash after the id and
    // gives 0. Ids below 1 are refused because kill gives them other meanings, such as a whole
    // process group.
    if (ec != std::errc{} || p == first || p == last || *p != '-' || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 only asks whether the process exists. EPERM means that it does, under another user, so
// ESRCH alone counts.
bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

void remove_abandoned(const fs::path& temp, const std::string& kind) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(temp, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const pid_t pid = owner_of(it->path().filename().string(), kind);
        std::error_code ignored;  // another user's folder, or one removed meanwhile
        if (pid != 0 && gone(pid)) fs::remove_all(it->path(), ignored);
    }
}

}  // namespace

scratch_folder::scratch_folder(const std::string& kind) {
    const fs::path temp = fs::temp_directory_path();
    remove_abandoned(temp, kind);
    std::random_device rd;
    path_ = temp / (kind + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

scratch_folder::~scratch_folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace engine
