// Layer helper: font names matched to installed fonts with fontconfig, opened with SDL2_ttf.
#include "layer/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace layer {

namespace {

const int kSemibold = 600;  // FW_SEMIBOLD

}  // namespace

std::string FindFontFile(const char* family, int weight) {
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return path;
    if (family != nullptr && family[0] != '\0') {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    // Without the language fontconfig falls back to a font without Hangul.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    // The platform draws a family of a regular and a bold face bold from semibold up.
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= kSemibold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

namespace {

// The matched font at a point size, with SDL2_ttf begun for it; null with SDL2_ttf ended on failure.
TTF_Font* OpenMatched(const char* family, int size, int weight) {
    if (size <= 0) return nullptr;
    std::string path = FindFontFile(family, weight);
    if (path.empty()) return nullptr;
    if (TTF_Init() != 0) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr) TTF_Quit();
    return font;
}

}  // namespace

TTF_Font* OpenFontByCellHeight(const char* family, int cellHeight, int weight) {
    TTF_Font* font = OpenMatched(family, cellHeight, weight);
    if (font == nullptr) return nullptr;
    // The cell grows with the point size; take the largest size that still fits.
    int size = cellHeight;
    while (size > 1 && TTF_FontHeight(font) > cellHeight) {
        --size;
        TTF_SetFontSize(font, size);
    }
    return font;
}

TTF_Font* OpenFontByCharHeight(const char* family, int charHeight, int weight) {
    // At SDL2_ttf's 72 dots an inch a point size is the em in pixels.
    return OpenMatched(family, charHeight, weight);
}

void CloseFont(TTF_Font* font) {
    if (font == nullptr) return;
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace layer
