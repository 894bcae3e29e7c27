// Layer helper: code page 949 text (the game's) to and from UTF-8 (SDL's), on iconv.
#pragma once

#include <cstddef>
#include <string>

namespace layer {

// The UTF-8 form of code page 949 bytes. A byte sequence that is not code page 949, or a character
// cut off at the end, becomes one U+FFFD replacement mark and the conversion goes on after it.
std::string Cp949ToUtf8(const char* text, size_t length);
std::string Cp949ToUtf8(const char* text);  // up to the terminating zero

// The code page 949 form of UTF-8 text into out. False, with out cleared, when the text is not valid
// UTF-8 or holds a character that code page 949 has no code for.
bool Utf8ToCp949(const char* text, size_t length, std::string* out);

// The code page 949 form of UTF-8 text, leaving out each character that code page 949 has no code
// for (an emoji, say) and each byte that is not UTF-8; the rest is kept in its order.
std::string Utf8ToCp949Keeping(const char* text, size_t length);

// Whether a code page 949 byte begins a two-byte character.
inline bool IsCp949LeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xfe;
}

// The bytes of the code page 949 character that begins at text[at], of length bytes: 2 for a lead
// byte with its trail, else 1.
inline size_t Cp949CharacterBytes(const char* text, size_t at, size_t length) {
    return IsCp949LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length ? 2 : 1;
}

}  // namespace layer
