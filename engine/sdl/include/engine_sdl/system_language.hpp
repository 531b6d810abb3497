// The user's language by the names the game knows ("Japanese", "English", ...), read from
// the locales SDL reports. Kept apart from the window so it can be tested with any list.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct locale_entry {
    std::string language;  // ISO 639 code as SDL gives it, e.g. "zh"; may carry a script, "zh-Hant"
    std::string country;   // ISO 3166 code, e.g. "TW"; empty when none
};

// The name for the first locale of the list: "ChineseTraditional" for zh with TW, HK or MO
// or the Hant script, "ChineseSimplified" for other Chinese, "Unknown" for a language not in
// the table. An empty list (LANG=C gives one) or the C/POSIX locale counts as English.
std::string system_language_name(const std::vector<locale_entry>& locales);

// The user's preferred locales as SDL reports them now, most preferred first.
std::vector<locale_entry> preferred_locales();

}  // namespace engine
