// gdi32: memory device contexts and text extents (CreateCompatibleDC, DeleteDC, GetTextExtentPoint32A),
// on SDL2_ttf with a font matched by fontconfig.
#include "gdi32/DeviceContext.h"

#include <SDL_ttf.h>

#include <string>

#include "layer/Fonts.h"
#include "layer/Text.h"

namespace {

// The stand-in for the system font, the default font of every device context: what fontconfig
// gives for "System" in bold with Korean (NanumGothic Bold here), with a cell 16 pixels high.
const char kSystemFontFamily[] = "System";
const int kSystemFontCell = 16;

}  // namespace

// A memory context, whatever dc is; it holds no bitmap, and nothing is ever drawn into it.
extern "C" HDC WINAPI CreateCompatibleDC(HDC) {
    return new HDC__();
}

extern "C" BOOL WINAPI DeleteDC(HDC dc) {
    if (dc == NULL) return FALSE;
    layer::CloseFont(dc->systemFont);
    delete dc;
    return TRUE;
}

// Measures in the system font's stand-in: cy is its cell height, cx the width of the text.
extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
    if (dc == NULL || size == NULL || count < 0 || (text == NULL && count > 0)) return FALSE;
    size->cx = 0;
    size->cy = kSystemFontCell;
    if (count == 0) return TRUE;
    if (dc->systemFont == nullptr) dc->systemFont = layer::OpenFontByCellHeight(kSystemFontFamily, kSystemFontCell, FW_BOLD);
    if (dc->systemFont == nullptr) return FALSE;
    std::string utf8 = layer::Cp949ToUtf8(text, size_t(count));
    int width = 0, height = 0;
    if (TTF_SizeUTF8(dc->systemFont, utf8.c_str(), &width, &height) != 0) return FALSE;
    size->cx = width;
    return TRUE;
}
