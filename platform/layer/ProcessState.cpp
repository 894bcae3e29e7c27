// Layer helper: the layer's process-wide state given back (see ProcessState.h).
#include "layer/ProcessState.h"

#include <SDL.h>
#include <stdlib.h>
#include <windows.h>

#include "layer/Report.h"
#include "user32/LayerDialog.h"
#include "user32/LayerIcons.h"
#include "user32/LayerWindow.h"

namespace layer {

void ResetProcessState() {
    ForgetWindows();
    ForgetDialogClasses();
    ChangeDisplaySettingsA(NULL, 0);
    ForgetIconCursors();
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EndVideo();
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ForgetReports();
    srand(1);  // the C runtime's generator as a program starts with it
}

}  // namespace layer
