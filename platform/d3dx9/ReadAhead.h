// Layer helper of d3dx9: the DDS pictures of a folder read on threads of their own while the program
// starts, into the texels that D3DXCreateTextureFromFileExA makes of them by default (sides rounded up
// to powers of two, the whole mip chain). A load then finds its texels ready, or waits for the thread
// that is making them, or makes them itself as ever; they are the same bytes every way, and what the
// load does and says is the same.
#pragma once

#include <d3d9.h>

#include <memory>

#include "d3d9/Objects.h"
#include "d3dx9/PictureFile.h"

namespace layer {

// Starts reading the folder's *.dds files ahead, up to a budget of texels, while none are being read.
void ReadPicturesAhead(const char* folder);

// The texels read ahead from this very file, unchanged since, when they are what a load makes of it
// (width x height texels, levels 0: the whole chain); else null, and the load makes them itself. Each
// file's texels are handed out once.
std::unique_ptr<TexelChain> TakeReadAhead(const PictureFile& file, UINT width, UINT height, UINT levels);

// What has come of the files listed by the last ReadPicturesAhead.
struct ReadAheadCounts {
    int listed = 0;  // files found
    int made = 0;    // texels made ahead
    int taken = 0;   // texels handed to loads
};
ReadAheadCounts CountReadAhead();

// Waits until every file listed has been read or given up.
void WaitForReadAhead();

// Waits for the threads and drops every texel not handed out.
void StopReadingAhead();

}  // namespace layer
