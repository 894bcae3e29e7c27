// Layer helper: code page 949 <-> UTF-8, on glibc's iconv ("CP949", which knows the extended
// syllables that "EUC-KR" lacks).
#include "layer/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace layer {
namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One open conversion, closed when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Back to the initial state, for a new text.
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as it can; leaves in/inLeft at the first byte it could not take and returns
    // the errno of the stop (0 when everything was converted).
    int Run(char** in, size_t* inLeft, std::string* out) {
        char buffer[256];
        while (*inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof(buffer);
            size_t result = iconv(cd_, in, inLeft, &outPtr, &outLeft);
            out->append(buffer, sizeof(buffer) - outLeft);
            if (result != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            return errno;
        }
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);  // end any shift state
        out->append(buffer, sizeof(buffer) - outLeft);
        return 0;
    }

private:
    iconv_t cd_;
};

// Each conversion is opened once on each thread that uses it and kept: opening one costs more than
// converting a short text, and the edit fields convert on every key.
Converter* Opened(bool toUtf8) {
    thread_local Converter fromCp949("UTF-8", "CP949");
    thread_local Converter toCp949("CP949", "UTF-8");
    Converter* converter = toUtf8 ? &fromCp949 : &toCp949;
    if (!converter->ok()) return nullptr;
    converter->Reset();
    return converter;
}

}  // namespace

std::string Cp949ToUtf8(const char* text, size_t length) {
    std::string out;
    if (text == nullptr || length == 0) return out;
    Converter* converter = Opened(true);
    if (converter == nullptr) return out;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    while (inLeft > 0) {
        int stop = converter->Run(&in, &inLeft, &out);
        if (stop == 0) break;
        out += kReplacement;
        if (stop == EINVAL) break;  // a lead byte without its trail byte at the very end
        // EILSEQ: skip the one byte that cannot start a character; its follower may start one.
        ++in;
        --inLeft;
    }
    return out;
}

std::string Cp949ToUtf8(const char* text) {
    return text == nullptr ? std::string() : Cp949ToUtf8(text, std::strlen(text));
}

bool Utf8ToCp949(const char* text, size_t length, std::string* out) {
    out->clear();
    if (text == nullptr || length == 0) return true;
    Converter* converter = Opened(false);
    if (converter == nullptr) return false;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    if (converter->Run(&in, &inLeft, out) != 0) {
        out->clear();
        return false;
    }
    return true;
}

std::string Utf8ToCp949Keeping(const char* text, size_t length) {
    std::string out;
    if (text == nullptr || length == 0) return out;
    Converter* converter = Opened(false);
    if (converter == nullptr) return out;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    while (inLeft > 0) {
        int stop = converter->Run(&in, &inLeft, &out);
        if (stop == 0 || stop == EINVAL) break;  // done, or a character cut off at the end
        // EILSEQ: the whole UTF-8 sequence that has no code goes, as its lead byte tells its length.
        unsigned char lead = static_cast<unsigned char>(*in);
        size_t skip = lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC0 && lead <= 0xDF ? 2 : 1;
        for (size_t i = 1; i < skip && i < inLeft; ++i) {
            if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) skip = i;  // a broken sequence ends early
        }
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    return out;
}

}  // namespace layer
