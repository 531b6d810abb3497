// Fuzzes the store file and the save text: the input is read as the store's file at start,
// and the save text in it (or the input itself) must read, write and read back the same.
// A store file of any bytes must never stop the start; a crash or an escaping exception is a
// finding, and so is a save text that does not come back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/store.hpp"
#include "game/save_text.hpp"
#include "headless_game.hpp"

namespace {

void round_trip(const std::string& text) {
    std::string why;
    auto record = game::read_save_text(text, why);
    if (!record) return;
    auto written = game::write_save_text(*record);
    auto again = game::read_save_text(written, why);
    if (!again || game::write_save_text(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = robustness::scratch_folder("fuzz-store");
    engine::log().keep_in_memory(true);
    engine::log().clear();
    const auto file = folder / "hopebox-store.json";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    engine::store kv(file);
    round_trip(bytes);
    if (auto saved = kv.get("save_data")) round_trip(*saved);
    // What was read comes back whole through a flush.
    kv.set("lang_data", "2");
    try {
        kv.flush();
    } catch (const std::runtime_error&) {
        return 0;  // text JSON cannot hold (not UTF-8) is refused before the disk is touched
    }
    engine::store again(file);
    if (again.get("save_data") != kv.get("save_data") || again.get("lang_data") != "2") std::abort();
    return 0;
}
