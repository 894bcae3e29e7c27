#pragma once

#include <windows.h>

// The ranking file as a stream of fields separated by white space, read up to a most bytes; every
// read is bounded.
class FieldReader {
public:
    FieldReader(HANDLE file, DWORD mostBytes);
    virtual ~FieldReader();

    // Skips white space; false at the end of the file.
    bool SkipSpace();
    // The next word into name (size bytes, at most RANKING_NAME_SIZE): at most size - 1 bytes of whole
    // characters are kept, the rest of a longer word is passed over.
    void ReadName(char* name, int size);
    // An optional sign with decimal digits, after white space. Without a digit nothing of the field
    // is taken and false is returned; a value beyond the int range is held at the nearest end.
    bool ReadNumber(int* value);

    // How many bytes of text (length bytes) fit in limit without splitting a double-byte character.
    static int FitWholeCharacters(const char* text, int length, int limit);

private:
    // The byte ahead bytes (0 or 1) past the reading place, EOF past the end; Next takes the one at it.
    int Peek(int ahead);
    int Next();
    // Keeps the bytes not yet taken and reads more behind them; false where there is no more.
    bool Fill();

    HANDLE m_file;
    DWORD m_left;  // bytes still to be read from the file
    unsigned char m_buffer[4096];
    DWORD m_buffered;
    DWORD m_taken;
    bool m_ended;
};
