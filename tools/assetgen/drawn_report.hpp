// What is drawn and what is still generated, per stage folder, and the check that a stage
// declared drawn (assets/art/drawn.txt) has no picture left to the generator.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "catalogue.hpp"

namespace game::assetgen {

using name_set = std::set<std::string, std::less<>>;

// The declaration file, one entry a line, '#' starting a comment:
//   drawn stage1               every picture of stage1 is drawn (or hand-made)
//   stays-generated NAME       a whole-screen cover, fade or blocker that is never drawn
struct drawn_declaration {
    name_set stages;
    name_set stay_generated;
};

// A line that is neither form, a stage folder no picture belongs to, or a picture no stage
// names is a std::runtime_error naming the file and line.
drawn_declaration read_drawn_declaration(const std::filesystem::path& file, const catalogue& names);

// Prints, per stage folder, how many pictures are drawn and which are still generated, and
// returns the faults: a picture of a declared stage still generated though not listed to stay
// so, and a picture listed to stay generated that is drawn after all.
std::vector<std::string> report_drawn(std::ostream& out, const catalogue& names, const name_set& drawn,
                                      const drawn_declaration& declared);

}  // namespace game::assetgen
