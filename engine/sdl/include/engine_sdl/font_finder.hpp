// Finds the face the game's texts are drawn in: Noto Sans CJK from fonts-noto-cjk, looked up
// through fontconfig by text language, with the face index inside the .ttc checked by SDL_ttf.
#pragma once

#include <string>

#include <SDL_ttf.h>

namespace engine {

struct font_face {
    std::string file;    // the .ttc (or .otf) holding the face
    long index = 0;      // face within the collection: 0 JP, 1 KR, 2 SC, 3 TC, 4 HK on Debian
    std::string family;  // as the font itself names it, e.g. "Noto Sans CJK TC"
};

// The face of Noto Sans CJK a text language is drawn in: "ja" and "en" (Latin glyphs are in
// every face) take JP, "zh-tw" TC, "zh-hk" HK, "zh" and "zh-cn" SC, "ko" KR; others JP.
// Looks the face up; throws std::runtime_error naming the family when Noto Sans CJK is not
// installed, since then whole texts would draw as empty boxes. Safe to call before TTF_Init:
// it keeps SDL_ttf initialised only for the duration of the check.
font_face find_font_face(const std::string& text_language);

// Opens the face at a size in pixels (72 dpi, so points are pixels); null with SDL_GetError()
// set when it cannot. TTF_Init must have been called. The caller frees it with TTF_CloseFont.
TTF_Font* open_font_face(const font_face& face, int pixel_size);

}  // namespace engine
