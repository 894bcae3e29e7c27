#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

TEST(FileAttributes, ReadOnlyIsTheMissingWritePermissionEvenForRoot) {
    testsupport::TempDir dir;
    EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(NULL), INVALID_FILE_ATTRIBUTES);
    testsupport::WriteWholeFile("plain", "x");
    EXPECT_EQ(GetFileAttributesA("plain"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    ASSERT_EQ(chmod("plain", 0444), 0);
    EXPECT_EQ(GetFileAttributesA("plain") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(mkdir("folder", 0755), 0);
    EXPECT_EQ(GetFileAttributesA("folder") & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(MoveFileEx, ReplacesAnExistingFileOnlyWhenAskedTo) {
    testsupport::TempDir dir;
    testsupport::WriteWholeFile("new", "fresh");
    testsupport::WriteWholeFile("old", "stale");
    EXPECT_FALSE(MoveFileExA("new", "old", 0));
    EXPECT_EQ(testsupport::ReadWholeFile("old"), "stale");
    EXPECT_TRUE(MoveFileExA("new", "old", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(testsupport::ReadWholeFile("old"), "fresh");
    EXPECT_EQ(GetFileAttributesA("new"), INVALID_FILE_ATTRIBUTES);

    testsupport::WriteWholeFile("other", "moved");
    EXPECT_TRUE(MoveFileExA("other", "absent", 0));
    EXPECT_EQ(testsupport::ReadWholeFile("absent"), "moved");
    EXPECT_FALSE(MoveFileExA("gone", "absent", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExA(NULL, "absent", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(testsupport::ReadWholeFile("absent"), "moved");
}

// As on the platform, a read-only file is not replaced; the file that takes an old one's place keeps
// the old one's permission bits.
TEST(MoveFileEx, ReplacesNoReadOnlyFileAndKeepsThePermissionBits) {
    testsupport::TempDir dir;
    const struct {
        mode_t mode;
        bool replaced;
    } cases[] = {{0444, false}, {0400, false}, {0600, true}, {0640, true}, {0664, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        testsupport::WriteWholeFile("old", "stale");
        ASSERT_EQ(chmod("old", c.mode), 0);
        testsupport::WriteWholeFile("new", "fresh");
        EXPECT_EQ(MoveFileExA("new", "old", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE, c.replaced);
        EXPECT_EQ(testsupport::ReadWholeFile("old"), c.replaced ? "fresh" : "stale");
        EXPECT_EQ(GetFileAttributesA("new") != INVALID_FILE_ATTRIBUTES, !c.replaced);
        struct stat info;
        ASSERT_EQ(stat("old", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        unlink("new");
        chmod("old", 0644);
    }
}

// CREATE_NEW makes a file that was not there; whatever is there already, a link included, is refused
// and left as it was.
TEST(CreateFile, CreateNewOpensOnlyAFileItMakes) {
    testsupport::TempDir dir;
    testsupport::WriteWholeFile("victim", "mine");
    testsupport::WriteWholeFile("file", "kept");
    ASSERT_EQ(symlink("victim", "link"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    ASSERT_EQ(mkdir("folder", 0755), 0);
    for (const char* name : {"file", "link", "dangling", "folder"}) {
        EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL), INVALID_HANDLE_VALUE)
            << name;
    }
    EXPECT_EQ(testsupport::ReadWholeFile("victim"), "mine");
    EXPECT_EQ(testsupport::ReadWholeFile("file"), "kept");
    EXPECT_EQ(GetFileAttributesA("nowhere"), INVALID_FILE_ATTRIBUTES);
    HANDLE made = CreateFileA("fresh", GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(made));
    EXPECT_EQ(testsupport::ReadWholeFile("fresh"), "");
}

// The final path is the file's own, links resolved; a buffer too small gets the size it needs.
TEST(GetFinalPathNameByHandle, NamesTheFileALinkLeadsTo) {
    testsupport::TempDir dir;
    ASSERT_EQ(mkdir("real", 0755), 0);
    testsupport::WriteWholeFile("real/file", "x");
    ASSERT_EQ(symlink("real/file", "link"), 0);
    HANDLE file = CreateFileA("link", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char* resolved = realpath("real/file", nullptr);
    ASSERT_NE(resolved, nullptr);
    const std::string expected = resolved;
    free(resolved);
    char path[MAX_PATH];
    EXPECT_EQ(GetFinalPathNameByHandleA(file, path, sizeof(path), FILE_NAME_NORMALIZED), expected.size());
    EXPECT_EQ(std::string(path), expected);
    char small[4];
    EXPECT_EQ(GetFinalPathNameByHandleA(file, small, sizeof(small), FILE_NAME_NORMALIZED), expected.size() + 1);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(GetFinalPathNameByHandleA(INVALID_HANDLE_VALUE, path, sizeof(path), FILE_NAME_NORMALIZED), 0u);
}

}  // namespace
