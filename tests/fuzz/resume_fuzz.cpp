// Fuzzes the resume: the input is a save text, continued as the title's continue would (when
// the reader takes it) into the real stage it names, then played for a second. Whatever the
// text, the stage must start or refuse it; a crash or an escaping exception is a finding.
#include <cstddef>
#include <cstdint>

#include "engine/errors.hpp"
#include "game/main_object.hpp"
#include "game/save_text.hpp"
#include "game/stages.hpp"
#include "headless_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = robustness::scratch_folder("fuzz-resume");
    static robustness::headless_game game(HOPEBOX_STAGES, HOPEBOX_SHARED_STAGES, folder / "store.json");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto record = game::read_save_text(text, why);
    if (!record) return 0;  // the continue refuses it before any stage loads
    engine::log().clear();
    game.kept = {};
    game.kept.ld = text;
    game.kept.sc_f = record->sc_f;
    game.w.load_stage(game::stage_file_name(record->sc_f));
    game.step(30);
    return 0;
}
