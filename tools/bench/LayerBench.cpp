// Benchmark of the layer's drawing: today's scene (sky, band, wood, safe line, two text lines) and
// the full one (every pool full: 3,500 rotated and scaled turtle-part sprites and 500 effect sprites
// over it), drawn through Direct3D and presented unpaced on SDL's dummy video, on one thread and on
// four; then paced play, resident memory and DDS loading (also as texels made a second, beside loads
// that find them read ahead). Each figure is also given as a ratio to a
// plain loop measured in the same run: the same pixels blended one by one, nearest texels, no vector
// instructions. usage: layer_bench [PICTURE_FOLDER]; layer_bench --only today|full THREADS FRAMES
// [PICTURE_FOLDER] draws one scene alone (for a profiler) and prints its figures.
#include <d3dx9.h>
#include <sys/resource.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "d3d9/Objects.h"
#include "d3dx9/DdsReader.h"
#include "d3dx9/ReadAhead.h"
#include "Timing.h"
#include "layer/Presenting.h"
#include "user32/LayerWindow.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Ms;
using bench::Summarise;

// One sprite as GraphicsDevice::DrawSprite hands it over.
struct SpriteCall {
    int texture;
    RECT source;
    D3DXVECTOR3 position;
    D3DXMATRIX transform;
    D3DCOLOR colour;
};

struct TextCall {
    int x, y;
    D3DCOLOR colour;
    const char* text;
};

struct Scene {
    std::vector<SpriteCall> sprites;
    std::vector<TextCall> texts;
};

const char* const kPictures[] = {"RbackGround-sky.dds", "wood2.dds",      "wood_back.dds", "wood_overlap.dds",
                                 "safeLine.dds",        "tutle-data.dds", "Effect_Fire.dds"};
enum { kSky, kWood, kBack, kOverlap, kSafe, kTurtle, kEffect, kPictureCount };

// Builds one sprite as Sprite::Draw would: the position is in unscaled units, so scaling by scale
// about the origin puts the box centred on (cx, cy), and the rotation turns it about that centre.
// For a 40×40 part at cx=100 with scale 0.5: hw=20 and position.x=ceil((100-10)/0.5)=180, which
// scales to 90..110. Every scale used here is positive.
SpriteCall Placed(int texture, RECT source, float cx, float cy, float scale, float angle, D3DCOLOR colour) {
    // As Sprite::Draw places an image: centred on (cx, cy), scaled about the origin, turned about the centre.
    SpriteCall call;
    call.texture = texture;
    call.source = source;
    const float hw = (source.right - source.left) * 0.5f, hh = (source.bottom - source.top) * 0.5f;
    // ceil rounds the corner up to a whole unscaled pixel. For the right wood frame (266..543, so
    // hw=138.5) at cx=220 and scale 1, position.x is ceil(81.5)=82.
    call.position = D3DXVECTOR3(std::ceil((cx - hw * scale) / scale), std::ceil((cy - hh * scale) / scale), 0);
    const D3DXVECTOR2 scaling(scale, scale), centre(cx, cy);
    D3DXMatrixTransformation2D(&call.transform, NULL, 0, &scaling, &centre, angle, NULL);
    call.colour = colour;
    return call;
}

// Nine sprites, drawn back to front: two sky strips, four wood frames, the back, the overlap and
// the line image, then two texts on top.
Scene TodaysScene() {
    Scene s;
    s.sprites.push_back(Placed(kSky, {0, 0, 640, 480}, 320, 240, 1, 0, 0xffffffff));
    // The second sky strip takes source rows 480..804, which are 324 tall, centred at y=318, so
    // its top lands at 318-162=156.
    s.sprites.push_back(Placed(kSky, {0, 480, 640, 804}, 320, 318, 1, 0, 0xffffffff));
    const float woodX[4] = {60, 220, 420, 580};
    for (int i = 0; i < 4; ++i) {
        // Even posts take the left frame (267 wide) and odd posts the right frame (266..543, 277
        // wide), alternating across the four.
        RECT frame = i % 2 == 0 ? RECT{0, 0, 267, 292} : RECT{266, 0, 543, 292};
        s.sprites.push_back(Placed(kWood, frame, woodX[i], 250 + 7 * i, 1, 0, 0xffffffff));
    }
    s.sprites.push_back(Placed(kBack, {0, 0, 342, 494}, 290, 220, 1, 0, 0xffffffff));
    s.sprites.push_back(Placed(kOverlap, {0, 0, 535, 245}, 295, 30, 1, 0, 0xffffffff));
    s.sprites.push_back(Placed(kSafe, {0, 0, 640, 480}, 320, 240, 1, 0, 0xffffffff));
    s.texts.push_back({510, 10, 0xff000000, "Catch Count   7  "});
    s.texts.push_back({0, 0, 0xff555555, "Time:12.3    FPS:60.0"});
    return s;
}

// Today's scene first, then 3,500 turtle parts and 500 effects over it. The fixed seed gives the
// same sprites on every call for a given rand.
Scene FullScene() {
    Scene s = TodaysScene();
    srand(7);
    for (int i = 0; i < 3500; ++i) {
        // The turtle sheet is cut as a 24×6 grid of 40-pixel cells, so col 23, row 5 gives {920,
        // 200, 960, 240}.
        int col = rand() % 24, row = rand() % 6;
        RECT part = {col * 40, row * 40, col * 40 + 40, row * 40 + 40};
        // Scale runs from 0.30 to 1.00 in steps of 0.01, and the angle (next) from 0 to 6.27
        // radians.
        float scale = 0.3f + (rand() % 71) / 100.0f;
        s.sprites.push_back(Placed(kTurtle, part, float(rand() % 640), float(rand() % 480), scale,
                                   (rand() % 628) / 100.0f, 0xffffffff));
    }
    for (int i = 0; i < 500; ++i) {
        float scale = 0.5f + (rand() % 101) / 100.0f;
        // Alpha lies in 0x80..0xff over white RGB; rand()%128 = 0 gives 0x80ffffff.
        D3DCOLOR colour = uint32_t(0x80 + rand() % 128) << 24 | 0xffffff;
        s.sprites.push_back(Placed(kEffect, {0, 0, 32, 32}, float(rand() % 640), float(rand() % 480), scale,
                                   (rand() % 628) / 100.0f, colour));
    }
    return s;
}

// The pictures as straight texels, for the plain loop.
struct Plain {
    // Size of the top level only; texels are row-major with width texels per row, as Start copies
    // them.
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
};

// The plain loop: every pixel of each sprite's box taken back to its texel (stepped along the row),
// nearest, and blended by straight alpha one channel at a time.
__attribute__((optimize("no-tree-vectorize"))) void PlainFrame(const Scene& scene, const std::vector<Plain>& pictures,
                                                               std::vector<uint32_t>* frame) {
    // The same background colour the device Clear uses, so both renderers start from equal pixels.
    std::fill(frame->begin(), frame->end(), 0xff282828u);
    for (const SpriteCall& c : scene.sprites) {
        const Plain& p = pictures[size_t(c.texture)];
        const D3DXMATRIX& m = c.transform;
        // Determinant of the matrix's 2×2 linear part, which is inverted below to walk from screen
        // pixels back to source texels.
        const float det = m._11 * m._22 - m._12 * m._21;
        const float w = float(c.source.right - c.source.left), h = float(c.source.bottom - c.source.top);
        float xs[4], ys[4];
        // Corner i: bit 0 picks the right edge and bit 1 the bottom. Each corner is mapped as a
        // row vector (x*_11 + y*_21 + _41), the D3DX convention.
        for (int i = 0; i < 4; ++i) {
            float x = c.position.x + ((i & 1) ? w : 0), y = c.position.y + ((i & 2) ? h : 0);
            xs[i] = x * m._11 + y * m._21 + m._41;
            ys[i] = x * m._12 + y * m._22 + m._42;
        }
        // The rotated box's bounds, clamped to the 640×480 frame; a sprite wholly outside yields
        // an empty range.
        int x0 = std::max(0, int(std::floor(*std::min_element(xs, xs + 4))));
        int x1 = std::min(640, int(std::ceil(*std::max_element(xs, xs + 4))));
        int y0 = std::max(0, int(std::floor(*std::min_element(ys, ys + 4))));
        int y1 = std::min(480, int(std::ceil(*std::max_element(ys, ys + 4))));
        // The inverse 2×2 is 1/det·[[_22, -_12], [-_21, _11]]. One pixel step in x adds dux to u
        // and dvx to v, and one step in y adds duy and dvy.
        const float dux = m._22 / det, dvx = -m._12 / det, duy = -m._21 / det, dvy = m._11 / det;
        // Only the colour's alpha is applied; every colour in these scenes has white RGB.
        const uint32_t ca = c.colour >> 24;
        for (int y = y0; y < y1; ++y) {
            // Pixel centre of the row's first column with the translation removed; subtracting
            // position (next) gives coordinates relative to the source rectangle.
            float X = x0 + 0.5f - m._41, Y = y + 0.5f - m._42;
            float u = X * dux + Y * duy - c.position.x, v = X * dvx + Y * dvy - c.position.y;
            uint32_t* d = frame->data() + size_t(y) * 640;
            for (int x = x0; x < x1; ++x, u += dux, v += dvx) {
                // Pixels in the box's corners that fall outside the rotated source rectangle are
                // skipped.
                if (u < 0 || v < 0 || u >= w || v >= h) continue;
                uint32_t t = p.texels[size_t(c.source.top + int(v)) * p.width + c.source.left + int(u)];
                // Texel alpha scaled by the colour's alpha, e.g. 255·128/255 = 128; a zero result
                // leaves the pixel untouched.
                uint32_t a = (t >> 24) * ca / 255;
                if (a == 0) continue;
                uint32_t out = 0xff000000u;
                // Shifts 0, 8 and 16 are blue, green and red in ARGB order; the output alpha is
                // always 0xff.
                for (int shift = 0; shift <= 16; shift += 8) {
                    uint32_t sc = (t >> shift) & 255, dc = (d[x] >> shift) & 255;
                    // With sc=200, dc=40 and a=128: (25600 + 40·127)/255 = 30680/255, which
                    // truncates to 120.
                    out |= ((sc * a + dc * (255 - a)) / 255) << shift;
                }
                d[x] = out;
            }
        }
    }
}

// Owns the window, the Direct3D objects, the loaded textures and their plain copies. Start must
// succeed before any timing method runs, and Stop releases everything.
class Bench {
public:
    // Returns false at the first window, device, sprite, font or texture failure; objects made
    // before it stay in their fields.
    bool Start(const std::string& folder) {
        folder_ = folder;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "ZvBench";
        RegisterClassExA(&wc);
        // 640×480, the size the plain loop's frame and clamps assume.
        window_ = CreateWindowExA(0, "ZvBench", "ZORVANE", WS_POPUP, 0, 0, 640, 480, NULL, NULL, wc.hInstance, NULL);
        d3d_ = Direct3DCreate9(31);
        if (window_ == NULL || d3d_ == NULL) return false;
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = TRUE;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window_;
        if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &pp, &device_)) ||
            FAILED(D3DXCreateSprite(device_, &sprite_)) ||
            FAILED(D3DXCreateFontA(device_, 12, 0, 0, 0, FALSE, HANGUL_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, "HYporM",
                                   &font_))) {
            return false;
        }
        // Loads in kPictures order, so indexes into textures_ and plain_ equal the enum values
        // used by the scenes.
        for (const char* name : kPictures) {
            IDirect3DTexture9* texture = NULL;
            std::string path = folder + "/" + name;
            // File-sized, unfiltered loads into the default pool; any failure stops Start.
            if (FAILED(D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                    D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                    NULL, NULL, &texture))) {
                std::fprintf(stderr, "layer_bench: cannot load %s\n", path.c_str());
                return false;
            }
            textures_.push_back(texture);
            Plain plain;
            D3DSURFACE_DESC desc;
            texture->GetLevelDesc(0, &desc);
            plain.width = int(desc.Width);
            plain.height = int(desc.Height);
            D3DLOCKED_RECT locked;
            // Copies width·height 32-bit values straight from pBits, taken as rows of width
            // texels.
            texture->LockRect(0, &locked, NULL, D3DLOCK_READONLY);
            const uint32_t* texels = static_cast<const uint32_t*>(locked.pBits);
            plain.texels.assign(texels, texels + size_t(plain.width) * plain.height);
            texture->UnlockRect(0);
            plain_.push_back(std::move(plain));
        }
        return true;
    }

    // Releases in the reverse order of creation, textures before the device that made them. Null
    // fields are skipped, so it also undoes a partial Start.
    void Stop() {
        for (IDirect3DTexture9* t : textures_) t->Release();
        if (font_ != NULL) font_->Release();
        if (sprite_ != NULL) sprite_->Release();
        if (device_ != NULL) device_->Release();
        if (d3d_ != NULL) d3d_->Release();
        if (window_ != NULL) layer::DestroyLayerWindow(window_);
    }

    // One frame as GraphicsDevice draws it: clear, one sprite batch a call, the texts, present.
    void Frame(const Scene& scene) {
        // One clear colour shared with PlainFrame.
        device_->Clear(0, NULL, D3DCLEAR_TARGET, 0xff282828, 1.0f, 0);
        device_->BeginScene();
        for (const SpriteCall& c : scene.sprites) {
            // The transform is set before Begin, and each sprite gets its own Begin/End pair.
            sprite_->SetTransform(&c.transform);
            sprite_->Begin(D3DXSPRITE_ALPHABLEND);
            sprite_->Draw(textures_[size_t(c.texture)], &c.source, NULL, &c.position, c.colour);
            sprite_->End();
        }
        for (const TextCall& t : scene.texts) {
            // Each text is drawn single-line and vertically centred in a 130×16 box at its
            // position.
            RECT box = {t.x, t.y, t.x + 130, t.y + 16};
            font_->DrawTextA(NULL, t.text, -1, &box, DT_SINGLELINE | DT_VCENTER, t.colour);
        }
        device_->EndScene();
        device_->Present(NULL, NULL, NULL, NULL);
    }

    // The plain loop and the compositor on one and on four threads, a frame of each in turn, so that
    // all three meet the same load of a shared machine.
    void TimeInTurn(const Scene& scene, int frames, Figures* plain, Figures* one, Figures* four) {
        // One frame buffer reused by every plain-loop frame.
        std::vector<uint32_t> frame(640 * 480);
        std::vector<double> plainTimes, oneTimes, fourTimes;
        for (int i = 0; i < frames; ++i) {
            Clock::time_point start = Clock::now();
            PlainFrame(scene, plain_, &frame);
            plainTimes.push_back(Ms(Clock::now() - start));
            // The thread count is switched before each timed compositor frame, so one- and
            // four-thread frames alternate within the same loop.
            layer::SetDrawingThreads(1);
            start = Clock::now();
            Frame(scene);
            oneTimes.push_back(Ms(Clock::now() - start));
            layer::SetDrawingThreads(4);
            start = Clock::now();
            Frame(scene);
            fourTimes.push_back(Ms(Clock::now() - start));
        }
        *plain = Summarise(plainTimes);
        *one = Summarise(oneTimes);
        *four = Summarise(fourTimes);
    }

    // Median and p99 of frames drawn at one thread count; main uses it for the warm-up and for
    // --only.
    Figures Time(const Scene& scene, int frames, int threads) {
        layer::SetDrawingThreads(threads);
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            Clock::time_point start = Clock::now();
            Frame(scene);
            times.push_back(Ms(Clock::now() - start));
        }
        return Summarise(times);
    }

    // CPU time per wall time while presenting paced for the given time.
    double PacedCpuShare(const Scene& scene, double seconds) {
        // Pacing stays on only for this measurement and is turned off again before returning.
        layer::SetPacing(true);
        layer::SetDrawingThreads(0);
        // One frame is drawn before the clocks start, so its cost is left out of the share.
        Frame(scene);
        rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        Clock::time_point start = Clock::now();
        int frames = 0;
        // Draws until the wall time reaches seconds; 3.0 runs for 3000 ms.
        while (Ms(Clock::now() - start) < seconds * 1000) {
            Frame(scene);
            ++frames;
        }
        getrusage(RUSAGE_SELF, &after);
        double wall = Ms(Clock::now() - start);
        layer::SetPacing(false);
        // User plus system CPU in milliseconds: 1 s of user time and 250,000 µs of system time
        // give 1250.
        auto cpu = [](const rusage& r) {
            return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
        };
        // Kept for PacedFps: 180 frames over 3000 ms gives 60.
        fps_ = frames / (wall / 1000);
        // CPU milliseconds per wall millisecond: 600 over 3000 is 0.2 of one core; several busy
        // threads can take it above 1.
        return (cpu(after) - cpu(before)) / wall;
    }
    // Zero until PacedCpuShare has run.
    double PacedFps() const { return fps_; }

    // Loading the pictures again, against copying their bytes once.
    void Loading(double* megabytesPerSecond, double* copyMegabytesPerSecond) {
        // Sums every file's size over all five rounds; the copy loop below covers one round's size
        // per round, so both rates divide equal byte counts.
        size_t bytes = 0;
        Clock::time_point start = Clock::now();
        const int rounds = 5;
        for (int r = 0; r < rounds; ++r) {
            for (const char* name : kPictures) {
                IDirect3DTexture9* texture = NULL;
                std::string path = folder_ + "/" + name;
                D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, NULL,
                                             NULL, &texture);
                // A load that failed leaves texture NULL; its file size is still counted when the
                // file opens.
                if (texture != NULL) texture->Release();
                FILE* f = std::fopen(path.c_str(), "rb");
                if (f != NULL) {
                    std::fseek(f, 0, SEEK_END);
                    bytes += size_t(std::ftell(f));
                    std::fclose(f);
                }
            }
        }
        double loadMs = Ms(Clock::now() - start);
        std::vector<uint8_t> from(bytes / rounds), to(bytes / rounds);
        start = Clock::now();
        for (int r = 0; r < rounds; ++r) {
            // Adding r makes each round write different values, and the volatile read below keeps
            // the result in use so the loop is not dropped.
            for (size_t i = 0; i < from.size(); ++i) to[i] = uint8_t(from[i] + r);  // a plain loop over the bytes
        }
        double copyMs = Ms(Clock::now() - start);
        *megabytesPerSecond = bytes / 1e6 / (loadMs / 1000);
        *copyMegabytesPerSecond = bytes / 1e6 / (copyMs / 1000);
        volatile uint8_t keep = to[to.size() / 2];
        (void)keep;
    }

    // Texel bytes (every level's) made a second by loads of the pictures, and by loads that find them
    // read ahead; rounds of each in turn.
    void TexelLoading(double* loadMegabytesPerSecond, double* readyMegabytesPerSecond) {
        double loadMs = 0, readyMs = 0;
        size_t bytes = 0;
        const int rounds = 5;
        for (int r = 0; r < rounds; ++r) {
            // Each round times a plain load pass (ahead 0) and then a pass after read-ahead (ahead
            // 1).
            for (int ahead = 0; ahead < 2; ++ahead) {
                if (ahead == 1) {
                    // Reading ahead is started and waited on before the clock starts, so only the
                    // loads that find the data are timed.
                    layer::ReadPicturesAhead(folder_.c_str());
                    layer::WaitForReadAhead();
                }
                const Clock::time_point start = Clock::now();
                for (const char* name : kPictures) {
                    IDirect3DTexture9* texture = NULL;
                    const std::string path = folder_ + "/" + name;
                    D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                 D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                 NULL, NULL, &texture);
                    if (texture == NULL) continue;
                    // Texel bytes are counted on the plain pass only; both rates divide the same
                    // total.
                    if (ahead == 0) {
                        const layer::Texture* made = static_cast<layer::Texture*>(texture);
                        for (int i = 0; i < made->LevelCount(); ++i) {
                            // Four bytes per texel of every level; a 640×480 level adds 1,228,800.
                            bytes += size_t(made->Levels()[i].width) * made->Levels()[i].height * 4;
                        }
                    }
                    texture->Release();
                }
                (ahead == 0 ? loadMs : readyMs) += Ms(Clock::now() - start);
                // Read-ahead is stopped after every pass, including the plain one.
                layer::StopReadingAhead();
            }
        }
        *loadMegabytesPerSecond = bytes / 1e6 / (loadMs / 1000);
        *readyMegabytesPerSecond = bytes / 1e6 / (readyMs / 1000);
    }

    // Decoding the pictures' top levels from memory, against copying their bytes.
    void Decoding(double* megabytesPerSecond, double* copyMegabytesPerSecond) {
        std::vector<std::vector<uint8_t>> files;
        size_t largest = 0;
        for (const char* name : kPictures) {
            FILE* f = std::fopen((folder_ + "/" + name).c_str(), "rb");
            // Unreadable files are left out of both the decode and the copy timing.
            if (f == NULL) continue;
            std::vector<uint8_t> bytes;
            uint8_t chunk[65536];
            size_t got;
            while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
            std::fclose(f);
            largest = std::max(largest, bytes.size());
            files.push_back(std::move(bytes));
        }
        // Destination of 4096×4096 texels (64 MiB), reused for every file; rows are header.width
        // apart.
        std::vector<uint32_t> texels(4096 * 4096);
        std::vector<uint8_t> copy(largest);
        const int rounds = 20;
        size_t bytes = 0;
        Clock::time_point start = Clock::now();
        for (int r = 0; r < rounds; ++r) {
            for (const std::vector<uint8_t>& file : files) {
                layer::DdsHeader header;
                // Files whose header is refused are neither decoded nor counted.
                if (FAILED(layer::ReadDdsHeader(file.data(), file.size(), &header))) continue;
                layer::DecodeDdsTopLevel(header, file.data() + layer::kDdsHeaderBytes, texels.data(), header.width);
                // Counts the whole file, header included, so the copy loop below moves the same
                // bytes per round.
                bytes += file.size();
            }
        }
        const double decodeMs = Ms(Clock::now() - start);
        start = Clock::now();
        for (int r = 0; r < rounds; ++r) {
            for (const std::vector<uint8_t>& file : files) std::memcpy(copy.data(), file.data(), file.size());
        }
        const double copyMs = Ms(Clock::now() - start);
        *megabytesPerSecond = bytes / 1e6 / (decodeMs / 1000);
        *copyMegabytesPerSecond = bytes / 1e6 / (copyMs / 1000);
    }

private:
    std::string folder_;
    HWND window_ = NULL;
    IDirect3D9* d3d_ = NULL;
    IDirect3DDevice9* device_ = NULL;
    ID3DXSprite* sprite_ = NULL;
    ID3DXFont* font_ = NULL;
    std::vector<IDirect3DTexture9*> textures_;
    std::vector<Plain> plain_;
    double fps_ = 0;
};

// Peak resident set from the VmHWM line of /proc/self/status, in kB divided by 1024. It is 0 when
// the file cannot be opened or has no such line.
double ResidentMegabytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == NULL) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof(line), f) != NULL) {
        // atof stops at the " kB" suffix, so "VmHWM:  102400 kB" gives 102400, i.e. 100 MB.
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    }
    std::fclose(f);
    return kb / 1024;
}

// fps comes from the median frame time, and the ratio is median over the plain loop's median. A 2
// ms median against 8 ms prints fps=500 and ratio 0.25.
void Print(const char* scene, const char* renderer, const Figures& f, const Figures& plain) {
    std::printf("bench %s %s fps=%.0f median_ms=%.3f p99_ms=%.3f ratio_to_plain=%.3f\n", scene, renderer,
                1000 / f.median, f.median, f.p99, f.median / plain.median);
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps any driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // --only needs scene, threads and frames after it; the picture folder then moves to argv[5].
    const bool only = argc >= 5 && std::strcmp(argv[1], "--only") == 0;
    const int folderArg = only ? 5 : 1;
    // Without a folder argument, the ZV_BENCH_PICTURES default is used.
    std::string folder = argc > folderArg ? argv[folderArg] : ZV_BENCH_PICTURES;
    layer::SetPacing(false);
    Bench bench;
    if (!bench.Start(folder)) {
        std::fprintf(stderr, "layer_bench: cannot start the device\n");
        return 1;
    }
    const Scene today = TodaysScene(), full = FullScene();
    if (only) {
        // Any scene name other than "full" draws today's scene.
        const bool isFull = std::strcmp(argv[2], "full") == 0;
        // The frame count is at least 1.
        const Figures f = bench.Time(isFull ? full : today, std::max(1, std::atoi(argv[4])), std::atoi(argv[3]));
        std::printf("bench %s compositor-%s-threads median_ms=%.3f p99_ms=%.3f\n", argv[2], argv[3], f.median, f.p99);
        bench.Stop();
        return 0;
    }
    // The warm-up's figures are discarded.
    bench.Time(full, 5, 4);  // warm up
    // Today's scene is timed for 300 frames in turn and the full scene for 60.
    for (const auto& [name, scene, frames] : {std::tuple{"today", &today, 300}, {"full", &full, 60}}) {
        Figures plain, one, four;
        bench.TimeInTurn(*scene, frames, &plain, &one, &four);
        Print(name, "plain-loop", plain, plain);
        Print(name, "compositor-1-thread", one, plain);
        Print(name, "compositor-4-threads", four, plain);
    }
    const double share = bench.PacedCpuShare(today, 3.0);
    std::printf("bench today paced fps=%.1f cpu_of_one_core=%.3f\n", bench.PacedFps(), share);
    // Peak resident memory after all drawing runs, before the loading measurements.
    std::printf("bench memory peak_resident_mb=%.1f\n", ResidentMegabytes());
    double load = 0, copy = 0;
    bench.Loading(&load, &copy);
    std::printf("bench dds load mb_per_s=%.0f plain_loop_mb_per_s=%.0f ratio_to_plain=%.3f\n", load, copy, load / copy);
    double ready = 0;
    // load is reused for the texel figures and then again for the decode figures.
    bench.TexelLoading(&load, &ready);
    std::printf("bench dds texels load_mb_per_s=%.0f read_ahead_mb_per_s=%.0f ratio_to_load=%.1f\n", load, ready,
                ready / load);
    bench.Decoding(&load, &copy);
    std::printf("bench dds decode mb_per_s=%.0f memcpy_mb_per_s=%.0f ratio_to_memcpy=%.3f\n", load, copy, load / copy);
    bench.Stop();
    return 0;
}
