#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <map>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

// The names that a pattern finds, each with its attributes.
std::map<std::string, DWORD> Found(const char* pattern) {
    std::map<std::string, DWORD> found;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << pattern;
        return found;
    }
    do {
        found[data.cFileName] = data.dwFileAttributes;
    } while (FindNextFileA(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return found;
}

TEST(FindFirstFile, FindsTheNamesThatThePatternMatches) {
    testsupport::TempDir dir;
    for (const char* name : {"a.dat", "a.dat.12-0.new", "a.dat.new", "b.dat", "[a].dat"}) testsupport::WriteWholeFile(name, "x");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    testsupport::WriteWholeFile("sub/a.dat.7-1.new", "xy");
    const struct {
        std::string pattern;
        std::map<std::string, DWORD> found;
    } cases[] = {
        {"a.dat.*-*.new", {{"a.dat.12-0.new", FILE_ATTRIBUTE_NORMAL}}},
        {"?.dat", {{"a.dat", FILE_ATTRIBUTE_NORMAL}, {"b.dat", FILE_ATTRIBUTE_NORMAL}}},
        {"*.new", {{"a.dat.12-0.new", FILE_ATTRIBUTE_NORMAL}, {"a.dat.new", FILE_ATTRIBUTE_NORMAL}}},
        {"[a].dat", {{"[a].dat", FILE_ATTRIBUTE_NORMAL}}},  // brackets are plain characters
        {"su*", {{"sub", FILE_ATTRIBUTE_DIRECTORY}}},
        {"sub/*.new", {{"a.dat.7-1.new", FILE_ATTRIBUTE_NORMAL}}},
        {dir.Path() + "/sub/a*", {{"a.dat.7-1.new", FILE_ATTRIBUTE_NORMAL}}},
        {"c*", {}},
        {"missing/*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Found(c.pattern.c_str()), c.found);
    }
}

TEST(FindFirstFile, ALinkIsAReparsePointAndAPipeADevice) {
    testsupport::TempDir dir;
    testsupport::WriteWholeFile("file", "12345");
    ASSERT_EQ(chmod("file", 0444), 0);
    ASSERT_EQ(symlink("file", "link"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    EXPECT_EQ(Found("*"), (std::map<std::string, DWORD>{{".", FILE_ATTRIBUTE_DIRECTORY},
                                                         {"..", FILE_ATTRIBUTE_DIRECTORY},
                                                         {"dangling", FILE_ATTRIBUTE_REPARSE_POINT},
                                                         {"fifo", FILE_ATTRIBUTE_DEVICE},
                                                         {"file", FILE_ATTRIBUTE_READONLY},
                                                         {"link", FILE_ATTRIBUTE_REPARSE_POINT}}));
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA("file", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_FALSE(FindNextFileA(search, &data));
    FindClose(search);
}

}  // namespace
