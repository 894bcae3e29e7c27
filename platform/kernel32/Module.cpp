// kernel32: module handles, the process id, the last error and the debugger output, for one process with one module.
#include <windows.h>
#include <unistd.h>

#include "layer/Report.h"

struct HINSTANCE__ {
    int unused;
};

namespace {
HINSTANCE__ g_module;
}  // namespace

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == NULL ? &g_module : NULL;  // only the program's own module exists
}

// Standard error stands in for the debugger output; a line that comes again and again (a trace
// of every frame) is counted rather than written each time.
extern "C" void WINAPI OutputDebugStringA(LPCSTR text) {
    if (text != NULL) layer::WriteOnce(text);
}

namespace {
thread_local DWORD g_lastError = 0;
}  // namespace

// Only the calls that say so set the last error here.
extern "C" DWORD WINAPI GetLastError(void) {
    return g_lastError;
}

extern "C" void WINAPI SetLastError(DWORD errorCode) {
    g_lastError = errorCode;
}

extern "C" DWORD WINAPI GetCurrentProcessId(void) {
    return static_cast<DWORD>(getpid());
}
