// Noto Sans CJK lookup through fontconfig. Other CJK fonts (Droid, WenQuanYi, ...) can rank
// above Noto for a language, so every candidate's family is checked before it is taken.
#include "engine_sdl/font_finder.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

struct fc_query {
    std::string fc_lang;
    std::string family;
};

fc_query query_for(const std::string& lang) {
    if (lang == "zh-tw") return {"zh-tw", "Noto Sans CJK TC"};
    if (lang == "zh-hk") return {"zh-hk", "Noto Sans CJK HK"};
    if (lang == "zh" || lang == "zh-cn") return {"zh-cn", "Noto Sans CJK SC"};
    if (lang == "ko") return {"ko", "Noto Sans CJK KR"};
    // English and everything else: the Japanese face, which carries Latin glyphs too.
    return {"ja", "Noto Sans CJK JP"};
}

struct pattern_deleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct font_set_deleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct config_deleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// The families a fontconfig pattern lists (a face can carry several, e.g. localised names).
std::vector<std::string> families_of(FcPattern* p) {
    std::vector<std::string> out;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        out.emplace_back(reinterpret_cast<const char*>(value));
    return out;
}

// fontconfig's index is usually right, but the face order inside a .ttc is the font vendor's
// choice: confirm it with the name SDL_ttf reads, and search the collection when it differs.
long checked_index(const std::string& file, long index, const std::string& family) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    struct quit_guard {
        ~quit_guard() { TTF_Quit(); }
    } guard;
    auto family_at = [&](long i) -> std::string {
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 16, i);
        if (!f) return {};
        const char* name = TTF_FontFaceFamilyName(f);
        std::string s = name ? name : "";
        TTF_CloseFont(f);
        return s;
    };
    if (family_at(index) == family) return index;
    TTF_Font* first = TTF_OpenFontIndex(file.c_str(), 16, 0);
    if (!first) return -1;
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    for (long i = 0; i < faces; ++i)
        if (family_at(i) == family) return i;
    return -1;
}

}  // namespace

font_face find_font_face(const std::string& text_language) {
    const fc_query q = query_for(text_language);
    // A configuration of our own, freed after the lookup: fontconfig's process-wide one is
    // never freed and shows up as a leak in sanitizer runs. Loading it takes a few ms, once
    // per language.
    std::unique_ptr<FcConfig, config_deleter> config(FcInitLoadConfigAndFonts());
    if (!config) throw std::runtime_error("fontconfig cannot load its configuration");
    std::unique_ptr<FcPattern, pattern_deleter> pattern(FcPatternCreate());
    if (!pattern) throw std::runtime_error("fontconfig cannot build a pattern");
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(q.family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(q.fc_lang.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, font_set_deleter> sorted(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));

    // The exact family first (JP for Japanese, TC for Traditional Chinese, ...).
    if (sorted) {
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* candidate = sorted->fonts[i];
            bool exact = false;
            for (auto& f : families_of(candidate))
                if (f == q.family) exact = true;
            if (!exact) continue;
            FcChar8* file = nullptr;
            int index = 0;
            int weight = FC_WEIGHT_REGULAR;
            if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
            FcPatternGetInteger(candidate, FC_WEIGHT, 0, &weight);
            // Sorting by weight keeps Regular ahead of Bold, but a lone Bold file must not win
            // over a Regular one further down.
            if (weight != FC_WEIGHT_REGULAR) continue;
            const std::string path = reinterpret_cast<const char*>(file);
            const long checked = checked_index(path, index & 0xffff, q.family);
            if (checked >= 0) return {path, checked, q.family};
        }
    }
    throw std::runtime_error("font \"" + q.family + "\" for text language \"" + text_language +
                             "\" is not installed (Debian package fonts-noto-cjk)");
}

TTF_Font* open_font_face(const font_face& face, int pixel_size) {
    return TTF_OpenFontIndex(face.file.c_str(), pixel_size, face.index);
}

}  // namespace engine
