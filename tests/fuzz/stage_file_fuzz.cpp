// Fuzzes the stage-file loader with object building: the input is one stage file, loaded as a
// stage change would, with the game's components and operations and its shared pieces. Any
// fault must come out as a stage error; a crash, a hang or another exception is a finding.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/errors.hpp"
#include "headless_game.hpp"

namespace {

struct setup {
    std::filesystem::path folder = robustness::scratch_folder("fuzz-stage");
    robustness::headless_game game{folder, HOPEBOX_SHARED_STAGES, folder / "store.json"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static setup s;
    {
        std::ofstream out(s.folder / "fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::log().clear();
    try {
        s.game.w.load_stage("fuzzed");
    } catch (const engine::stage_error&) {}
    return 0;
}
