// Layer hook for tests: a log of the calls that reach the platform (textures loaded, sprites and
// texts drawn, frames cleared and presented, sounds loaded, played and stopped, input read, dialogs).
#pragma once

#include <windows.h>

#include <d3dx9.h>

#include <string>
#include <vector>

namespace layer {

// From now on each call is appended to log as one line; NULL stops the log.
void LogCallsInto(std::vector<std::string>* log);

// One line into the log, if one is kept.
void LogCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogSpriteDraw(const void* texture, const RECT* rect, const D3DXVECTOR3* position, const D3DXMATRIX& transform,
                   D3DCOLOR color);

}  // namespace layer
