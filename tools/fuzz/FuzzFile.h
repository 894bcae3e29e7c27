// The fuzz targets' own writing of an input as a file, with plain system calls (no stream buffers).
#pragma once

#include <fcntl.h>
#include <stdint.h>
#include <unistd.h>

inline void WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) __builtin_trap();
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written <= 0) __builtin_trap();
        data += written;
        size -= (size_t)written;
    }
    close(fd);
}
