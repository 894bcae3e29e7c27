// Layer-internal view of kernel32's file handles, for the C runtime's descriptors (msvcrt).
#pragma once

#include <windows.h>

namespace layer {

// The handle that holds a POSIX descriptor, never NULL nor INVALID_HANDLE_VALUE.
HANDLE HandleOf(int fd);

// The POSIX descriptor that a handle from CreateFileA holds; -1 for anything else.
int DescriptorOf(HANDLE handle);

}  // namespace layer
