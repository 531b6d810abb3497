// The save text: one line of comma-separated fields with marker words, written by the save
// and read back by the resume. Reading checks the whole text before anyone acts on it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct save_record {
    int pr_f = 0;
    int sc_f = 0;
    std::string scene;
    std::array<int, 200> flags{};
    std::vector<std::pair<std::string, int>> pictures;  // object name, picture number
    std::vector<std::string> hidden;
    std::vector<std::string> items;  // icon names in box order
    int cards = -1;
    std::array<int, 7> s6_c{};
};

std::string write_save_text(const save_record& r);

// The record of a text written by write_save_text; nullopt with the reason when the text is
// damaged or foreign (a missing marker word, a wrong count of fields, text where a number
// stands, a stage outside 0 to 6, a card count outside -1 to 4).
std::optional<save_record> read_save_text(const std::string& text, std::string& why);

}  // namespace game
