// Breaks a text into lines that fit a width, by the rules of its script: English breaks between
// words; Japanese and Chinese between any two characters, except that no line starts with a
// closing mark (。、，」 and the like, small kana, the long-vowel mark), none ends with an
// opening one, and no line is left holding a single character. A text that needs several lines
// gets lines of even length rather than a full one and a leftover.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The width of a piece of text in whatever unit the caller wraps in (pixels of a font).
using text_measure = std::function<float(std::string_view)>;

// The text with a line break wherever one is needed to keep each line within width; the line
// breaks already in it stay. A line's leading space (the game's texts start each line with one)
// is repeated on the lines that wrapping makes. A word wider than the whole width keeps a line
// of its own.
std::string break_lines(std::string_view text, float width, const text_measure& measure);

}  // namespace engine
