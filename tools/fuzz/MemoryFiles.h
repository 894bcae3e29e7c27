// The files of a fuzz target kept in memory: the layer's kernel32 file calls and the C runtime's
// descriptors, linked in place of platform/kernel32 and platform/msvcrt, work on a set of named byte
// strings. A target's input is not on a disk, and no save waits for a sync or a rename.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Puts data (size bytes) as the content of the file name, which is made or emptied first.
void PutMemoryFile(const char* name, const uint8_t* data, size_t size);

// The content of the file name and its length in *size; NULL where there is no such file.
const uint8_t* GetMemoryFile(const char* name, size_t* size);
