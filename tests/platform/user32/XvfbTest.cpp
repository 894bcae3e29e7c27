#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/Command.h"
#include "support/Xvfb.h"

namespace {

// The size of the screen that an X display shows, as xdotool reads it; empty if none answers.
std::string ScreenSize(const std::string& display) {
    return testsupport::CommandOutput("DISPLAY=" + display + " xdotool getdisplaygeometry 2>/dev/null");
}

// Test servers started at the same moment each get a display of their own, and each display answers.
TEST(Xvfb, ServersStartedTogetherEachServeTheirOwnDisplay) {
    const int count = 4;
    std::vector<std::unique_ptr<testsupport::Xvfb>> servers(count);
    std::vector<std::thread> starters;
    for (int i = 0; i < count; ++i) starters.emplace_back([&servers, i] { servers[i].reset(new testsupport::Xvfb); });
    for (std::thread& t : starters) t.join();

    int running = 0;
    for (const auto& server : servers) running += server->Running();
    if (running == 0) GTEST_SKIP() << "Xvfb cannot start";
    std::set<std::string> displays;
    for (const auto& server : servers) {
        EXPECT_TRUE(server->Running());
        displays.insert(server->Display());
        EXPECT_EQ(ScreenSize(server->Display()), "1600 1200\n") << server->Display();
    }
    EXPECT_EQ(displays.size(), static_cast<size_t>(count));
}

}  // namespace
