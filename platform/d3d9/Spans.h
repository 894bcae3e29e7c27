// Layer-internal: the compositor's per-row span loops and the texel arithmetic they share with the
// textures (premultiplying, mip levels). Channels are 8-bit and premultiplied; every product is
// rounded as x / 255 exactly, so the plain and the vector paths give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d9/Compositor.h"

namespace layer {

// A straight ARGB colour as the multipliers of premultiplied texels: alpha, and each colour channel
// times alpha.
struct ColourMod {
    uint32_t a = 255, r = 255, g = 255, b = 255;
    bool white = true;  // multiplies by one: nothing to do
};
typedef ColourMod MaskColour;

void SetColour(uint32_t argb, ColourMod* mod);

// A quad's fixed-point (16.16) level-0 texel co-ordinates of the pixel centre (0, 0) and their steps
// per pixel across and down, with the source rectangle that bounds them.
struct QuadSpans {
    const TexelLevel* levels = nullptr;
    int levelCount = 0;
    int64_t u0 = 0, dux = 0, duy = 0;
    int64_t v0 = 0, dvx = 0, dvy = 0;
    int64_t uLo = 0, uHi = 0, vLo = 0, vHi = 0;
    int level = 0;      // the finer level sampled
    int mipWeight = 0;  // 0..255: how much of the next coarser level
    bool aligned = false;  // one texel per pixel on whole pixels: texels are taken as they are
    bool blend = true;
    ColourMod colour;
};

// The widest vector units of this machine that the span loops know.
VectorUnits WidestVectorUnits();
// Pixels [x0, x1) of one row whose texel co-ordinates at column 0 are (ur, vr), with vector units
// no wider than units.
void DrawQuadSpan(const QuadSpans& quad, uint32_t* row, int x0, int x1, int64_t ur, int64_t vr, VectorUnits units);
// Pixels [x0, x1) of one row set to colour.
void FillSpan(uint32_t* row, int x0, int x1, uint32_t colour);
// Pixels [x0, x1) of one row; coverage is indexed by column.
void DrawMaskSpan(const MaskColour& colour, const uint8_t* coverage, uint32_t* row, int x0, int x1);

// Straight to premultiplied ARGB, and back (a texel of alpha 0 comes back as 0).
uint32_t Premultiply(uint32_t argb);
uint32_t Unpremultiply(uint32_t argb);
void PremultiplyTexels(uint32_t* texels, size_t count);
// Where each of the height rows (width texels, stride apart) of a level is clear and where opaque.
void MeasureRows(const uint32_t* texels, size_t stride, int width, int height, TexelRow* rows);
// The next level of a mip chain: each texel the box average of the 2 x 2 (or 2 x 1) texels under it.
// Only the texels over the top-left usedWidth x usedHeight of from are made: the rest of from is
// clear, and so is the rest of to already.
void HalveLevel(const uint32_t* from, int fromWidth, int fromHeight, int usedWidth, int usedHeight, uint32_t* to);

}  // namespace layer
