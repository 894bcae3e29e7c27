// The build itself. Configured afresh in a folder of the test's: whatever build type is given, the
// debug program is unoptimised with _DEBUG and the release one optimised with NDEBUG, and everything the
// game runs with goes to the working folder that was asked for. And SDL stays behind the layer: with the
// flags of the game, of its tests and of the replay program, a file that includes SDL does not build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/TempDir.h"

namespace {

using testsupport::CommandOutput;

// One compilation of the build's compile_commands.json: the folder it runs in and its command, as
// the file has them (JSON text on one line each).
struct Compilation {
    std::string directory;
    std::string command;
};

// The text of a "key": "value" line of the file, escapes kept; empty when the line has another key.
std::string ValueOf(const std::string& line, const std::string& key) {
    const std::string start = "\"" + key + "\": \"";
    const size_t at = line.find(start);
    if (at == std::string::npos) return "";
    const size_t end = line.rfind('"');
    return end > at + start.size() ? line.substr(at + start.size(), end - at - start.size()) : "";
}

// The compilation of one object, named by its path in the build folder. Ninja runs every command in
// the build folder and names objects from there; Unix Makefiles run each in the folder of its
// CMakeLists.txt and name objects from that one.
Compilation CompileCommand(const std::string& buildDir, const std::string& object) {
    std::ifstream in(buildDir + "/compile_commands.json");
    std::string line;
    Compilation c;
    while (std::getline(in, line)) {
        const std::string directory = ValueOf(line, "directory"), command = ValueOf(line, "command");
        if (!directory.empty()) c.directory = directory;
        if (command.empty()) continue;
        const size_t out = command.find(" -o ");
        if (out == std::string::npos) continue;
        const std::string named = command.substr(out + 4, command.find(' ', out + 4) - out - 4);
        if (c.directory + "/" + named == buildDir + "/" + object) {
            c.command = command;
            return c;
        }
    }
    return Compilation{};
}

// What a compile command comes to: the last -O wins, -D and -U count in order.
struct Effective {
    std::string optimisation = "-O0";
    bool debug = false;
    bool ndebug = false;
};

Effective Read(const std::string& command) {
    Effective e;
    std::istringstream words(command);
    std::string w;
    while (words >> w) {
        if (w.compare(0, 2, "-O") == 0) e.optimisation = w;
        if (w == "-D_DEBUG") e.debug = true;
        if (w == "-U_DEBUG") e.debug = false;
        if (w == "-DNDEBUG") e.ndebug = true;
        if (w == "-UNDEBUG") e.ndebug = false;
    }
    return e;
}

TEST(BuildConfiguration, ProgramsKeepTheirConfigurationAndRunFolderWhateverTheBuildType) {
    testsupport::TempDir dir;
    for (const char* type : {"RelWithDebInfo", "Release"}) {
        SCOPED_TRACE(type);
        const std::string build = dir.File(std::string("build-") + type);
        const std::string run = dir.File(std::string("run-") + type);
        const std::string configure = "cmake -S '" + testsupport::SourceDir() + "' -B '" + build +
                                      "' -G Ninja -DZV_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=" + type + " -DZV_RUN_DIR='" +
                                      run + "' > '" + build + ".log' 2>&1; echo $?";
        ASSERT_EQ(CommandOutput(configure), "0\n") << "see " << build << ".log";

        const struct {
            const char* object;
            bool debug;
        } objects[] = {{"CMakeFiles/zorvane_game_d.dir/sources/GameApp.cpp.o", true},
                       {"CMakeFiles/zorvane_d.dir/sources/WinMain.cpp.o", true},
                       {"CMakeFiles/zorvane_game_r.dir/sources/GameApp.cpp.o", false},
                       {"CMakeFiles/zorvane_r.dir/sources/WinMain.cpp.o", false}};
        for (const auto& o : objects) {
            const std::string command = CompileCommand(build, o.object).command;
            ASSERT_FALSE(command.empty()) << o.object;
            const Effective e = Read(command);
            EXPECT_EQ(e.debug, o.debug) << o.object << ": " << command;
            EXPECT_EQ(e.ndebug, !o.debug) << o.object << ": " << command;
            if (o.debug) {
                EXPECT_EQ(e.optimisation, "-O0") << o.object << ": " << command;
            } else {
                EXPECT_NE(e.optimisation, "-O0") << o.object << ": " << command;
            }
        }

        // What the build puts into a working folder, the made files and the programs, goes to the one asked for.
        const std::string outputs = CommandOutput("ninja -C '" + build + "' -t targets all");
        for (const char* file : {"wood_back.dds", "cloud.wav", "bgsound.mid"}) {
            EXPECT_NE(outputs.find(run + "/" + file + ": "), std::string::npos) << file;
        }
        EXPECT_NE(CommandOutput("grep -c -- 'zorvane_r " + run + "$' '" + build + "/build.ninja'"), "0\n") << "programs";
        EXPECT_EQ(outputs.find(build + "/run/"), std::string::npos) << "something still goes to the default folder";
        EXPECT_FALSE(std::filesystem::exists(build + "/run"));
    }
}

TEST(BuildConfiguration, GameCodeAndItsTestsDoNotBuildAgainstSdl) {
    testsupport::TempDir dir;
    const char* objects[] = {"CMakeFiles/zorvane_game_d.dir/sources/GameApp.cpp.o",
                             "CMakeFiles/zorvane_game_r.dir/sources/GameApp.cpp.o",
                             "tests/CMakeFiles/game_tests.dir/game/GameAppTest.cpp.o",
                             "tests/CMakeFiles/e2e_tests.dir/e2e/ProgramLifeTest.cpp.o",
                             "tests/replay/CMakeFiles/zorvane_replay.dir/ReplayApp.cpp.o"};
    const struct {
        const char* text;
        bool builds;
    } probes[] = {{"#include <windows.h>\n#include <d3dx9.h>\n#include <dinput.h>\n#include <dmusici.h>\n", true},
                  {"#include <SDL.h>\n", false},
                  {"#include <SDL_mixer.h>\n", false}};
    for (const char* object : objects) {
        const Compilation compilation = CompileCommand(testsupport::BinaryDir(), object);
        ASSERT_FALSE(compilation.command.empty()) << object;
        const std::string command = compilation.command.substr(0, compilation.command.find(" -o "));
        for (const auto& probe : probes) {
            const std::string file = dir.File("probe.cpp");
            std::ofstream(file) << probe.text;
            const std::string result = CommandOutput("cd '" + compilation.directory + "' && " + command +
                                                     " -fsyntax-only '" + file + "' > /dev/null 2>&1; echo $?");
            EXPECT_EQ(result == "0\n", probe.builds) << object << " with " << probe.text;
        }
    }
}

}  // namespace
