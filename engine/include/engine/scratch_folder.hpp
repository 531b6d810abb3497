// A folder of its own in the system's temporary folder, for a run or a test that must not touch
// anything else; it is removed with this object, and a crashed process's is removed later.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class scratch_folder {
public:
    // kind starts the folder's name ("hopebox-run"); the process id and a random number follow.
    // Folders of the same kind whose process is gone (a crash, a kill) are removed first.
    explicit scratch_folder(const std::string& kind);
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
