// The game in a real window on a private X server, played as a player would with xdotool: the cloud
// follows the pointer and clicks launch puffs. A screenshot of the play screen goes to the build's
// frames/ folder for a person to look at.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

void Shell(const std::string& command) {
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// The screen's top-left 640 by 480 pixels (the game's window, without a window manager), as RGB.
struct Shot {
    std::vector<unsigned char> rgb;
    bool ok = false;
    // How many pixels of the box differ from the other shot's by more than a little.
    int Differing(const Shot& other, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const size_t i = (size_t(y) * 640 + x) * 3;
                n += std::abs(rgb[i] - other.rgb[i]) + std::abs(rgb[i + 1] - other.rgb[i + 1]) +
                         std::abs(rgb[i + 2] - other.rgb[i + 2]) > 60;
            }
        }
        return n;
    }
};

// Takes a screenshot; with a name, also keeps it as a PNG in the build's frames/ folder.
Shot TakeShot(const std::string& keep = "") {
    Shot shot;
    const std::string ppm = "shot.ppm";
    if (std::system(("import -window root -crop 640x480+0+0 +repage -depth 8 " + ppm + " >/dev/null 2>&1").c_str()) != 0) {
        return shot;
    }
    if (!keep.empty()) Shell("convert " + ppm + " " + testsupport::FramePath(keep));
    const std::string bytes = testsupport::ReadWholeFile(ppm);
    const std::string header = "P6\n640 480\n255\n";
    if (bytes.compare(0, header.size(), header) != 0 || bytes.size() != header.size() + 640 * 480 * 3) return shot;
    shot.rgb.assign(bytes.begin() + header.size(), bytes.end());
    shot.ok = true;
    return shot;
}

void Pointer(int x, int y) {
    Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
}

TEST(PlayerX11, TheCloudFollowsThePointerAndAClickLeavesAPuff) {
    testsupport::Xvfb display;
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    testsupport::TempDir dir;
    testsupport::CopyGameData(dir.Path());
    Pointer(600, 60);
    const std::string program = testsupport::BinaryDir() + "/zorvane_d";
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    EXPECT_NE(testsupport::CommandOutput("timeout 60 xdotool search --sync --name '^ZORVANE$' 2>/dev/null"), "");
    sleep(3);

    // The cloud follows the pointer.
    Pointer(100, 100);
    usleep(700000);
    Shot left = TakeShot("x11-play.png");
    ASSERT_TRUE(left.ok) << "no screenshot";
    Pointer(540, 100);
    usleep(700000);
    Shot right = TakeShot();
    EXPECT_GT(right.Differing(left, 520, 80, 560, 120), 100) << "no cloud came to the pointer";
    EXPECT_GT(right.Differing(left, 80, 80, 120, 120), 100) << "the cloud stayed where the pointer was";

    // A click leaves a puff where it was made, while the cloud moves on.
    int puffs = 0;
    for (int attempt = 0; attempt < 3 && puffs == 0; ++attempt) {
        Pointer(540, 180);
        usleep(500000);
        Shot before = TakeShot();
        Shell("xdotool mousemove 540 180 click 1 sleep 0.1 mousemove 380 180");
        Shot after = TakeShot();
        puffs = after.Differing(before, 525, 165, 555, 195) > 60;
    }
    EXPECT_EQ(puffs, 1) << "no puff stayed where the click was";

    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the game ended by itself";
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 400 && waitpid(pid, &status, WNOHANG) != pid; ++waited) usleep(50000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
