// The real game for many frames of a scripted game with random clicks, under the sanitizers: no
// report, no leak (both end the program with a failure), and the resident memory at the end within a
// few MB of that after the first 1,000 frames. ZV_SOAK_FRAMES sets the length; tools/soak.sh runs the
// long one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game/GameFixture.h"
#include "support/ScriptedPlayer.h"

// A small quarantine, so that freed memory is handed out again within the first thousand frames and
// the resident memory shows what the game keeps.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=4";
}

namespace {

long ResidentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int FramesAsked() {
    const char* asked = std::getenv("ZV_SOAK_FRAMES");
    return asked != nullptr ? std::atoi(asked) : 3000;
}

using Soak = gametest::UnpacedGameTest;

TEST_F(Soak, AScriptedGameWithRandomClicksKeepsItsMemoryFlat) {
    const int frames = FramesAsked();
    ASSERT_GT(frames, 1000) << "ZV_SOAK_FRAMES";
    const auto started = std::chrono::steady_clock::now();
    testsupport::SetStartSeed(2024);
    gametest::TestApp app;
    ASSERT_TRUE(app.Init());
    long afterWarmUp = 0;
    int games = 1;
    {
        testsupport::ScriptedPlayer player(app.GetHWND(), 12345, "soak");
        bool over = false;
        for (int frame = 1; frame <= frames; ++frame) {
            player.Step();
            testsupport::PumpMessages();
            Advance(16);
            app.Frame();
            if (frame == 1000) afterWarmUp = ResidentKb();
            if (frame % 10000 == 0) {
                std::printf("soak frame=%d games=%d rss_kb=%ld\n", frame, games, ResidentKb());
                std::fflush(stdout);
            }
            const bool nowOver = GameOverScene::GetInstance() != nullptr;
            games += over && !nowOver;
            over = nowOver;
        }
        EXPECT_GT(player.Clicks(), frames / 40);
        // Each name entered starts a game, at the frame after it at the latest.
        EXPECT_GE(player.NamesEntered(), games - 1);
        EXPECT_LE(player.NamesEntered(), games);
    }
    const long atEnd = ResidentKb();
    app.Shutdown();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak frames=%d games=%d rss_after_1000_kb=%ld rss_end_kb=%ld seconds=%.1f\n", frames, games,
                afterWarmUp, atEnd, seconds);

    EXPECT_GT(games, 1) << "the scripted game never reached the next game";
    EXPECT_LT(atEnd - afterWarmUp, 6 * 1024) << "resident memory grew by " << (atEnd - afterWarmUp) << " kB";
}

}  // namespace
