// ISO 639-1 codes to the language names the game's settings use. Only the first preferred
// locale counts: it is the one the user put on top, and SDL may repeat it further down.
#include "engine_sdl/system_language.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Searched from front to back by exact lower-case code. Several codes may share a name, as nb, nn
// and no do. Chinese is absent because its name depends on script and country, which
// system_language_name() decides before it looks here.
constexpr std::pair<std::string_view, std::string_view> language_names[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},   {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},      {"da", "Danish"},   {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},    {"et", "Estonian"}, {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},     {"he", "Hebrew"},   {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"nb", "Norwegian"},  {"nl", "Dutch"},    {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sv", "Swedish"},    {"th", "Thai"},     {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

std::string lower(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string system_language_name(const std::vector<locale_entry>& locales) {
    if (locales.empty()) return "English";
    const std::string full = lower(locales.front().language);
    const std::string country = lower(locales.front().country);
    // "zh-Hant", "zh_Hant_TW": the code is what comes before the first separator.
    const std::string code = full.substr(0, full.find_first_of("-_"));
    // These locales name no language, so they are treated like an empty list.
    if (code == "c" || code == "posix") return "English";
    if (code == "zh") {
        // Either sign is enough: "zh" with country "TW" is traditional, and so is "zh-Hant" with
        // no country. "zh" with "CN", or with nothing more, is simplified.
        const bool traditional =
            country == "tw" || country == "hk" || country == "mo" || full.find("hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (auto& [iso, name] : language_names)
        if (iso == code) return std::string(name);
    // A language that is stated but not in the table is kept distinct from having none, which
    // gives English.
    return "Unknown";
}

std::vector<locale_entry> preferred_locales() {
    std::vector<locale_entry> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    // The array ends at an entry whose language is null. A country may be null too and becomes an
    // empty string.
    for (SDL_Locale* l = list; l->language; ++l) out.push_back({l->language, l->country ? l->country : ""});
    // The strings were copied above, so the list can go; SDL hands it out as a single allocation,
    // and one free is enough.
    SDL_free(list);
    return out;
}

}  // namespace engine
