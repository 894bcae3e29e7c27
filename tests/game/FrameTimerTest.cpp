#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "FrameTimer.h"
#include "GameFixture.h"

namespace {

using gametest::FakeClockTest;

class FrameTimerTest : public FakeClockTest {
protected:
    void Start(DWORD at) {
        gametest::g_now = at;
        timer.Init();
    }
    void TickAfter(DWORD ms) {
        Advance(ms);
        timer.Tick();
    }
    FrameTimer timer;
};

TEST_F(FrameTimerTest, EverythingIsZeroBeforeTheFirstTick) {
    EXPECT_EQ(timer.GetFrameTime(), 0.0f);
    EXPECT_EQ(timer.GetTotalTime(), 0.0f);
    EXPECT_EQ(timer.GetFPS(), 0.0f);
}

TEST_F(FrameTimerTest, TwoTicksInOneMillisecondHandOutATenthOfAFrameButCountNothing) {
    Start(5000);
    TickAfter(0);
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 0.01f);
    EXPECT_EQ(timer.GetTotalTime(), 0.0f);
    TickAfter(1);
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 0.001f);
    EXPECT_FLOAT_EQ(timer.GetTotalTime(), 0.001f);
}

TEST_F(FrameTimerTest, TheMillisecondCounterWrapsToASmallDifference) {
    Start(0xFFFFFFF6u);
    TickAfter(30);  // the counter now reads 20
    EXPECT_EQ(gametest::g_now, 20u);
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 0.03f);
    EXPECT_FLOAT_EQ(timer.GetTotalTime(), 0.03f);
}

TEST_F(FrameTimerTest, ALongPauseIsHandedOutWhole) {
    Start(100);
    TickAfter(12345);
    EXPECT_FLOAT_EQ(timer.GetFrameTime(), 12.345f);
}

TEST_F(FrameTimerTest, RateAtTenMillisecondsAFrameReadsAbout99) {
    Start(0);
    for (int i = 0; i < 100; ++i) {
        TickAfter(10);
        ASSERT_EQ(timer.GetFPS(), 0.0f) << "frame " << i;
    }
    TickAfter(10);  // takes the accumulator past one second: 100 frames over 1.01 s
    EXPECT_NEAR(timer.GetFPS(), 99.0f, 0.05f);
    EXPECT_NEAR(timer.GetTotalTime(), 1.01f, 0.0001f);
}

TEST_F(FrameTimerTest, ExactlyOneSecondDoesNotYetComputeTheRate) {
    Start(0);
    TickAfter(500);
    TickAfter(500);
    EXPECT_EQ(timer.GetFPS(), 0.0f);
    TickAfter(500);  // 1.5 s over the two frames counted before
    EXPECT_FLOAT_EQ(timer.GetFPS(), 2.0f / 1.5f);
    TickAfter(250);
    TickAfter(1000);  // the accumulator started again from 0
    EXPECT_FLOAT_EQ(timer.GetFPS(), 1.0f / 1.25f);
}

TEST_F(FrameTimerTest, InitSeedsTheRandomGeneratorWithTheTime) {
    for (unsigned now : {12345u, 1765000000u}) {
        testsupport::SetStartSeed(now);
        ASSERT_EQ(time(NULL), time_t(now));
        srand(now + 1);
        Start(0);
        const int drawn[2] = {rand(), rand()};
        srand(now);
        EXPECT_EQ(rand(), drawn[0]) << now;
        EXPECT_EQ(rand(), drawn[1]) << now;
    }
}

}  // namespace
