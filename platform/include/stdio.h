// msvcrt: the C library's <stdio.h> and the Microsoft C runtime's additions the game uses.
#pragma once

#include_next <stdio.h>

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
FILE* _fdopen(int fd, const char* mode);

#ifdef __cplusplus
}
#endif
