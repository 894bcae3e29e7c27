#include <gtest/gtest.h>

#include <cstdlib>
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

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string("=") + value : "unset";
}

// Test servers started at the same moment each get a display of their own, and each display answers;
// the test's own display stays what it was.
TEST(Xvfb, ServersStartedTogetherEachServeTheirOwnDisplay) {
    const std::string display = Variable("DISPLAY"), driver = Variable("SDL_VIDEODRIVER");
    const int count = 4;
    std::vector<std::unique_ptr<testsupport::Xvfb>> servers(count);
    std::vector<std::thread> starters;
    for (int i = 0; i < count; ++i) {
        starters.emplace_back([&servers, i] {
            servers[i].reset(new testsupport::Xvfb("1600x1200x24", testsupport::Xvfb::kNamedOnly));
        });
    }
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
    EXPECT_EQ(Variable("DISPLAY"), display);
    EXPECT_EQ(Variable("SDL_VIDEODRIVER"), driver);
}

}  // namespace
