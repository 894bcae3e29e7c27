// dxerr9: the DirectX error trace (DXTraceA), on the debugger output (standard error here).
#include <windows.h>

#include <dxerr9.h>

#include <cstdio>

// The message box is never shown; the trace line is all.
extern "C" HRESULT WINAPI DXTraceA(const char* file, DWORD line, HRESULT hr, const char* message, BOOL) {
    char text[1024];
    std::snprintf(text, sizeof(text), "%s(%lu): %s hr=0x%08lx\n", file != NULL ? file : "",
                  static_cast<unsigned long>(line), message != NULL ? message : "",
                  static_cast<unsigned long>(static_cast<uint32_t>(hr)));
    OutputDebugStringA(text);
    return hr;
}
