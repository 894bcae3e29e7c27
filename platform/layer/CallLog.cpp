// Layer hook: the test's log of the calls that reach the platform.
#include "layer/CallLog.h"

#include <cstdarg>
#include <cstdio>

namespace layer {
namespace {

std::vector<std::string>* g_log = nullptr;

}  // namespace

void LogCallsInto(std::vector<std::string>* log) {
    g_log = log;
}

void LogCall(const char* format, ...) {
    if (g_log == nullptr) return;
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_log->push_back(line);
}

// The transform as its scale and translation: enough to tell one placement from another.
void LogSpriteDraw(const void* texture, const RECT* rect, const D3DXVECTOR3* position, const D3DXMATRIX& transform,
                   D3DCOLOR color) {
    if (g_log == nullptr) return;
    RECT none = {0, 0, 0, 0};
    const RECT& r = rect != nullptr ? *rect : none;
    D3DXVECTOR3 at = position != nullptr ? *position : D3DXVECTOR3(0, 0, 0);
    LogCall("sprite %p src %d,%d,%d,%d at %.1f,%.1f scale %.3f move %.1f,%.1f color %08x", texture, int(r.left),
            int(r.top), int(r.right), int(r.bottom), at.x, at.y, transform._11, transform._41, transform._42, unsigned(color));
}

}  // namespace layer
