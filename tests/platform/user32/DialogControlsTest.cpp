#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "layer/Fonts.h"
#include "layer/Text.h"
#include "user32/DialogControls.h"

namespace {

// The name field of the dialog: 74 dialog units wide, with ES_AUTOHSCROLL.
layer::DialogItem NameField() {
    layer::DialogItem edit{};
    edit.kind = layer::CONTROL_EDIT;
    edit.style = 0x50810080;
    edit.rect = {80, 85, 111, 23};
    return edit;
}

// The work of one typed character, in bytes measured or drawn: that of typing it and of painting the field.
size_t WorkOfOneKey(layer::DialogItem& edit, TTF_Font* font, SDL_Surface* surface) {
    size_t before = layer::EditBytesMeasured();
    EXPECT_TRUE(layer::EditInsertUtf8(edit, "가", font));
    layer::PaintControl(surface, font, edit, true);
    layer::EditCaretRect(edit, font);
    return layer::EditBytesMeasured() - before;
}

TEST(DialogControls, AKeyCostsAsMuchInALongTextAsInAShortOne) {
    TTF_Font* font = layer::OpenFontByCharHeight("MS Shell Dlg", 11, 400);
    ASSERT_NE(font, nullptr);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 300, 150, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    layer::DialogItem edit = NameField();
    size_t shortText = 0;
    for (int i = 1; i <= 3000; i++) {
        size_t work = WorkOfOneKey(edit, font, surface);
        if (i == 50) shortText = work;
        if (i == 3000) EXPECT_LE(work, shortText + shortText / 2) << "at 3,000 characters against 50";
    }
    EXPECT_GT(shortText, 0u);
    EXPECT_EQ(edit.text.size(), 6000u);
    EXPECT_EQ(edit.caret, edit.text.size());

    // The caret stays in view at the end, and Home shows the start again.
    SDL_Rect caret = layer::EditCaretRect(edit, font);
    EXPECT_LE(caret.x, edit.rect.x + edit.rect.w);
    EXPECT_GT(caret.x, edit.rect.x + edit.rect.w / 2);
    EXPECT_TRUE(layer::EditKey(edit, SDLK_HOME, font));
    EXPECT_EQ(edit.firstShown, 0u);
    EXPECT_EQ(layer::EditCaretRect(edit, font).x, layer::EditCaretRect(NameField(), font).x);

    // A click lands on a shown character; End brings the caret back to the end in view.
    layer::EditClick(edit, edit.rect.x + edit.rect.w - 4, font);
    EXPECT_GT(edit.caret, 0u);
    EXPECT_LT(edit.caret, 200u);
    EXPECT_TRUE(layer::EditKey(edit, SDLK_END, font));
    EXPECT_EQ(edit.caret, edit.text.size());
    EXPECT_LE(layer::EditCaretRect(edit, font).x, edit.rect.x + edit.rect.w);

    SDL_FreeSurface(surface);
    layer::CloseFont(font);
}

// A key typed at the end of a full field measures what shows about twice, not once for each character
// shown; the field still shows as much as fits before the caret.
TEST(DialogControls, AKeyTypedAtTheEndOfAFullFieldMeasuresWhatShowsAboutTwice) {
    TTF_Font* font = layer::OpenFontByCharHeight("MS Shell Dlg", 11, 400);
    ASSERT_NE(font, nullptr);
    const char* const characters[] = {"a", "i", "W", "가"};
    for (const char* typed : characters) {
        layer::DialogItem edit = NameField();
        for (int i = 0; i < 200; i++) ASSERT_TRUE(layer::EditInsertUtf8(edit, typed, font)) << typed;
        size_t before = layer::EditBytesMeasured();
        ASSERT_TRUE(layer::EditInsertUtf8(edit, typed, font));
        const size_t measured = layer::EditBytesMeasured() - before;
        const size_t shown = edit.caret - edit.firstShown;
        ASSERT_GT(shown, 0u) << typed;
        EXPECT_LE(measured, 3 * shown) << typed;

        // The caret shows at the right, and one character more on the left would push it out.
        const int right = edit.rect.x + edit.rect.w - 3;
        EXPECT_LE(layer::EditCaretRect(edit, font).x, right) << typed;
        edit.firstShown -= edit.text.size() / 201;  // the bytes of one character
        EXPECT_GT(layer::EditCaretRect(edit, font).x, right) << typed;
    }
    layer::CloseFont(font);
}

}  // namespace
