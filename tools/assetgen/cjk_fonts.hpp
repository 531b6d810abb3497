// The two faces placeholder text is drawn with: Noto Sans CJK JP (Japanese and English) and
// Noto Sans CJK TC (Traditional Chinese), found through fontconfig and checked by family name.
#pragma once

#include <string>
#include <string_view>

struct _TTF_Font;

namespace game::assetgen {

class cjk_fonts {
public:
    // Initialises SDL_ttf; throws std::runtime_error when Noto Sans CJK cannot be found.
    cjk_fonts();
    ~cjk_fonts();
    cjk_fonts(const cjk_fonts&) = delete;
    cjk_fonts& operator=(const cjk_fonts&) = delete;

    // The face for a text in lang ("zh" is Traditional Chinese, anything else Japanese, whose
    // face also carries Latin). The font stays owned here; callers change its size freely.
    _TTF_Font* face(std::string_view lang) const { return lang == "zh" ? tc_ : jp_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    _TTF_Font* jp_ = nullptr;
    _TTF_Font* tc_ = nullptr;
};

}  // namespace game::assetgen
