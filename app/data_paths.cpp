/*
 * Probes the disk for the game's directories, trying the layout around the resolved executable
 * first and the paths fixed at build time second.
 */
#include "data_paths.hpp"

#include <stdexcept>

namespace app {

std::filesystem::path executable_path(const char* argv0) {
    std::error_code ec;
    // Linux keeps this link to the running binary; where it cannot be read, ec is set and argv0
    // serves instead.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(argv0) : self;
}

engine::stage_paths stages_from(const std::filesystem::path& folder, const engine::stage_paths& game) {
    std::error_code ec;
    // With ec passed, a missing "shared" counts as false instead of throwing, so game.shared is
    // used.
    return {folder, std::filesystem::is_directory(folder / "shared", ec) ? folder / "shared" : game.shared};
}

data_paths find_data(const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Symlinks are resolved first, so a link to /opt/x/bin/hopebox still gives the prefix /opt/x.
    auto exe = fs::weakly_canonical(executable, ec);
    // Installed: <prefix>/bin/hopebox beside <prefix>/share/hopebox.
    auto installed = exe.parent_path().parent_path() / "share" / "hopebox";
    if (fs::is_directory(installed / "stages", ec)) {
        return {{installed / "stages", installed / "stages" / "shared"},
                {installed / "assets", installed / "generated"}};
    }
    fs::path source = HOPEBOX_SOURCE_DATA;
    if (fs::is_directory(source / "stages", ec)) {
        return {{source / "stages", source / "stages" / "shared"}, {HOPEBOX_SOURCE_ASSETS, HOPEBOX_BUILD_GENERATED}};
    }
    throw std::runtime_error("no game data beside " + exe.string() + " nor in " + source.string());
}

}  // namespace app
