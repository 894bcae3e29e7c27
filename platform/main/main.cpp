// The process entry of the Linux programs: hands over to the game's WinMain, as Windows would, once
// there is a display to show the game on; without one the program says why and fails. The pictures of
// the working folder are read ahead meanwhile, and fontconfig's configuration is loaded.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "d3dx9/ReadAhead.h"
#include "layer/Fonts.h"
#include "user32/LayerWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
    layer::ReadPicturesAhead(".");
    if (!layer::EnsureVideo()) {
        const char* name = argc > 0 && argv[0] != nullptr ? argv[0] : "zorvane";
        const char* slash = std::strrchr(name, '/');
        std::fprintf(stderr, "%s: %s\n", slash != nullptr ? slash + 1 : name, layer::VideoFailure());
        return 1;
    }
    // Once the video's start has set the environment as it needs: fontconfig reads it on its thread.
    layer::LoadFontConfigAhead();
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, 10 /* SW_SHOWDEFAULT */);
}
