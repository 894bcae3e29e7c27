// Layer-internal: the compositor that draws a Direct3D device's frame in memory. Draws are recorded
// and run in order at the next flush, on bands of rows; every pixel's result is the same integer
// arithmetic whatever the band or the machine, so a frame is the same bytes on every run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace layer {

// Where one row of texels is not clear: every texel outside [first, end) is 0, every texel of
// [opaqueFirst, opaqueEnd) has alpha 255 (the longest such run). An empty row has first == end.
struct TexelRow {
    int first = 0, end = 0;
    int opaqueFirst = 0, opaqueEnd = 0;
};

// A rectangle of texels or pixels, right and bottom excluded.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class TexelBounds;

// The vector units that drawing may use, narrowest first; every frame is the same bytes on each.
enum class VectorUnits { kNone, kSse2, kAvx2 };

// One level of a texture: premultiplied 0xAARRGGBB texels, rows top down, no padding.
struct TexelLevel {
    const uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    const TexelRow* rows = nullptr;  // one a row, for level 0; null when not known
    // For level 0: where its texels are not clear, when every lower level is clear wherever the
    // texels of level 0 under it are; else null.
    TexelBounds* bounds = nullptr;
};

// The bounds of the texels that are not clear inside rectangles of one level, each rectangle's
// remembered once found (a sprite sheet's frames are asked about again and again).
class TexelBounds {
public:
    // For these texels, forgetting what was found of any before.
    void Reset(const TexelLevel* level);
    // Empty (left == right) when every texel inside is clear; region lies inside the level.
    PixelRect NonClearWithin(const PixelRect& region);

private:
    const TexelLevel* level_ = nullptr;
    std::unordered_map<uint64_t, PixelRect> known_;
};

// A textured quad: the source rectangle of a texture, its top-left corner at (left, top) before the
// transform, taken through the row-vector transform [m11 m12; m21 m22] + (m41, m42).
struct QuadDraw {
    const TexelLevel* levels = nullptr;  // the mip chain, level 0 first
    int levelCount = 0;
    PixelRect source;  // in level-0 texels, inside the texture
    double left = 0, top = 0;
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, m41 = 0, m42 = 0;
    uint32_t colour = 0xffffffff;  // straight ARGB that the texels are multiplied by
    bool blend = true;             // source over target by its alpha, else the target is replaced
};

// An 8-bit coverage mask (text) drawn at (x, y) in one colour, blended, cut to the clip rectangle.
struct MaskDraw {
    const uint8_t* coverage = nullptr;
    int width = 0;
    int height = 0;
    int x = 0, y = 0;
    PixelRect clip;
    uint32_t colour = 0xffffffff;
};

class Compositor {
public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // A frame of width x height pixels, all 0xff000000; false when it cannot be allocated.
    bool Allocate(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Recorded for the next flush; what a draw points to must live until then.
    void Fill(const PixelRect& rect, uint32_t colour);
    void Quad(const QuadDraw& quad);
    void Mask(const MaskDraw& mask);

    // Runs every recorded draw, in order; the frame is then up to date.
    void Flush();
    // How many flushes have run: draws recorded before the count moved have been drawn.
    uint64_t Flushes() const { return flushes_; }
    // The frame as 0xffRRGGBB pixels, rows top down; call Flush first.
    const uint32_t* Pixels() const { return frame_.get(); }

    // How many threads share every frame's bands (1 to kMaxThreads); 0 = as many as suit the machine
    // (at most 4, and no more than the CPUs the process may run on), woken only for a frame whose
    // work, timed on the frames before, is worth sharing.
    static constexpr int kMaxThreads = 8;
    static void SetThreads(int threads);
    // The threads that 0 stands for: the CPUs of the process's affinity mask, at most 4.
    static int SuitableThreads();
    // The widest vector units used (at most the machine's widest); kNone: the plain loops.
    static void SetVectorUnits(VectorUnits widest);
    // Texels or masks that draws may point to were written, or their memory was freed: what a frame
    // was drawn from before is not to be taken as the same any more.
    static void SourcesChanged();

private:
    struct Command;
    friend struct Command;
    bool OpaqueRows(const struct QuadSpans& s, int* top, int* bottom) const;
    void Occlude(int top, int bottom);
    void KeepSamePrefix();
    void Run(int top, int bottom);
    void RunCommands(uint32_t* target, size_t first, size_t end, int top, int bottom);
    void RunBands();
    void StartWorkers(int count);
    void StopWorkers();
    void WorkerLoop(int index, int seen);

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<uint32_t[]> frame_;
    std::vector<Command> commands_;
    struct Rows {
        int top, bottom;
    };
    std::vector<Rows> rows_;  // the rows each command touches, while a flush runs
    bool covered_ = false;  // the first command covers the whole frame: what it held before is moot

    // The frame as the first commands of the frames before left it, kept: a frame that begins with
    // the same commands over the same texels and masks starts from it instead of running them.
    std::unique_ptr<uint32_t[]> kept_;
    std::vector<Command> keptCommands_;  // what kept_ was made of
    std::vector<Command> lastCommands_;  // the first ones of the frame before, when covered
    uint64_t keptSources_ = 0, lastSources_ = 0;
    size_t startAt_ = 0;   // this flush: commands before it come from kept_
    bool remake_ = false;  // this flush: kept_ is made anew from them first
    uint64_t flushes_ = 0;
    size_t cost_ = 0;  // pixels the recorded draws may touch (weighted by how they are sampled)
    double nsPerCost_ = 0;  // the CPU time a unit of cost took on the frames before


    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    int generation_ = 0;
    int sharing_ = 0;  // workers that take bands in the current frame
    int pending_ = 0;  // of them, those not yet done
    bool stopping_ = false;
    std::atomic<int> nextBand_{0};
    std::atomic<int64_t> busyNs_{0};  // CPU time spent in bands this frame, every thread's
};

}  // namespace layer
