// tools/play.sh, the first start of a new user: it says what it does and builds only the game and its
// pictures and sounds, then starts the game in build/run. Run with a cmake of the test's own that
// writes down how it was called, in a copy of the script whose package check passes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testsupport::CommandOutput;

void WriteScript(const std::string& path, const std::string& text) {
    testsupport::WriteWholeFile(path, text);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(PlayScript, SaysWhatItDoesAndBuildsOnlyTheGameBeforeStartingIt) {
    testsupport::TempDir dir;
    const std::string top = dir.File("top");
    std::filesystem::create_directories(top + "/tools");
    std::filesystem::create_directories(dir.File("bin"));
    std::filesystem::copy_file(testsupport::SourceDir() + "/tools/play.sh", top + "/tools/play.sh");
    WriteScript(top + "/tools/install-deps.sh", "exit 0\n");
    // Its build makes a game that says where it runs.
    WriteScript(dir.File("bin/cmake"),
                "#!/bin/sh\necho \"$*\" >> '" + dir.File("calls") + "'\n"
                "case \" $* \" in *\" --build \"*)\n"
                "  mkdir -p '" + top + "/build/run'\n"
                "  printf '#!/bin/sh\\necho \"game runs in $(pwd) with $*\"\\n' > '" + top + "/build/run/zorvane_r'\n"
                "  chmod +x '" + top + "/build/run/zorvane_r';;\nesac\n");
    const std::vector<std::string> said = Lines(
        CommandOutput("PATH='" + dir.File("bin") + "':\"$PATH\" bash '" + top + "/tools/play.sh' x 2>&1"));
    const std::vector<std::string> calls = Lines(testsupport::ReadWholeFile(dir.File("calls")));

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("-S " + top + " -B " + top + "/build "), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("-DZV_BUILD_TESTS=OFF"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "--build " + top + "/build --target rundir");
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "game runs in " + top + "/build/run with x");
    bool announced = false;
    for (const std::string& line : said) announced = announced || line.rfind("play: building", 0) == 0;
    EXPECT_TRUE(announced) << "the build is announced";

    // What that target builds, where the tests' own build can tell: the programs and the data, no test.
    if (!std::filesystem::exists(testsupport::BinaryDir() + "/build.ninja")) {
        std::cout << "not a Ninja build: what rundir builds is not looked at\n";
        return;
    }
    const std::string inputs = CommandOutput("ninja -C '" + testsupport::BinaryDir() + "' -t inputs rundir 2>&1");
    EXPECT_NE(inputs.find("zorvane_r"), std::string::npos) << inputs.substr(0, 2000);
    EXPECT_NE(inputs.find("data/cloud.dds"), std::string::npos) << inputs.substr(0, 2000);
    EXPECT_EQ(inputs.find("tests/"), std::string::npos) << inputs.substr(0, 2000);
}

}  // namespace
