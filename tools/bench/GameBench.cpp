// zorvane_bench CASE RENDERER: the real game loop (GameApp's frame over every manager, update and
// draw, with the message pump), in a folder that holds the game's pictures and sounds.
//   CASE typical: 40 seconds of games, unpaced; early in each the player aims at the falling turtles and
//        clicks ahead of them, then leaves the mouse until a crash; at each game over the cloud holds the
//        button, the dialog is answered with a name and the next game starts.
//   CASE full: 300 frames, unpaced, with every pool kept full while the game plays on: 500 turtles of
//        the game's own mix in the air, 500 effects, 50 click puffs; the game's clock moves 16 ms a
//        frame, so that every run times the same frames.
//   CASE paced: 30 seconds of typical games presented paced at the display's refresh, as a player sees
//        them, then 10 seconds of paced frames that only clear and present: the process's CPU time
//        against the wall time of each.
//   CASE start: the first 100 frames of a fresh game played as in the typical case, presented paced at
//        the display's refresh as a player sees them; frame 0 is the first after the game's start-up.
//   RENDERER opengl: the window's frames go through SDL's OpenGL renderer; software: SDL's own window
//        surface (on SDL's dummy video, without a display, the only one).
// The unpaced cases draw their frames on the layer's own choice of threads, on one thread and on four
// in turn, and first measure a baseline: frames that only clear and present. One line a figure (the
// start case prints only its own line):
//   bench start RENDERER first100_max_ms=MAX first100_median_ms=MEDIAN worst_frame=N ratio=MAX/MEDIAN
//   bench CASE RENDERER fps=MEDIAN p99_ms=P99 x_present=RATIO frames=N playing=P game_overs=G
//   bench CASE RENDERER one_thread_ms=MEDIAN four_threads_ms=MEDIAN four_x_one=RATIO
//   bench CASE RENDERER present_fps=MEDIAN present_p99_ms=P99
//   bench paced RENDERER sound=on|off cpu_share=PERCENT fps=F cpu_ms_per_frame=MS game_overs=G
//   bench paced RENDERER sound=on|off baseline_cpu_share=PERCENT baseline_fps=F baseline_cpu_ms_per_frame=MS x_baseline=RATIO
//   bench CASE RENDERER first_frame_ms=MS
//   bench CASE RENDERER peak_rss_mb=MB
// P counts the timed frames in which the game was playing (not after a crash). RENDERER in the lines is
// what SDL ended up with (the requested one, or "software" when the other is not available), with
// "-dummy" when there is no display.
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "ClickPuff.h"
#include "CloudCursor.h"
#include "EffectManager.h"
#include "EffectRequestEvent.h"
#include "GameApp.h"
#include "GameOverScene.h"
#include "GraphicsDevice.h"
#include "ReplayAim.h"
#include "Timing.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "d3dx9/ReadAhead.h"
#include "layer/Fonts.h"
#include "layer/Presenting.h"
#include "support/Desktop.h"
#include "support/FramePointer.h"
#include "user32/LayerWindow.h"
#include "winmm/LayerTime.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Ms;
using bench::Summarise;

// The typical player: for the first seconds of each game the cloud goes ahead of the falling turtles
// and clicks there, then the mouse is left alone until a turtle crashes; on the game-over screen the
// cloud goes onto the button and holds it, and the dialog is answered with a name.
class Player {
public:
    explicit Player(HWND window)
        : window_(window), answer_(window, {testsupport::TypeText("bench"), testsupport::PressEnter()}) {}

    void Step(float now) {
        replay::Input next = last_;
        next.left = false;
        if (GameOverScene::GetInstance() != NULL) {
            next.x = 320;
            next.y = 270;
            next.left = true;
            over_ = true;
        } else {
            if (over_) started_ = now;
            over_ = false;
            if (now - started_ < kAimingSeconds) next = aim_.Next(last_);
        }
        testsupport::PointAtFramePixel(window_, next.x, next.y);
        if (next.left != last_.left) testsupport::PushDiButton(0, next.left);
        last_ = next;
    }
    int GameOvers() const { return answer_.Answered(); }

private:
    static constexpr float kAimingSeconds = 8.0f;

    HWND window_;
    replay::Aim aim_;
    replay::Input last_;
    testsupport::DialogAnswer answer_;
    bool over_ = false;
    float started_ = 0.0f;
};

// The kind of the n-th turtle of the full pools, in the game's own mix: of every 197 spawned, 192
// come under a parachute, 4 head first and 1 walking (the spawner's 48, 1 and a quarter in 50).
int KindOfSpawn(unsigned n) {
    const unsigned i = n % 197;
    return i == 0 ? TURTLE_WALKING : i <= 4 ? TURTLE_FALLING : TURTLE_PARACHUTE;
}

// Tops every pool up and keeps the game playing: turtles spread over the sky, each marked as touched
// by a puff (so that one in free fall is caught and none lands too fast) and as bumped (so that one
// that has landed leaves at once and a new one takes its slot in the air); white clouds; puffs
// launched by presses of the cloud's button away from the game-over button.
void FillPools() {
    static unsigned spawned = 0;
    TurtleManager* turtles = TurtleManager::GetInstance();
    for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
        if (turtles->GetTurtle(slot) == NULL) {
            const unsigned n = spawned++;
            turtles->Spawn(KindOfSpawn(n), 40.0f + (n * 37) % 560, 60.0f + (n * 53) % 320, 0);
        }
        Turtle* turtle = turtles->GetTurtle(slot);
        if (turtle != NULL) {
            turtle->touched = true;
            turtle->knocked = true;
        }
    }
    EffectManager* effects = EffectManager::GetInstance();
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (effects->GetEffect(slot) == NULL) {
            const D3DXVECTOR3 at(20.0f + (slot * 29) % 600, 20.0f + (slot * 31) % 440, 0);
            effects->CreateEffect(EFFECT_WHITE_CLOUD, at, 0.5f, NULL);
        }
    }
    CloudCursor* cursor = CloudCursor::GetInstance();
    DIMOUSESTATE pressed = {}, released = {};
    pressed.rgbButtons[0] = 0x80;
    for (int i = 0; i < CLICK_PUFFS; ++i) {
        if (cursor->GetPuff(i)->IsAlive()) continue;
        cursor->OnMouse(pressed);
        cursor->OnMouse(released);
    }
}

// The full case's clock: 16 ms a frame, so that every run plays the same frames.
DWORD g_fullNow = 0;
DWORD FullNow() {
    return g_fullNow;
}

// What SDL shows the window's frames with: its renderer's name, or "software" for its own surface.
std::string RendererOf(HWND window) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    SDL_Renderer* renderer = sdl != NULL ? SDL_GetRenderer(sdl) : NULL;
    SDL_RendererInfo info;
    std::string name = renderer != NULL && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "software";
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != NULL && strcmp(driver, "dummy") == 0) name += "-dummy";
    return name;
}

// The start case: every frame's time from the first, paced, and the slowest against the median.
int RunStart(GameApp* app) {
    Player player(app->GetHWND());
    std::vector<double> times;
    for (int frame = 0; frame < 100; ++frame) {
        if (frame > 0) player.Step(app->GetTotalTime());
        const Clock::time_point t = Clock::now();
        if (frame > 0) testsupport::PumpMessages();
        app->Frame();
        times.push_back(Ms(Clock::now() - t));
    }
    const std::string renderer = RendererOf(app->GetHWND());
    app->Shutdown();
    delete app;
    size_t worst = 0;
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] > times[worst]) worst = i;
    }
    const double median = Summarise(times).median;
    std::printf("bench start %s first100_max_ms=%.2f first100_median_ms=%.2f worst_frame=%zu ratio=%.2f\n",
                renderer.c_str(), times[worst], median, worst, times[worst] / median);
    return 0;
}

double PeakRssMb() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double CpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The paced case: the process's CPU time over 30 seconds of typical games, then over 10 seconds of
// frames that only clear and present, each against its wall time.
int RunPaced(GameApp* app) {
    Player player(app->GetHWND());
    const bool sound = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuSeconds();
    int frames = 0;
    while (Ms(Clock::now() - start) < 30000) {
        player.Step(app->GetTotalTime());
        testsupport::PumpMessages();
        app->Frame();
        ++frames;
    }
    const double gameWall = Ms(Clock::now() - start) / 1000, gameCpu = CpuSeconds() - cpuStart;

    GraphicsDevice* graphics = GraphicsDevice::GetInstance();
    const Clock::time_point baseStart = Clock::now();
    const double baseCpuStart = CpuSeconds();
    int baseFrames = 0;
    while (Ms(Clock::now() - baseStart) < 10000) {
        testsupport::PumpMessages();
        graphics->BeginFrame();
        graphics->EndFrame();
        ++baseFrames;
    }
    const double baseWall = Ms(Clock::now() - baseStart) / 1000, baseCpu = CpuSeconds() - baseCpuStart;
    const std::string renderer = RendererOf(app->GetHWND());
    app->Shutdown();
    delete app;
    const double share = 100 * gameCpu / gameWall, baseShare = 100 * baseCpu / baseWall;
    std::printf("bench paced %s sound=%s cpu_share=%.1f%% fps=%.1f cpu_ms_per_frame=%.2f game_overs=%d\n",
                renderer.c_str(), sound ? "on" : "off", share, frames / gameWall, 1000 * gameCpu / frames,
                player.GameOvers());
    std::printf("bench paced %s sound=%s baseline_cpu_share=%.1f%% baseline_fps=%.1f baseline_cpu_ms_per_frame=%.2f "
                "x_baseline=%.2f\n",
                renderer.c_str(), sound ? "on" : "off", baseShare, baseFrames / baseWall, 1000 * baseCpu / baseFrames,
                share / baseShare);
    std::printf("bench paced %s peak_rss_mb=%.1f\n", renderer.c_str(), PeakRssMb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    layer::ReadPicturesAhead(".");  // as the game's own main does
    const bool known = argc == 3 &&
                       (strcmp(argv[1], "typical") == 0 || strcmp(argv[1], "full") == 0 ||
                        strcmp(argv[1], "paced") == 0 || strcmp(argv[1], "start") == 0) &&
                       (strcmp(argv[2], "opengl") == 0 || strcmp(argv[2], "software") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: zorvane_bench typical|full|paced|start opengl|software, in a folder with the game's files\n");
        return 2;
    }
    const std::string kind = argv[1];
    // The layer shows frames on SDL's window surface; SDL makes that surface through the renderer
    // named here. Only the paced and start cases wait for the display's refresh, as the game does.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", argv[2], 1);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    layer::SetPacing(kind == "start" || kind == "paced");
    // As the game's own main does: fontconfig reads the environment on its thread, so it starts once
    // the video's start has set the environment.
    if (layer::EnsureVideo()) layer::LoadFontConfigAhead();

    GameApp* app = new GameApp();
    if (!app->Init()) {
        std::fprintf(stderr, "zorvane_bench: the game did not start\n");
        return 1;
    }
    srand(20261215);
    if (kind == "start") return RunStart(app);
    if (kind == "paced") return RunPaced(app);
    app->Frame();
    const double firstFrameMs = Ms(Clock::now() - started);
    const std::string renderer = RendererOf(app->GetHWND());

    std::vector<double> present;
    GraphicsDevice* graphics = GraphicsDevice::GetInstance();
    for (int i = 0; i < 300; ++i) {
        const Clock::time_point t = Clock::now();
        graphics->BeginFrame();
        graphics->EndFrame();
        present.push_back(Ms(Clock::now() - t));
    }

    // The typical case runs for 40 seconds of game time, the full one for 300 frames; the first 30
    // frames warm up. The full pools are kept away from the game-over button. Frames take the
    // layer's own choice of threads, one thread and four in turn, so that each meets the same game
    // and the same load of the machine.
    const int kTurns[] = {0, 1, 4};
    Player player(app->GetHWND());
    std::vector<double> times[3];
    int playing = 0;
    if (kind == "full") {
        g_fullNow = timeGetTime();
        layer::SetTimeSource(FullNow);
    }
    const float end = app->GetTotalTime() + 40.0f;
    for (int frame = 0;; ++frame) {
        if (kind == "full") {
            if (frame >= 330) break;
            g_fullNow += 16;
            testsupport::PointAtFramePixel(app->GetHWND(), 100, 100);
            FillPools();
        } else {
            if (app->GetTotalTime() >= end) break;
            player.Step(app->GetTotalTime());
        }
        const int turn = frame % 3;
        layer::SetDrawingThreads(kTurns[turn]);
        const int answered = player.GameOvers();
        const Clock::time_point t = Clock::now();
        testsupport::PumpMessages();
        app->Frame();
        // A frame that ran the name dialog waited for it: it is not one of the loop's.
        if (frame >= 30 && player.GameOvers() == answered) {
            times[turn].push_back(Ms(Clock::now() - t));
            if (app->IsPlaying()) ++playing;
        }
    }
    layer::SetDrawingThreads(0);
    layer::SetTimeSource(nullptr);
    const int gameOvers = player.GameOvers();
    app->Shutdown();
    delete app;

    const Figures f = Summarise(times[0]), one = Summarise(times[1]), four = Summarise(times[2]);
    const Figures p = Summarise(present);
    const char* c = kind.c_str();
    const char* r = renderer.c_str();
    const size_t timed = times[0].size() + times[1].size() + times[2].size();
    std::printf("bench %s %s fps=%.1f p99_ms=%.2f x_present=%.2f frames=%zu playing=%d game_overs=%d\n", c, r,
                1000.0 / f.median, f.p99, f.median / p.median, timed, playing, gameOvers);
    std::printf("bench %s %s one_thread_ms=%.2f four_threads_ms=%.2f four_x_one=%.2f\n", c, r, one.median,
                four.median, four.median / one.median);
    std::printf("bench %s %s present_fps=%.1f present_p99_ms=%.2f\n", c, r, 1000.0 / p.median, p.p99);
    std::printf("bench %s %s first_frame_ms=%.0f\n", c, r, firstFrameMs);
    std::printf("bench %s %s peak_rss_mb=%.1f\n", c, r, PeakRssMb());
    return 0;
}
