// d3d9: the compositor behind the device's back buffer: fills, textured quads (bilinear, between mip
// levels when minified, clamped) and coverage masks, in premultiplied 8-bit integer arithmetic.
#include "d3d9/Compositor.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "d3d9/Spans.h"

namespace layer {
namespace {

std::atomic<int> g_threads{0};
std::atomic<uint64_t> g_sources{1};
std::atomic<VectorUnits> g_vectorUnits{VectorUnits::kAvx2};

// Rows of a band: a frame is cut into many more bands than threads, each taken by whichever thread
// is free, so that threads share the work however it lies on the frame.
const int kBandRows = 8;
// A frame expected to take less than this on one thread is drawn on the calling thread alone: it is
// on time without help, and waking the workers would cost more than it saves.
const double kSharedFrameNs = 4e6;
// The first commands of a frame compared with those of the frame before, at most.
const size_t kKeptCommands = 64;
const double kFixedOne = 65536.0;
const double kFixedLimit = 1e12;  // beyond this a coordinate is far off any frame

// The calling thread's CPU time: the work it did, without the time the machine gave to others.
int64_t ThreadCpuNs() {
    timespec now;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

int64_t CeilDiv(int64_t n, int64_t d) {
    return -FloorDiv(-n, d);
}

// The columns px (inclusive range) where lo <= step * px + base < hi.
void Interval(int64_t step, int64_t base, int64_t lo, int64_t hi, int64_t* first, int64_t* last) {
    if (step == 0) {
        if (base < lo || base >= hi) *last = *first - 1;
        return;
    }
    int64_t a, b;
    if (step > 0) {
        a = CeilDiv(lo - base, step);
        b = FloorDiv(hi - 1 - base, step);
    } else {
        a = CeilDiv(hi - 1 - base, step);
        b = FloorDiv(lo - base, step);
    }
    *first = std::max(*first, a);
    *last = std::min(*last, b);
}

uint64_t SquareRoot(uint64_t n) {
    uint64_t r = uint64_t(std::sqrt(double(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

bool ToFixed(double value, int64_t* fixed) {
    double scaled = value * kFixedOne;
    if (!(std::fabs(scaled) < kFixedLimit)) return false;
    *fixed = std::llround(scaled);
    return true;
}

}  // namespace

namespace {

bool SameRect(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameSpans(const QuadSpans& a, const QuadSpans& b) {
    return a.levels == b.levels && a.levelCount == b.levelCount && a.u0 == b.u0 && a.dux == b.dux && a.duy == b.duy &&
           a.v0 == b.v0 && a.dvx == b.dvx && a.dvy == b.dvy && a.uLo == b.uLo && a.uHi == b.uHi && a.vLo == b.vLo &&
           a.vHi == b.vHi && a.level == b.level && a.mipWeight == b.mipWeight && a.aligned == b.aligned &&
           a.blend == b.blend && a.colour.a == b.colour.a && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
           a.colour.b == b.colour.b && a.colour.white == b.colour.white;
}

bool SameMask(const MaskDraw& a, const MaskDraw& b) {
    return a.coverage == b.coverage && a.width == b.width && a.height == b.height && a.x == b.x && a.y == b.y &&
           SameRect(a.clip, b.clip) && a.colour == b.colour;
}

}  // namespace

struct Compositor::Command {
    enum Kind { kFill, kQuad, kMask } kind;
    PixelRect rect;  // the fill, or the rows (top, bottom) and columns a draw may touch
    uint32_t colour;
    QuadSpans quad;
    MaskDraw mask;

    // Whether it draws the same pixels as o, given the same texels and masks.
    bool Same(const Command& o) const {
        if (kind != o.kind || !SameRect(rect, o.rect) || colour != o.colour) return false;
        return kind == kFill || (kind == kQuad ? SameSpans(quad, o.quad) : SameMask(mask, o.mask));
    }
};

void TexelBounds::Reset(const TexelLevel* level) {
    level_ = level;
    known_.clear();
}

PixelRect TexelBounds::NonClearWithin(const PixelRect& r) {
    const uint64_t key = uint64_t(uint16_t(r.left)) | uint64_t(uint16_t(r.top)) << 16 |
                         uint64_t(uint16_t(r.right)) << 32 | uint64_t(uint16_t(r.bottom)) << 48;
    auto at = known_.find(key);
    if (at != known_.end()) return at->second;
    PixelRect found = {r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y) {
        int x0 = r.left, x1 = r.right;
        if (level_->rows != nullptr) {
            x0 = std::max(x0, level_->rows[y].first);
            x1 = std::min(x1, level_->rows[y].end);
        }
        const uint32_t* row = level_->texels + size_t(y) * level_->width;
        while (x0 < x1 && row[x0] == 0) ++x0;
        if (x0 >= x1) continue;
        while (row[x1 - 1] == 0) --x1;
        found.left = std::min(found.left, x0);
        found.right = std::max(found.right, x1);
        found.top = std::min(found.top, y);
        found.bottom = y + 1;
    }
    if (found.left >= found.right) found = PixelRect();
    if (known_.size() >= 4096) known_.clear();  // bounded, whatever is asked
    known_.emplace(key, found);
    return found;
}

Compositor::Compositor() = default;

Compositor::~Compositor() {
    StopWorkers();
}

bool Compositor::Allocate(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t count = size_t(width) * size_t(height);
    std::unique_ptr<uint32_t[]> frame(new (std::nothrow) uint32_t[count]);
    if (frame == nullptr) return false;
    std::fill(frame.get(), frame.get() + count, 0xff000000u);
    frame_ = std::move(frame);
    width_ = width;
    height_ = height;
    commands_.clear();
    covered_ = false;
    kept_.reset();
    keptCommands_.clear();
    lastCommands_.clear();
    cost_ = 0;
    return true;
}

void Compositor::SetThreads(int threads) {
    g_threads = std::max(0, std::min(threads, kMaxThreads));
}

void Compositor::SetVectorUnits(VectorUnits widest) {
    g_vectorUnits = widest;
}

void Compositor::SourcesChanged() {
    g_sources.fetch_add(1);
}

void Compositor::Fill(const PixelRect& rect, uint32_t colour) {
    Command c{};
    c.kind = Command::kFill;
    c.rect = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width_),
              std::min(rect.bottom, height_)};
    if (c.rect.left >= c.rect.right || c.rect.top >= c.rect.bottom) return;
    c.colour = 0xff000000u | colour;
    // A fill of the whole frame makes everything recorded before it moot.
    if (c.rect.left == 0 && c.rect.top == 0 && c.rect.right == width_ && c.rect.bottom == height_) {
        commands_.clear();
        covered_ = true;
        cost_ = 0;
    }
    cost_ += size_t(c.rect.right - c.rect.left) * size_t(c.rect.bottom - c.rect.top);
    commands_.push_back(c);
}

void Compositor::Quad(const QuadDraw& q) {
    if (q.levels == nullptr || q.levelCount <= 0) return;
    if (q.source.right <= q.source.left || q.source.bottom <= q.source.top) return;
    const double det = q.m11 * q.m22 - q.m12 * q.m21;
    if (!(std::fabs(det) > 1e-12)) return;  // squashed to a line or a point: nothing covered

    // Texel co-ordinates (level 0) of a pixel centre (X + 0.5, Y + 0.5): u = ia X + ib Y + ic.
    const double ia = q.m22 / det, ib = -q.m21 / det;
    const double ic = (q.m21 * q.m42 - q.m22 * q.m41) / det - q.left + q.source.left;
    const double ja = -q.m12 / det, jb = q.m11 / det;
    const double jc = (q.m12 * q.m41 - q.m11 * q.m42) / det - q.top + q.source.top;

    Command c{};
    c.kind = Command::kQuad;
    QuadSpans& s = c.quad;
    if (!ToFixed(ia, &s.dux) || !ToFixed(ib, &s.duy) || !ToFixed(ia * 0.5 + ib * 0.5 + ic, &s.u0) ||
        !ToFixed(ja, &s.dvx) || !ToFixed(jb, &s.dvy) || !ToFixed(ja * 0.5 + jb * 0.5 + jc, &s.v0)) {
        return;
    }
    s.uLo = int64_t(q.source.left) << 16;
    s.uHi = int64_t(q.source.right) << 16;
    s.vLo = int64_t(q.source.top) << 16;
    s.vHi = int64_t(q.source.bottom) << 16;
    s.levels = q.levels;
    s.levelCount = q.levelCount;
    s.blend = q.blend;
    SetColour(q.colour, &s.colour);

    // Level of detail: texels per pixel along the longer of the two screen axes (past 2^15 texels a
    // pixel, beyond any texture's chain: the last level).
    const int64_t kSteepest = int64_t(1) << 31;
    s.level = 0;
    s.mipWeight = 0;
    uint64_t rho = 0;  // 16.16
    if (std::max({std::llabs(s.dux), std::llabs(s.dvx), std::llabs(s.duy), std::llabs(s.dvy)}) >= kSteepest) {
        rho = uint64_t(kSteepest) << 16;
    } else {
        const uint64_t alongX = uint64_t(s.dux * s.dux + s.dvx * s.dvx);
        const uint64_t alongY = uint64_t(s.duy * s.duy + s.dvy * s.dvy);
        rho = SquareRoot(std::max(alongX, alongY));
    }
    if (rho > 65536) {
        int level = 0;
        while (level + 1 < 40 && (rho >> (17 + level)) != 0) ++level;
        const uint64_t base = uint64_t(65536) << level;
        s.level = level;
        s.mipWeight = int((rho - base) * 256 / base);
        if (s.level >= q.levelCount - 1) {
            s.level = q.levelCount - 1;
            s.mipWeight = 0;
        }
    }
    // Pixels whose samples reach only clear texels change nothing when blended: the quad is cut to
    // where its samples may reach a texel that is not clear. Level-0 texels of a sample at u lie
    // within 3 level texels of it at either level, so within 4 << level.
    if (s.blend && q.levels[0].bounds != nullptr) {
        const int reach = 4 << std::min(s.level, 20);
        const TexelLevel& top = q.levels[0];
        PixelRect region = {std::max(0, q.source.left - reach), std::max(0, q.source.top - reach),
                            std::min(top.width, q.source.right + reach), std::min(top.height, q.source.bottom + reach)};
        const PixelRect found = q.levels[0].bounds->NonClearWithin(region);
        if (found.left >= found.right) return;
        s.uLo = std::max(s.uLo, (int64_t(found.left) - reach) * 65536);
        s.uHi = std::min(s.uHi, (int64_t(found.right) + reach) * 65536);
        s.vLo = std::max(s.vLo, (int64_t(found.top) - reach) * 65536);
        s.vHi = std::min(s.vHi, (int64_t(found.bottom) + reach) * 65536);
    }
    s.aligned = s.dux == 65536 && s.dvy == 65536 && s.duy == 0 && s.dvx == 0 && (s.u0 & 0xffff) == 0x8000 &&
                (s.v0 & 0xffff) == 0x8000 && s.level == 0;

    // The rows and columns of the quad's corners, a pixel wider.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const double w = q.source.right - q.source.left, h = q.source.bottom - q.source.top;
    for (int i = 0; i < 4; ++i) {
        const double x = q.left + ((i & 1) != 0 ? w : 0), y = q.top + ((i & 2) != 0 ? h : 0);
        const double sx = x * q.m11 + y * q.m21 + q.m41, sy = x * q.m12 + y * q.m22 + q.m42;
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    if (!(maxX >= -1 && minX <= width_ + 1 && maxY >= -1 && minY <= height_ + 1)) return;
    c.rect.left = std::max(0, int(std::floor(std::max(minX, -2.0))) - 1);
    c.rect.right = std::min(width_, int(std::ceil(std::min(maxX, width_ + 2.0))) + 1);
    c.rect.top = std::max(0, int(std::floor(std::max(minY, -2.0))) - 1);
    c.rect.bottom = std::min(height_, int(std::ceil(std::min(maxY, height_ + 2.0))) + 1);
    if (c.rect.left >= c.rect.right || c.rect.top >= c.rect.bottom) return;
    int top = 0, bottom = 0;
    if (OpaqueRows(s, &top, &bottom)) Occlude(top, bottom);  // nothing drawn before shows through there
    cost_ += size_t(c.rect.right - c.rect.left) * size_t(c.rect.bottom - c.rect.top) * (s.aligned ? 1 : 4);
    commands_.push_back(c);
}

// The longest run of frame rows [*top, *bottom) whose every pixel an aligned quad replaces: it
// covers them from edge to edge and, when blended, each of its texels there is opaque and stays so.
bool Compositor::OpaqueRows(const QuadSpans& s, int* top, int* bottom) const {
    if (!s.aligned) return false;
    const TexelLevel& level = s.levels[0];
    const int64_t tx = s.u0 >> 16, ty = s.v0 >> 16;  // the texel of pixel (0, 0)
    if (tx < s.uLo >> 16 || tx + width_ > s.uHi >> 16) return false;
    const int first = int(std::max<int64_t>(0, (s.vLo >> 16) - ty));
    const int end = int(std::min<int64_t>(height_, (s.vHi >> 16) - ty));
    if (first >= end) return false;
    if (!s.blend) {
        *top = first;
        *bottom = end;
        return true;
    }
    if (s.colour.a != 255 || level.rows == nullptr) return false;
    int best = 0;
    for (int y = first; y < end;) {
        int run = y;
        while (run < end && level.rows[ty + run].opaqueFirst <= tx && level.rows[ty + run].opaqueEnd >= tx + width_) {
            ++run;
        }
        if (run - y > best) {
            best = run - y;
            *top = y;
            *bottom = run;
        }
        y = run + 1;
    }
    return best > 0;
}

// What was recorded before on rows [top, bottom) is moot: draws inside them go, draws reaching into
// them from above or below are cut at them.
void Compositor::Occlude(int top, int bottom) {
    if (top == 0 && bottom == height_) {
        commands_.clear();
        covered_ = true;  // by the quad that comes next
        cost_ = 0;
        return;
    }
    for (Command& c : commands_) {
        if (c.rect.top >= top && c.rect.top < bottom) c.rect.top = std::min(c.rect.bottom, bottom);
        if (c.rect.bottom > top && c.rect.bottom <= bottom) c.rect.bottom = std::max(c.rect.top, top);
    }
    commands_.erase(std::remove_if(commands_.begin(), commands_.end(),
                                   [](const Command& c) { return c.rect.top >= c.rect.bottom; }),
                    commands_.end());
}

void Compositor::Mask(const MaskDraw& m) {
    if (m.coverage == nullptr || m.width <= 0 || m.height <= 0) return;
    Command c{};
    c.kind = Command::kMask;
    c.mask = m;
    c.rect.left = std::max({0, m.x, m.clip.left});
    c.rect.top = std::max({0, m.y, m.clip.top});
    c.rect.right = std::min({width_, m.x + m.width, m.clip.right});
    c.rect.bottom = std::min({height_, m.y + m.height, m.clip.bottom});
    if (c.rect.left >= c.rect.right || c.rect.top >= c.rect.bottom) return;
    c.colour = m.colour;
    cost_ += size_t(c.rect.right - c.rect.left) * size_t(c.rect.bottom - c.rect.top);
    commands_.push_back(c);
}

namespace {

// A blended aligned span cut to where its texel row is not clear; its opaque run is copied as it
// stands when the colour changes nothing.
void DrawAlignedRow(const QuadSpans& s, uint32_t* row, int x0, int x1, int64_t ur, int64_t vr, VectorUnits vector) {
    const int tx = int(ur >> 16);  // the texel of column 0
    const TexelRow& texels = s.levels[0].rows[vr >> 16];
    x0 = std::max(x0, texels.first - tx);
    x1 = std::min(x1, texels.end - tx);
    if (x0 >= x1) return;
    const int o0 = std::max(x0, texels.opaqueFirst - tx), o1 = std::min(x1, texels.opaqueEnd - tx);
    if (!s.colour.white || o0 >= o1) {
        DrawQuadSpan(s, row, x0, x1, ur, vr, vector);
        return;
    }
    if (x0 < o0) DrawQuadSpan(s, row, x0, o0, ur, vr, vector);
    const uint32_t* source = s.levels[0].texels + size_t(vr >> 16) * s.levels[0].width + tx;
    std::memcpy(row + o0, source + o0, size_t(o1 - o0) * sizeof(uint32_t));
    if (o1 < x1) DrawQuadSpan(s, row, o1, x1, ur, vr, vector);
}

}  // namespace

// Every command on the rows top to bottom (one band), in recorded order: those that the frame
// shares with the frames before taken from what they left.
void Compositor::Run(int top, int bottom) {
    size_t first = 0;
    if (startAt_ > 0) {
        if (remake_) RunCommands(kept_.get(), 0, startAt_, top, bottom);
        const size_t offset = size_t(top) * width_, count = size_t(bottom - top) * width_;
        std::memcpy(frame_.get() + offset, kept_.get() + offset, count * sizeof(uint32_t));
        first = startAt_;
    }
    RunCommands(frame_.get(), first, commands_.size(), top, bottom);
}

// Commands [first, end) on the rows top to bottom of target, a frame's pixels.
void Compositor::RunCommands(uint32_t* target, size_t first, size_t end, int top, int bottom) {
    const VectorUnits vector = std::min(g_vectorUnits.load(), WidestVectorUnits());
    for (size_t i = first; i < end; ++i) {
        const int y0 = std::max(top, rows_[i].top), y1 = std::min(bottom, rows_[i].bottom);
        if (y0 >= y1) continue;
        const Command& c = commands_[i];
        switch (c.kind) {
        case Command::kFill:
            for (int y = y0; y < y1; ++y) FillSpan(target + size_t(y) * width_, c.rect.left, c.rect.right, c.colour);
            break;
        case Command::kQuad: {
            const QuadSpans& s = c.quad;
            for (int y = y0; y < y1; ++y) {
                const int64_t ur = s.u0 + int64_t(y) * s.duy, vr = s.v0 + int64_t(y) * s.dvy;
                int64_t first = c.rect.left, last = c.rect.right - 1;
                Interval(s.dux, ur, s.uLo, s.uHi, &first, &last);
                Interval(s.dvx, vr, s.vLo, s.vHi, &first, &last);
                if (first > last) continue;
                uint32_t* row = target + size_t(y) * width_;
                if (s.aligned && s.blend && s.levels[0].rows != nullptr) {
                    DrawAlignedRow(s, row, int(first), int(last) + 1, ur, vr, vector);
                    continue;
                }
                DrawQuadSpan(s, row, int(first), int(last) + 1, ur, vr, vector);
            }
            break;
        }
        case Command::kMask: {
            MaskColour colour;
            SetColour(c.colour, &colour);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* coverage = c.mask.coverage + size_t(y - c.mask.y) * c.mask.width - c.mask.x;
                uint32_t* row = target + size_t(y) * width_;
                DrawMaskSpan(colour, coverage, row, c.rect.left, c.rect.right);
            }
            break;
        }
        }
    }
}

int Compositor::SuitableThreads() {
    int cpus = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cpus = CPU_COUNT(&set);
    if (cpus <= 0) cpus = int(std::thread::hardware_concurrency());
    return std::max(1, std::min(4, cpus));
}

// Where the frame begins as the one before did (both covered at once, then the same commands over
// unchanged texels and masks), those commands are not run again: the frame they left is kept and
// copied (made anew first when the shared commands are not those it was made of).
void Compositor::KeepSamePrefix() {
    const uint64_t sources = g_sources.load();
    size_t same = 0;
    if (covered_ && !lastCommands_.empty() && sources == lastSources_) {
        const size_t most = std::min(commands_.size(), lastCommands_.size());
        while (same < most && commands_[same].Same(lastCommands_[same])) ++same;
    }
    startAt_ = 0;
    remake_ = false;
    if (same > 0 && same == keptCommands_.size() && sources == keptSources_ && kept_ != nullptr) {
        startAt_ = same;
    } else if (same > 0) {
        const size_t count = size_t(width_) * size_t(height_);
        if (kept_ == nullptr) kept_.reset(new (std::nothrow) uint32_t[count]);
        if (kept_ != nullptr) {
            startAt_ = same;
            remake_ = true;
            keptCommands_.assign(commands_.begin(), commands_.begin() + std::ptrdiff_t(same));
            keptSources_ = sources;
        }
    } else {
        keptCommands_.clear();
    }
    lastCommands_.clear();
    if (covered_) {
        lastCommands_.assign(commands_.begin(), commands_.begin() + std::ptrdiff_t(std::min(commands_.size(), kKeptCommands)));
    }
    lastSources_ = sources;
}

void Compositor::Flush() {
    ++flushes_;
    if (commands_.empty()) return;
    KeepSamePrefix();
    // Each band looks through these, not through the commands themselves.
    rows_.resize(commands_.size());
    for (size_t i = 0; i < commands_.size(); ++i) rows_[i] = {commands_[i].rect.top, commands_[i].rect.bottom};
    const bool automatic = g_threads == 0;
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    const int threads = std::min(automatic ? SuitableThreads() : int(g_threads), bands);
    const bool share = threads > 1 && (!automatic || double(cost_) * nsPerCost_ >= kSharedFrameNs);
    busyNs_ = 0;
    if (!share) {
        const int64_t start = ThreadCpuNs();
        Run(0, height_);
        busyNs_ = ThreadCpuNs() - start;
    } else {
        if (int(workers_.size()) < threads - 1) {
            StopWorkers();
            StartWorkers(threads - 1);
        }
        nextBand_ = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sharing_ = threads - 1;
            pending_ = threads - 1;
            ++generation_;
        }
        wake_.notify_all();
        RunBands();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
    }
    // The CPU time a unit of cost took, smoothed over frames; a frame much slower than the ones
    // before moves it only twice as far.
    if (cost_ >= 10000) {
        const double sample = double(busyNs_) / double(cost_);
        nsPerCost_ = nsPerCost_ == 0 ? sample : nsPerCost_ + (std::min(sample, 2 * nsPerCost_) - nsPerCost_) / 4;
    }
    commands_.clear();
    covered_ = false;
    startAt_ = 0;
    remake_ = false;
    cost_ = 0;
}

// Bands taken one at a time until none is left.
void Compositor::RunBands() {
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    const int64_t start = ThreadCpuNs();
    for (;;) {
        const int band = nextBand_.fetch_add(1, std::memory_order_relaxed);
        if (band >= bands) break;
        Run(band * kBandRows, std::min(height_, (band + 1) * kBandRows));
    }
    busyNs_ += ThreadCpuNs() - start;
}

void Compositor::StartWorkers(int count) {
    stopping_ = false;
    for (int i = 0; i < count; ++i) workers_.emplace_back(&Compositor::WorkerLoop, this, i + 1, generation_);
}

void Compositor::StopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

// Worker index (from 1) takes bands in every shared frame that asks for at least index workers.
void Compositor::WorkerLoop(int index, int seen) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            if (index > sharing_) continue;  // fewer workers than there are this frame
        }
        RunBands();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--pending_ == 0) done_.notify_one();
        }
    }
}

}  // namespace layer
