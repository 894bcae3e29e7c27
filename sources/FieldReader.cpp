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
    : m_file(file), m_left(mostBytes), m_pending(0), m_buffered(0), m_taken(0) {}

FieldReader::~FieldReader() {}

bool FieldReader::SkipSpace() {
    while (IsSpace(Peek(0))) Next();
    return Peek(0) != EOF;
}

void FieldReader::ReadName(char* name, int size) {
    char word[RANKING_NAME_SIZE + 1];
    int length = 0;
    while (Peek(0) != EOF && !IsSpace(Peek(0))) {
        int b = Next();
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
    while (m_pending <= ahead) m_ahead[m_pending++] = NextByte();
    return m_ahead[ahead];
}

int FieldReader::NextByte() {
    if (m_taken == m_buffered) {
        DWORD got = 0;
        DWORD wanted = m_left < sizeof(m_buffer) ? m_left : (DWORD)sizeof(m_buffer);
        if (wanted == 0 || !ReadFile(m_file, m_buffer, wanted, &got, NULL) || got == 0) return EOF;
        m_left -= got;
        m_buffered = got;
        m_taken = 0;
    }
    return m_buffer[m_taken++];
}

int FieldReader::Next() {
    int c = Peek(0);
    m_ahead[0] = m_ahead[1];
    m_pending--;
    return c;
}
