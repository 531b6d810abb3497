#include "store_folder.hpp"

#include <SDL.h>

namespace app {

std::filesystem::path default_store_folder() {
    // No organisation part: SDL would put the game's folder inside a second one of its name.
    char* pref = SDL_GetPrefPath("", "hopebox");
    if (!pref) return std::filesystem::current_path();
    std::filesystem::path p = pref;
    SDL_free(pref);
    return p;
}

std::string move_old_store_folder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path old = folder / "hopebox";
    std::error_code ec;
    if (!fs::is_directory(old, ec)) return {};
    int moved = 0, kept = 0;
    for (auto& entry : fs::directory_iterator(old, ec)) {
        const fs::path target = folder / entry.path().filename();
        if (fs::exists(fs::symlink_status(target, ec))) {
            ++kept;  // the newer one wins; the old one is left for the player to look at
            continue;
        }
        fs::rename(entry.path(), target, ec);
        ec ? ++kept : ++moved;
    }
    if (kept == 0) fs::remove(old, ec);
    std::string line = "save folder: moved " + std::to_string(moved) + " file(s) up from " + old.string();
    if (kept) line += ", left " + std::to_string(kept) + " there that would replace newer ones";
    return line;
}

}  // namespace app
