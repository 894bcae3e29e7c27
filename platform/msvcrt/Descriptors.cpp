// msvcrt: C runtime descriptors over kernel32 handles (_open_osfhandle, _close) and streams on them
// (_fdopen), on the POSIX descriptor that each handle holds.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <unistd.h>

#include "kernel32/LayerHandles.h"

// The descriptor takes the handle over: closing it, or the stream made on it, closes the handle. Text
// and binary modes are the same here, where a line break is "\n" either way.
extern "C" int _open_osfhandle(intptr_t handle, int flags) {
    (void)flags;
    return layer::DescriptorOf(reinterpret_cast<HANDLE>(handle));
}

extern "C" int _close(int fd) {
    return close(fd);
}

extern "C" FILE* _fdopen(int fd, const char* mode) {
    return fdopen(fd, mode);
}
