// The layer given back between the tests of one program: what a test left is gone for the next, and
// SDL's video starts again under the environment of then.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "layer/ProcessState.h"
#include "layer/Report.h"
#include "user32/LayerWindow.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

ATOM Register(const char* name) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = name;
    return RegisterClassExA(&wc);
}

std::string Said(const char* path) {
    testing::internal::CaptureStderr();
    layer::ReportFile("picture", path, "a test");
    layer::WriteOnce("the same line\n");
    return testing::internal::GetCapturedStderr();
}

TEST(ProcessState, WhatATestLeftIsGoneAndVideoStartsAgainUnderTheNewDriver) {
    ASSERT_TRUE(layer::EnsureVideo());
    ASSERT_NE(Register("LeftBehind"), 0);
    HWND window = CreateWindowExA(0, "LeftBehind", "ZORVANE", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, NULL, NULL, NULL, NULL);
    ASSERT_NE(layer::SdlWindowOf(window), nullptr);
    PostMessageA(window, WM_PAINT, 0, 0);
    PostQuitMessage(3);
    srand(77);
    const int first = rand();
    EXPECT_NE(Said("/left/behind.dds"), "");
    EXPECT_EQ(Said("/left/behind.dds"), "") << "said once";

    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string was = driver != nullptr ? driver : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    layer::ResetProcessState();

    EXPECT_EQ(layer::SdlWindowOf(window), nullptr);
    EXPECT_EQ(SDL_GetCurrentVideoDriver(), nullptr) << "video ended";
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) << "neither the message nor the quit is left";
    EXPECT_NE(Register("LeftBehind"), 0) << "the class is forgotten";
    EXPECT_NE(Said("/left/behind.dds"), "") << "the file's trouble is said again";
    EXPECT_EQ(rand(), 41) << "the generator as if never seeded";
    srand(77);
    EXPECT_EQ(rand(), first);
    ASSERT_TRUE(layer::EnsureVideo());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    HWND again = CreateWindowExA(0, "LeftBehind", "ZORVANE", WS_POPUP, 0, 0, 64, 48, NULL, NULL, NULL, NULL);
    EXPECT_NE(layer::SdlWindowOf(again), nullptr);
    EXPECT_NE(again, window) << "a handle is never given twice";

    if (driver != nullptr) {
        setenv("SDL_VIDEODRIVER", was.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    layer::ResetProcessState();
}

}  // namespace
