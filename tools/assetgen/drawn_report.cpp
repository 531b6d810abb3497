/*
 * Reads which stage folders are declared drawn and compares that with what is drawn.
 * read_drawn_declaration checks each entry against the catalogue, so a misspelt name stops the run
 * instead of being ignored. report_drawn then groups the catalogue's pictures by folder, prints
 * the tallies and hands back the contradictions. Both group pictures through folder_or_other, so
 * declared and counted folders use the same labels.
 */
#include "drawn_report.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "drawings.hpp"

namespace game::assetgen {

namespace {

// The fallback label contains spaces while a declaration takes a single word, so this group cannot
// be declared drawn in the file.
std::string folder_or_other(const std::string& picture) {
    std::string folder = stage_folder_of(picture);
    return folder.empty() ? "(no stage folder)" : folder;
}

}  // namespace

drawn_declaration read_drawn_declaration(const std::filesystem::path& file, const catalogue& names) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    name_set folders;
    for (auto& [name, size] : names.pictures) folders.insert(folder_or_other(name));
    drawn_declaration declared;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and the whole line stays. Lines left with no word are
        // skipped but still counted, so the numbers in messages match the file.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword, value, extra;
        if (!(words >> keyword)) continue;
        auto fault = [&](const std::string& why) {
            return std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + why);
        };
        // Rejects one word as well as three or more.
        if (!(words >> value) || (words >> extra))
            throw fault("expected \"drawn STAGE\" or \"stays-generated PICTURE\"");
        if (keyword == "drawn") {
            if (!folders.contains(value)) throw fault("no picture belongs to a stage \"" + value + "\"");
            declared.stages.insert(value);
        } else if (keyword == "stays-generated") {
            if (!names.pictures.contains(value)) throw fault("no stage names a picture \"" + value + "\"");
            declared.stay_generated.insert(value);
        } else {
            throw fault("unknown entry \"" + keyword + "\"");
        }
    }
    return declared;
}

std::vector<std::string> report_drawn(std::ostream& out, const catalogue& names, const name_set& drawn,
                                      const drawn_declaration& declared) {
    struct tally {
        int drawn = 0, total = 0;
        std::vector<std::string> generated;
    };
    std::map<std::string, tally> by_folder;
    std::vector<std::string> faults;
    // Walks the catalogue, not the drawn set, so a drawn name the catalogue lacks is not counted.
    for (auto& [name, size] : names.pictures) {
        auto& t = by_folder[folder_or_other(name)];
        ++t.total;
        bool is_drawn = drawn.contains(name);
        if (is_drawn) ++t.drawn;
        else t.generated.push_back(name);
        bool stays = declared.stay_generated.contains(name);
        // This contradiction is a fault even when the picture's stage is not declared drawn; the
        // next one needs the declaration.
        if (stays && is_drawn) faults.push_back(name + " is listed to stay generated, but it is drawn");
        if (!is_drawn && !stays && declared.stages.contains(folder_or_other(name)))
            faults.push_back(name + " is still generated, but " + folder_or_other(name) + " is declared drawn");
    }
    for (auto& [folder, t] : by_folder) {
        // A line reads, for example, "stage1 (declared drawn): 3 of 4 drawn; still generated: NAME
        // (stays)".
        out << folder << (declared.stages.contains(folder) ? " (declared drawn)" : "") << ": " << t.drawn << " of "
            << t.total << " drawn";
        if (!t.generated.empty()) {
            out << "; still generated:";
            for (auto& name : t.generated)
                out << " " << name << (declared.stay_generated.contains(name) ? " (stays)" : "");
        }
        out << "\n";
    }
    // Faults are returned together rather than thrown one by one, after the full report has been
    // written.
    return faults;
}

}  // namespace game::assetgen
