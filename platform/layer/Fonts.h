// Layer helper: installed fonts for the platform's font names, on fontconfig and SDL2_ttf.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace layer {

// The file of the installed font that fontconfig matches to a family name (the platform's name, such
// as "HYporM" or "MS Shell Dlg"), asked for with the language "ko" so that the font covers Hangul;
// empty when fontconfig finds nothing at all. The weight is the platform's (FW_DONTCARE 0, FW_THIN 100
// to FW_HEAVY 900): from FW_SEMIBOLD (600) up the family's bold face, below it the regular one, as the
// platform draws a family of those two faces.
std::string FindFontFile(const char* family, int weight);

// Starts loading fontconfig's configuration and font cache on a thread of its own while the program
// starts; the first match waits for it (or loads them itself, as ever, when the thread cannot start).
void LoadFontConfigAhead();

// The matched font opened with SDL2_ttf (from the font file mapped into memory, kept mapped for the
// process) at the largest size whose cell (ascent plus descent, as
// TTF_FontHeight gives it) is at most cellHeight pixels; null when no font can be opened.
// Close it with CloseFont, which also ends the SDL2_ttf use that the opening began.
TTF_Font* OpenFontByCellHeight(const char* family, int cellHeight, int weight);
// The matched font opened with its em (the character height, without the internal leading) of
// charHeight pixels; null when no font can be opened. Close it with CloseFont.
TTF_Font* OpenFontByCharHeight(const char* family, int charHeight, int weight);
void CloseFont(TTF_Font* font);

}  // namespace layer
