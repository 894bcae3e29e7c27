#include "FieldReader.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "RankingTable.h"

namespace {

// White space as the C library has it; a NUL byte, which no text holds, also separates fields.
bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

}  // namespace

FieldReader::FieldReader(HANDLE file, DWORD mostBytes)
    : m_file(file), m_left(mostBytes), m_buffered(0), m_taken(0), m_ended(false) {}

FieldReader::~FieldReader() {}

bool FieldReader::SkipSpace() {
    while (IsSpace(Peek(0))) Next();
    return Peek(0) != EOF;
}

void FieldReader::ReadName(char* name, int size) {
    char word[RANKING_NAME_SIZE + 1];
    int length = 0;
    for (int b = Peek(0); b != EOF && !IsSpace(b); b = Peek(0)) {
        Next();
        if (length < size && length < (int)sizeof(word)) word[length++] = (char)b;
    }
    int kept = FitWholeCharacters(word, length, size - 1);
    memcpy(name, word, kept);
    name[kept] = '\0';
}

bool FieldReader::ReadNumber(int* value) {
    SkipSpace();
    int sign = Peek(0) == '-' || Peek(0) == '+' ? 1 : 0;
    if (!IsDigit(Peek(sign))) return false;
    bool negative = sign != 0 && Next() == '-';
    long long magnitude = 0;
    const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    while (IsDigit(Peek(0))) {
        magnitude = magnitude * 10 + (Next() - '0');
        if (magnitude > limit) magnitude = limit;
    }
    *value = (int)(negative ? -magnitude : magnitude);
    return true;
}

int FieldReader::FitWholeCharacters(const char* text, int length, int limit) {
    int kept = 0;
    while (kept < length) {
        int step = IsDBCSLeadByteEx(949, (BYTE)text[kept]) && kept + 1 < length ? 2 : 1;
        if (kept + step > limit) break;
        kept += step;
    }
    return kept;
}

int FieldReader::Peek(int ahead) {
    while (m_taken + ahead >= m_buffered) {
        if (!Fill()) return EOF;
    }
    return m_buffer[m_taken + ahead];
}

bool FieldReader::Fill() {
    if (m_ended) return false;
    m_buffered -= m_taken;
    memmove(m_buffer, m_buffer + m_taken, m_buffered);
    m_taken = 0;
    DWORD got = 0;
    DWORD room = (DWORD)sizeof(m_buffer) - m_buffered;
    DWORD wanted = m_left < room ? m_left : room;
    if (wanted == 0 || !ReadFile(m_file, m_buffer + m_buffered, wanted, &got, NULL) || got == 0) {
        m_ended = true;
        return false;
    }
    m_left -= got;
    m_buffered += got;
    return true;
}

int FieldReader::Next() {
    int c = Peek(0);
    if (c != EOF) m_taken++;
    return c;
}
