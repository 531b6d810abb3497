// Writes seed inputs for the store and resume fuzzers from the game's own stages: each stage
// started afresh and saved as the save button would, kept as a save text and as a store file.
// usage: fuzz_seeds STORE_CORPUS RESUME_CORPUS
#include <fstream>
#include <iostream>

#include "game/main_object.hpp"
#include "game/stages.hpp"
#include "headless_game.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds STORE_CORPUS RESUME_CORPUS\n";
        return 2;
    }
    const std::filesystem::path store_corpus = argv[1], resume_corpus = argv[2];
    std::filesystem::create_directories(store_corpus);
    std::filesystem::create_directories(resume_corpus);
    const auto folder = robustness::scratch_folder("fuzz-seeds");
    int written = 0;
    for (int stage = 1; stage < game::stage_count; ++stage) {
        std::filesystem::remove(folder / "store.json");
        robustness::headless_game game(HOPEBOX_STAGES, HOPEBOX_SHARED_STAGES, folder / "store.json");
        game.kept = {};
        game.kept.sc_f = stage;
        game.kept.pr_fs = 2 * stage - 1;
        game.kept.lang = 1 + stage % 3;
        game.w.load_stage(game::stage_file_name(stage));
        game.step(30);
        game::find_controller(game.w).data_save();
        game.kv.set("rev_data", "1");
        game.kv.flush();
        const auto name = "stage" + std::to_string(stage);
        std::ofstream(resume_corpus / name, std::ios::binary) << *game.kv.get("save_data");
        std::filesystem::copy_file(folder / "store.json", store_corpus / name,
                                   std::filesystem::copy_options::overwrite_existing);
        ++written;
    }
    std::filesystem::remove_all(folder);
    std::cout << "fuzz_seeds: " << written << " saves written\n";
    return 0;
}
