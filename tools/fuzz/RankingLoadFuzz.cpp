// libFuzzer target: RankingTable::Load on any file content. Every table it reads holds at most 1000
// records with names of 1 to 19 bytes, and saving it and loading that again gives the same file.
// The files lie in memory (MemoryFiles.cpp stands for the layer's file calls), so that a run costs
// the parse and the save's writing and no system calls.
#include <stdint.h>
#include <string.h>

#include "BackgroundHolder.h"
#include "MemoryFiles.h"
#include "RankingTable.h"
#include "SkyBackground.h"

// Link seams: only Insert and ShowTop3 reach these, and the fuzzer calls neither.
SkyBackground* BackgroundHolder::GetBackground() {
    return nullptr;
}
int SkyBackground::GetCatchCount() {
    return 0;
}
extern "C" BOOL WINAPI SetDlgItemTextA(HWND, int, LPCSTR) {
    return FALSE;
}

namespace {

const char RANK_FILE[] = "rank_data.dat";

// Larger than any file a table of 1000 records saves.
const size_t MOST_SAVED = 65536;

// The saved file into text (MOST_SAVED bytes); its length.
size_t ReadRankFile(uint8_t* text) {
    size_t length = 0;
    const uint8_t* content = GetMemoryFile(RANK_FILE, &length);
    if (content == nullptr || length >= MOST_SAVED) __builtin_trap();
    memcpy(text, content, length);
    return length;
}

void CheckTable(RankingTable* table) {
    if (table->GetCount() < 0 || table->GetCount() > RANKING_MAX_RECORDS) __builtin_trap();
    for (int i = 0; i < table->GetCount(); i++) {
        size_t length = strnlen(table->GetName(i), RANKING_NAME_SIZE);
        if (length == 0 || length > RANKING_NAME_SIZE - 1) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RankingTable* table = new RankingTable();
    static uint8_t saved[MOST_SAVED];
    static uint8_t again[MOST_SAVED];
    PutMemoryFile(RANK_FILE, data, size);
    table->Init();
    CheckTable(table);
    table->Save();
    const size_t savedLength = ReadRankFile(saved);
    // A file that is already as the save writes it loads as the same table again: nothing more to check.
    if (savedLength == size && memcmp(saved, data, size) == 0) return 0;
    table->Init();
    CheckTable(table);
    table->Save();
    if (ReadRankFile(again) != savedLength || memcmp(again, saved, savedLength) != 0) __builtin_trap();
    return 0;
}
