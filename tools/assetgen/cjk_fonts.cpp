/*
 * Finds one Noto Sans CJK collection on the system and opens its Japanese and Traditional Chinese
 * faces for drawing. The search opens fonts itself to read their family names, so SDL_ttf has to
 * be started before it. An object exists only with both faces open; on failure the constructor
 * undoes its own steps, since no destructor runs for an object that was never completed.
 */
#include "cjk_fonts.hpp"

#include <stdexcept>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace game::assetgen {

namespace {

constexpr int jp_index = 0;  // faces of Debian's NotoSansCJK-*.ttc: 0 JP, 1 KR, 2 SC, 3 TC, 4 HK
constexpr int tc_index = 3;

// A font without a family name gives "", which matches neither of the names compared here.
std::string family_of(TTF_Font* font) {
    const char* family = TTF_FontFaceFamilyName(font);
    return family ? family : "";
}

// fontconfig ranks every font for "ja"; other CJK fonts may come first, so walk the ranking and
// take the first collection whose face 0 really is Noto Sans CJK JP.
std::string find_noto_collection() {
    if (!FcInit()) throw std::runtime_error("fontconfig cannot start");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Both substitutions have to come before the sort, which expects a pattern completed with the
    // configured rules and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* ranked = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    std::string found;
    for (int i = 0; ranked && i < ranked->nfont && found.empty(); ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(ranked->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        // The string behind file belongs to the font set, so it is copied before the set is
        // destroyed.
        std::string path = reinterpret_cast<const char*>(file);
        // Single-font files are passed over without being opened. The length test comes first
        // because a shorter path would make size() - 4 wrap round and substr throw.
        if (path.size() < 4 || path.substr(path.size() - 4) != ".ttc") continue;
        // Size 16 has no effect on the result; the probe is opened only for its family name and
        // closed again whether it matches or not.
        TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, jp_index);
        if (!probe) continue;
        if (family_of(probe) == "Noto Sans CJK JP") found = path;
        TTF_CloseFont(probe);
    }
    if (ranked) FcFontSetDestroy(ranked);
    if (found.empty())
        throw std::runtime_error("no Noto Sans CJK collection found through fontconfig (install fonts-noto-cjk)");
    return found;
}

}  // namespace

cjk_fonts::cjk_fonts() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    try {
        file_ = find_noto_collection();
        jp_ = TTF_OpenFontIndex(file_.c_str(), 32, jp_index);
        tc_ = TTF_OpenFontIndex(file_.c_str(), 32, tc_index);
        if (!jp_ || !tc_) throw std::runtime_error(file_ + ": cannot open its faces: " + TTF_GetError());
        // The search has checked only face 0. A collection with its faces in another order would
        // otherwise draw Chinese text with the wrong regional forms.
        if (family_of(tc_) != "Noto Sans CJK TC")
            throw std::runtime_error(file_ + ": face 3 is \"" + family_of(tc_) + "\", not Noto Sans CJK TC");
    } catch (...) {
        // Either pointer may still be null here, depending on which step failed. Fonts are closed
        // before TTF_Quit, which must come last.
        if (jp_) TTF_CloseFont(jp_);
        if (tc_) TTF_CloseFont(tc_);
        TTF_Quit();
        throw;
    }
}

// Needs no null checks, because a finished constructor guarantees both faces.
cjk_fonts::~cjk_fonts() {
    TTF_CloseFont(jp_);
    TTF_CloseFont(tc_);
    TTF_Quit();
}

}  // namespace game::assetgen
