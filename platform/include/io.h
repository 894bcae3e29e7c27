// msvcrt: the Microsoft C runtime's <io.h>, the descriptor calls the game uses.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int _open_osfhandle(intptr_t handle, int flags);
int _close(int fd);

#ifdef __cplusplus
}
#endif
