// Every text the game can show has its glyphs in the face of each language it is shown in:
// the texts written in the game's code (messages, questions, tutorials, the ending, credits,
// the loading text), the texts of the stage files, and the words drawn into the pictures.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdio>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine_sdl/font_finder.hpp"
#include "fixture.hpp"

namespace {

namespace fs = std::filesystem;

std::u32string code_points(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The string literals of a C++ source, with their escapes undone.
std::vector<std::string> literals(const std::string& source) {
    std::vector<std::string> out;
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it) {
        std::string raw = (*it)[1], text;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                ++i;
                text += raw[i] == 'n' ? '\n' : raw[i];
            } else {
                text += raw[i];
            }
        }
        out.push_back(text);
    }
    return out;
}

struct faces {
    TTF_Font* ja = nullptr;
    TTF_Font* zh = nullptr;
    faces() {
        TTF_Init();
        ja = engine::open_font_face(engine::find_font_face("ja"), 24);
        zh = engine::open_font_face(engine::find_font_face("zh-tw"), 24);
    }
    ~faces() {
        if (ja) TTF_CloseFont(ja);
        if (zh) TTF_CloseFont(zh);
        TTF_Quit();
    }
};

// Characters the face draws nothing for; line breaks are not drawn.
std::string missing(TTF_Font* font, const std::string& text) {
    std::string out;
    for (char32_t cp : code_points(text))
        if (cp != '\n' && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(cp));
            out += name;
        }
    return out;
}

void check_everywhere(const faces& f, const std::string& text, const std::string& where) {
    // A text may be shown in any of the three languages (English is drawn with the Japanese
    // face's Latin letters), so it needs its glyphs in both faces.
    EXPECT_EQ(missing(f.ja, text), "") << where << ": \"" << text << "\"";
    EXPECT_EQ(missing(f.zh, text), "") << where << ": \"" << text << "\"";
}

TEST(text_glyphs, every_text_of_the_code_has_its_glyphs) {
    faces f;
    ASSERT_TRUE(f.ja && f.zh);
    int checked = 0;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(HOPEBOX_SOURCE_DATA).parent_path() / "game")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".hpp") continue;
        for (auto& text : literals(test::file_text(entry.path()))) {
            check_everywhere(f, text, entry.path().filename().string());
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(text_glyphs, every_text_of_the_stages_and_pictures_has_its_glyphs) {
    faces f;
    ASSERT_TRUE(f.ja && f.zh);
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& where) {
        if (j.is_string()) check_everywhere(f, j.get<std::string>(), where);
        if (j.is_array() || j.is_object())
            for (auto& [k, v] : j.items()) walk(v, where);
    };
    auto data = fs::path(HOPEBOX_SOURCE_DATA);
    for (auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".json") continue;
        walk(nlohmann::json::parse(test::file_text(entry.path())), entry.path().filename().string());
    }
}

}  // namespace
