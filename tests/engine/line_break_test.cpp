// Line breaking by the rules of each script, with a measure of one unit a character so that
// the widths in the cases read as counts of characters.
#include <gtest/gtest.h>

#include "engine/line_break.hpp"

namespace {

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: あ is the
// bytes e3 81 82 and adds 1, not 3.
float characters(std::string_view s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

TEST(line_break, each_script_breaks_where_its_rules_allow) {
    struct case_ {
        const char* why;
        const char* text;
        // Counted in characters, leading space included: " It is" is exactly 6 and would fit, yet
        // "is" has to move down to stay with "a".
        float width;
        // The whole result with its newlines. An indent is repeated after a break even where the
        // text had no space there, as between 素早く and 22回.
        const char* lines;
    };
    const case_ cases[] = {
        {"a text that fits is left alone", " 鍵が掛かっている。\n 外に出れない。", 20,
         " 鍵が掛かっている。\n 外に出れない。"},
        {"English breaks between words, the indent kept", " Tap on the map to see where you are.", 15,
         " Tap on the map\n to see where\n you are."},
        {"a full stop never starts a line", "あいうえお。かき", 5, "あいうえ\nお。かき"},
        {"a small kana never starts a line", "あいうえきょう", 5, "あいうえ\nきょう"},
        {"an opening bracket never ends a line", "あいう「えお」", 4, "あいう\n「えお」"},
        {"lines are evened out rather than a lone character left over", " 按下地圖可以確認自己的所在地。", 14,
         " 按下地圖可以確認\n 自己的所在地。"},
        {"a lone English letter takes the word before it", " It is a", 6, " It\n is a"},
        {"ASCII inside Japanese stays whole", " 素早く22回", 5, " 素早く\n 22回"},
        {"a word wider than the width keeps its own line", "Doubletapping it", 5, "Doubletapping\nit"},
        {"breaks already written stay", "あい\nうえおかきく", 4, "あい\nうえお\nかきく"},
    };
    for (auto& c : cases) EXPECT_EQ(engine::break_lines(c.text, c.width, characters), c.lines) << c.why;
}

}  // namespace
