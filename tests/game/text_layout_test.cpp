// Every message of the game, in each language, at its place in the message window: its lines
// fit the window, none starts with a closing mark, none holds a single character. Each one is
// also drawn over stage 1 into build/tests/text_layout/<language>/, to be looked at.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>

#include "engine/line_break.hpp"
#include "engine_sdl/font_finder.hpp"
#include "engine_sdl/headless_renderer.hpp"
#include "fixture.hpp"

namespace {

namespace fs = std::filesystem;

// String literals of a source, adjacent ones joined as the compiler joins them, escapes undone.
std::vector<std::string> joined_literals(const std::string& source) {
    // Matches a run of literals with nothing but white space between them, so "ab" followed on the
    // next line by "cd" is one match and gives abcd. A repeated capture keeps just its last round,
    // which is why the whole match is searched again with the second pattern.
    static const std::regex group(R"re(("(?:[^"\\\n]|\\.)*"\s*)+)re");
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> out;
    for (auto g = std::sregex_iterator(source.begin(), source.end(), group); g != std::sregex_iterator(); ++g) {
        std::string whole = (*g)[0], text;
        for (auto l = std::sregex_iterator(whole.begin(), whole.end(), literal); l != std::sregex_iterator(); ++l) {
            std::string raw = (*l)[1];
            for (std::size_t i = 0; i < raw.size(); ++i) {
                // A backslash and n become a line break; after any other backslash the next
                // character is taken as it is, so an escaped quote gives a quote.
                if (raw[i] == '\\' && i + 1 < raw.size()) text += raw[++i] == 'n' ? '\n' : raw[i];
                else text += raw[i];
            }
        }
        out.push_back(text);
    }
    return out;
}

// The three-language messages of the code: a leading space and two ASCII commas.
std::set<std::string> messages() {
    // The comma count must be exactly two, so a text with a further ASCII comma inside one
    // language's part is not collected. The set drops repeated messages and gives a fixed order,
    // on which the picture numbers rest.
    std::set<std::string> out;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(HOPEBOX_SOURCE_DATA).parent_path() / "game" / "src"))
        if (entry.path().extension() == ".cpp")
            for (auto& text : joined_literals(test::file_text(entry.path())))
                if (text.size() > 1 && text[0] == ' ' && std::count(text.begin(), text.end(), ',') == 2)
                    out.insert(text);
    return out;
}

std::vector<std::string> split(const std::string& text, char at) {
    // Starting with one empty part means n separators give n + 1 parts, empty ones included: a
    // message with two commas has three parts, and an empty text has one.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == at) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

bool starts_with_closing_mark(const std::string& line) {
    // Spaces are passed over first, as each part of a message may begin with one; a line of
    // nothing but spaces has no mark to find.
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    // The marks take several bytes in UTF-8, so each is compared over its full byte length. Small
    // kana and the long vowel sign count too, as they may not begin a line either.
    for (const char* mark :
         {"、", "。", "，", "！", "？", "）", "」", "ー", "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ", "ュ", "ョ"})
        if (line.compare(i, std::strlen(mark), mark) == 0) return true;
    return false;
}

// Letters of a line: code points that are neither spaces nor marks.
int letters(const std::string& line) {
    int n = 0;
    for (std::size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // The first byte of a character tells its length, so the loop steps by whole characters.
        // "はっ。" is nine bytes in three steps and counts 1, because the small kana and the full
        // stop are both marks here.
        std::size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        std::string cp = line.substr(i, len);
        if (cp != " " && cp != "\u3000" && !starts_with_closing_mark(cp) && cp != "." && cp != "!" && cp != "?") ++n;
        i += len;
    }
    return n;
}

TEST(text_layout, every_message_fits_its_window_in_each_language) {
    const auto all = messages();
    // Without this, a wrong source path or a changed message form could leave the set almost
    // empty, and the loops below would pass with next to nothing checked.
    ASSERT_GT(all.size(), 10u);
    test::game_fixture f;
    f.load("scenes01_01", 1);
    f.settle();
    auto& window = f.obj("g0000et_mess");
    auto& text_object = *window.first_text_object();
    // Box and font size are read from the loaded stage, so the check follows the stage file when
    // the window changes.
    const float box_w = text_object.size().x, box_h = text_object.size().y;
    const int size = static_cast<int>(text_object.text()->size);
    engine::headless_renderer renderer({540, 960});
    TTF_Init();
    // The order must be that of the parts within a message, since one index picks both.
    const char* languages[] = {"ja", "en", "zh-tw"};
    const fs::path out = fs::path(HOPEBOX_BUILD_GENERATED).parent_path() / "tests" / "text_layout";
    for (int lang = 0; lang < 3; ++lang) {
        TTF_Font* font = engine::open_font_face(engine::find_font_face(languages[lang]), size);
        ASSERT_TRUE(font);
        // SDL_ttf wants a string ending in a null byte, which a string_view does not promise,
        // hence the copy. The lambda holds the font pointer and may be used just until the font is
        // closed below.
        auto measure = [font](std::string_view s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
            return static_cast<float>(w);
        };
        fs::create_directories(out / languages[lang]);
        f.w().set_text_language(languages[lang]);
        int n = 0;
        for (auto& message : all) {
            const std::string part = split(message, ',')[static_cast<std::size_t>(lang)];
            const auto lines = split(engine::break_lines(part, box_w, measure), '\n');
            const std::string where = std::string(languages[lang]) + " \"" + part + "\"";
            // Height is the number of lines times the font's line skip: three lines at a skip of
            // 30 would need a box at least 90 high.
            EXPECT_LE(static_cast<float>(lines.size() * static_cast<std::size_t>(TTF_FontLineSkip(font))), box_h)
                << where << " is too tall for the window";
            for (auto& line : lines) {
                EXPECT_FALSE(starts_with_closing_mark(line)) << where << ": a line starts with a closing mark";
                // English is left out because a word such as "I" may stand alone, and a message of
                // a single line because nothing was broken off it.
                if (lang != 1 && lines.size() > 1) {
                    EXPECT_GT(letters(line), 1) << where << ": a line of one character";
                }
            }
            window.set_active(true);
            // The text goes in without the breaks worked out above, so the picture shows what the
            // engine itself makes of it.
            text_object.set_text(part);
            renderer.draw(f.w());
            // Numbering restarts at 1 for each language over the same ordered set, so equal
            // numbers in the three folders are the same message.
            renderer.save_png(out / languages[lang] / ("message_" + std::to_string(++n) + ".png"));
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
