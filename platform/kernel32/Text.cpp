// kernel32: ANSI text (code page 949) as wide characters and its lead bytes, on the layer's text helpers.
#include <windows.h>

#include <cstring>
#include <string>

#include "layer/Text.h"
#include "layer/WideText.h"

// A byte that is no code page 949 character becomes U+FFFD, as without MB_ERR_INVALID_CHARS.
extern "C" int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textSize, LPWSTR wide,
                                          int wideSize) {
    (void)flags;
    if (codePage != CP_ACP && codePage != 949) return 0;  // only the ANSI code page is offered
    if (text == NULL || textSize == 0 || textSize < -1 || wideSize < 0) return 0;
    const size_t length = textSize == -1 ? std::strlen(text) : static_cast<size_t>(textSize);
    std::wstring converted = layer::Utf8ToWide(layer::Cp949ToUtf8(text, length));
    if (textSize == -1) converted += L'\0';  // the terminating zero is converted and counted too

    const int count = static_cast<int>(converted.size());
    if (wideSize == 0) return count;
    if (wide == NULL || wideSize < count) return 0;
    std::memcpy(wide, converted.data(), count * sizeof(WCHAR));
    return count;
}

// Code page 949 is the one multi-byte code page here, the ANSI one.
extern "C" BOOL WINAPI IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
    if (codePage != CP_ACP && codePage != 949) return FALSE;
    return layer::IsCp949LeadByte(testChar) ? TRUE : FALSE;
}
