// msvcrt: the C library's <fcntl.h> and the Microsoft C runtime's descriptor modes the game uses.
#pragma once

#include_next <fcntl.h>

#define _O_WRONLY O_WRONLY
#define _O_TEXT 0x4000
