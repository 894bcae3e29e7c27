#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "layer/Fonts.h"

namespace {

// Families the game and its dialog ask for, none of which is installed under that name here.
TEST(Fonts, UnknownFamiliesMatchAFontWithHangul) {
    for (const char* family : {"HYporM", "MS Shell Dlg", "System"}) {
        std::string path = layer::FindFontFile(family, FW_NORMAL);
        ASSERT_FALSE(path.empty()) << family;
        TTF_Font* font = layer::OpenFontByCellHeight(family, 16, FW_NORMAL);
        ASSERT_NE(font, nullptr) << family;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xD55C)) << family << " " << path;  // 한
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xBDC1)) << family << " " << path;  // 뷁
        layer::CloseFont(font);
    }
}

TEST(Fonts, CellHeightIsTheLargestThatFits) {
    for (int cell : {12, 16, 30}) {
        TTF_Font* font = layer::OpenFontByCellHeight("HYporM", cell, FW_NORMAL);
        ASSERT_NE(font, nullptr);
        int height = TTF_FontHeight(font);
        EXPECT_LE(height, cell);
        EXPECT_GE(height, cell - 2) << "a font one size up would still fit";
        layer::CloseFont(font);
    }
    EXPECT_EQ(layer::OpenFontByCellHeight("HYporM", 0, FW_NORMAL), nullptr);
}

// Every font of the layer (the game's, the dialogs', the system font) takes its face by one rule: of a
// family with a regular and a bold face, weights from 600 (semibold) up are bold, as the platform's.
TEST(Fonts, WeightPicksTheRegularOrTheBoldFace) {
    for (const char* family : {"HYporM", "MS Shell Dlg"}) {
        const std::string regular = layer::FindFontFile(family, FW_NORMAL);
        const std::string bold = layer::FindFontFile(family, FW_BOLD);
        ASSERT_NE(regular, bold) << family << ": the matched family has a bold face";
        const struct {
            int weight;
            bool bold;
        } cases[] = {{FW_DONTCARE, false}, {100, false}, {500, false}, {599, false}, {600, true}, {800, true},
                     {900, true}, {-1, false}, {5000, true}};
        for (const auto& c : cases) {
            EXPECT_EQ(layer::FindFontFile(family, c.weight), c.bold ? bold : regular) << family << " " << c.weight;
        }
    }
}

TEST(Fonts, CharHeightIsTheEm) {
    for (int em : {11, 16, 24}) {
        TTF_Font* byChar = layer::OpenFontByCharHeight("MS Shell Dlg", em, FW_NORMAL);
        TTF_Font* byCell = layer::OpenFontByCellHeight("MS Shell Dlg", em, FW_NORMAL);
        ASSERT_NE(byChar, nullptr);
        ASSERT_NE(byCell, nullptr);
        EXPECT_GT(TTF_FontHeight(byChar), em) << "the cell holds the leading beyond the em";
        EXPECT_LE(TTF_FontHeight(byCell), em);
        layer::CloseFont(byChar);
        layer::CloseFont(byCell);
    }
    EXPECT_EQ(layer::OpenFontByCharHeight("MS Shell Dlg", 0, FW_NORMAL), nullptr);
}

}  // namespace
