#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "layer/Text.h"

namespace {

const std::string kMark = "\xEF\xBF\xBD";

struct Cp949Case {
    const char* name;
    std::string cp949;
    std::string utf8;
};

TEST(Cp949Text, ConvertsBothWays) {
    const Cp949Case cases[] = {
        {"ascii", "Time:1.0", "Time:1.0"},
        {"hangul", "\xC7\xD1\xB1\xDB", "한글"},
        {"extended syllable", "\x94\xEE", "뷁"},
        {"ascii letter as trail byte", "\x81" "A\x81" "B", "갂갃"},
        {"mixed", "A\xB0\xA1" "B", "A가B"},
        {"caption", "\xBF\xC0\xB7\xF9~", "오류~"},
    };
    for (const Cp949Case& c : cases) {
        EXPECT_EQ(layer::Cp949ToUtf8(c.cp949.data(), c.cp949.size()), c.utf8) << c.name;
        std::string back;
        EXPECT_TRUE(layer::Utf8ToCp949(c.utf8.data(), c.utf8.size(), &back)) << c.name;
        EXPECT_EQ(back, c.cp949) << c.name;
    }
}

TEST(Cp949Text, InvalidSequencesBecomeReplacementMarks) {
    const Cp949Case cases[] = {
        {"bytes that start nothing", "a\xFF\xFF" "b", "a" + kMark + kMark + "b"},
        {"lead byte cut off at the end", "\xC7\xD1\xB1", "한" + kMark},
        {"lead byte before a control character", "\xC7\n", kMark + "\n"},
    };
    for (const Cp949Case& c : cases) {
        EXPECT_EQ(layer::Cp949ToUtf8(c.cp949.data(), c.cp949.size()), c.utf8) << c.name;
    }
}

TEST(Cp949Text, LengthBoundsTheInput) {
    const char text[] = "\xC7\xD1\xB1\xDB";
    EXPECT_EQ(layer::Cp949ToUtf8(text, 2), "한");
    EXPECT_EQ(layer::Cp949ToUtf8(text), "한글");
    EXPECT_EQ(layer::Cp949ToUtf8(nullptr), "");
    EXPECT_EQ(layer::Cp949ToUtf8(text, 0), "");
}

TEST(Cp949Text, RefusesWhatCodePage949CannotHold) {
    std::string out = "old";
    const std::string emoji = "a\xF0\x9F\x98\x80";
    EXPECT_FALSE(layer::Utf8ToCp949(emoji.data(), emoji.size(), &out));
    EXPECT_EQ(out, "");
    const std::string broken = "a\xE3\x84";  // a cut-off UTF-8 sequence
    EXPECT_FALSE(layer::Utf8ToCp949(broken.data(), broken.size(), &out));
}

// Typed text keeps what code page 949 holds, in its order; an emoji or a broken sequence goes alone.
TEST(Cp949Text, KeepingLeavesOutOnlyWhatCodePage949CannotHold) {
    struct Case {
        const char* utf8;
        const char* cp949;
    };
    const Case cases[] = {
        {"a\xF0\x9F\x98\x80" "b", "ab"},
        {"한\xF0\x9F\x98\x80글", "\xC7\xD1\xB1\xDB"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", ""},
        {"a\xFF" "b", "ab"},       // not UTF-8 at all
        {"a\xE3\x84", "a"},        // cut off at the end
        {"a\xE3" "b", "ab"},        // cut off inside
        {"김철수", "\xB1\xE8\xC3\xB6\xBC\xF6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer::Utf8ToCp949Keeping(c.utf8, std::strlen(c.utf8)), c.cp949) << c.utf8;
    }
}

}  // namespace
