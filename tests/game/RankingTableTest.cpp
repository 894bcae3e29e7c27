#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "RankingTable.h"
#include "SkyWorld.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

// What the working folder holds, by name.
std::set<std::string> FolderNames(const std::string& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

bool Exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

class RankingTableTest : public ::testing::Test {
protected:
    // Stores name with the given catch count as the game's score.
    void InsertWithScore(const char* name, int score) {
        world.SetCatchCount(score);
        table.Insert(name);
    }
    // Loads text as the ranking file, saves the table again and returns what the file then holds.
    std::string Reloaded(const std::string& text) {
        testsupport::WriteWholeFile("rank_data.dat", text);
        table.Init();
        table.Save();
        return testsupport::ReadWholeFile("rank_data.dat");
    }

    testsupport::TempDir dir;
    SkyWorld world;
    RankingTable table;
};

TEST_F(RankingTableTest, NoFileIsAnEmptyTableAndTheFirstInsertionCreatesIt) {
    ASSERT_TRUE(table.Init());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_FALSE(Exists("rank_data.dat"));

    InsertWithScore("kim", 5);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_STREQ(table.GetName(0), "kim");
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "kim 0 5");
    EXPECT_EQ(FolderNames(), std::set<std::string>{"rank_data.dat"}) << "nothing left beside it";
}

TEST_F(RankingTableTest, RecordsAreSavedBestFirstWithALineBreakBetweenAndNoneAfter) {
    table.Init();
    InsertWithScore("a", 3);
    InsertWithScore("b", 7);
    InsertWithScore("c", 5);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "b 0 7\nc 0 5\na 0 3");
}

TEST_F(RankingTableTest, FilesOfEveryLayoutLoadBackTheSameRecords) {
    const char* layouts[] = {
        "x 1 9\ny -2 8\nz 3 7",           // as saved
        "x 1 9\ny -2 8\nz 3 7\n",         // a line break after the last record
        "x 1 9\r\ny -2 8\r\nz 3 7\r\n",   // written on Windows
        "  x\t1 9 y -2\n\n8   z 3 +7  ",  // any white space between the fields
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(Reloaded(layout), "x 1 9\ny -2 8\nz 3 7");
        EXPECT_EQ(table.GetCount(), 3);
        EXPECT_STREQ(table.GetName(2), "z");
    }
}

TEST_F(RankingTableTest, EmptyFilesHoldNoRecord) {
    for (const char* text : {"", "\n", " \r\n\t "}) {
        EXPECT_EQ(Reloaded(text), "");
        EXPECT_EQ(table.GetCount(), 0);
    }
}

TEST_F(RankingTableTest, AnEqualScoreGoesBeforeTheRecordsItTies) {
    testsupport::WriteWholeFile("rank_data.dat", "a 4 5\nb 0 5\nc 0 3");
    table.Init();
    InsertWithScore("new", 5);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "new 0 5\na 4 5\nb 0 5\nc 0 3");
    InsertWithScore("last", 0);
    EXPECT_EQ(table.GetCount(), 5);
    EXPECT_STREQ(table.GetName(4), "last");
}

class FullRankingTableTest : public RankingTableTest {
protected:
    // 1000 records r0 ... r999 with the scores 1000 down to 1.
    void SetUp() override {
        std::string text;
        for (int i = 0; i < RANKING_MAX_RECORDS; i++) {
            if (i > 0) text += "\n";
            text += "r" + std::to_string(i) + " 0 " + std::to_string(RANKING_MAX_RECORDS - i);
        }
        full = text;
        testsupport::WriteWholeFile("rank_data.dat", full);
        table.Init();
        ASSERT_EQ(table.GetCount(), RANKING_MAX_RECORDS);
    }
    std::string full;
};

TEST_F(FullRankingTableTest, ALowerScoreLeavesTheTableAndTheFileAsTheyWere) {
    testsupport::WriteWholeFile("rank_data.dat", "");  // shows that the file is written again
    InsertWithScore("low", 0);
    EXPECT_EQ(table.GetCount(), RANKING_MAX_RECORDS);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), full);
}

TEST_F(FullRankingTableTest, AScoreEqualToTheLastReplacesIt) {
    InsertWithScore("tie", 1);
    EXPECT_EQ(table.GetCount(), RANKING_MAX_RECORDS);
    EXPECT_STREQ(table.GetName(RANKING_MAX_RECORDS - 1), "tie");
    EXPECT_STREQ(table.GetName(RANKING_MAX_RECORDS - 2), "r998");
}

TEST_F(FullRankingTableTest, ABestScoreMovesEveryRecordDownAndTheLastDropsOut) {
    InsertWithScore("best", 5000);
    EXPECT_STREQ(table.GetName(0), "best");
    EXPECT_STREQ(table.GetName(1), "r0");
    EXPECT_STREQ(table.GetName(RANKING_MAX_RECORDS - 1), "r998");
    std::string saved = testsupport::ReadWholeFile("rank_data.dat");
    EXPECT_EQ(saved.find("r999"), std::string::npos);
    EXPECT_EQ(saved.rfind("r998 0 2"), saved.size() - 8);
}

TEST_F(FullRankingTableTest, RecordsPastTheFirstThousandAreNotRead) {
    testsupport::WriteWholeFile("rank_data.dat", full + "\nextra 0 0\nmore 0 0");
    table.Init();
    EXPECT_EQ(table.GetCount(), RANKING_MAX_RECORDS);
    table.Save();
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), full);
}

// A blank in a typed name would split it into several records on the next load; it is stored as '_'.
TEST_F(RankingTableTest, ANameWithBlanksIsStoredAsOneRecord) {
    table.Init();
    InsertWithScore("kim lee park", 4);
    InsertWithScore(" a\tb ", 2);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "kim_lee_park 0 4\n_a_b_ 0 2");
    table.Init();
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_STREQ(table.GetName(0), "kim_lee_park");
}

TEST_F(RankingTableTest, ABlankInAFileWrittenByAnotherHandBeginsANewRecord) {
    EXPECT_EQ(Reloaded("kim lee park 0 4"), "kim 0 0\nlee 0 0\npark 0 4");
}

TEST_F(RankingTableTest, TextInANumbersPlaceGivesZeroAndBeginsTheNextRecord) {
    EXPECT_EQ(Reloaded("a b 5 c 1 2 d - 3 e +x"), "a 0 0\nb 5 0\nc 1 2\nd 0 0\n- 3 0\ne 0 0\n+x 0 0");
    EXPECT_EQ(Reloaded("lonely"), "lonely 0 0");
}

TEST_F(RankingTableTest, NumbersOutOfRangeAreHeldAtTheEndsOfTheRange) {
    EXPECT_EQ(Reloaded("a 99999999999999999999 -2147483649\nb 2147483647 -2147483648"),
              "a 2147483647 -2147483648\nb 2147483647 -2147483648");
}

TEST_F(RankingTableTest, NamesKeepAtMostNineteenBytesOfWholeCharacters) {
    const std::string nineteen = "abcdefghijklmnopqrs";
    const std::string hangul9 = "가나다라마바사아자";  // 9 characters of 2 bytes
    struct Case {
        std::string name;
        std::string stored;
    } cases[] = {
        {nineteen, nineteen},
        {nineteen + "tuvwxyz", nineteen},
        {"x" + hangul9, "x" + hangul9},
        {hangul9 + "차", hangul9},          // the tenth character would need bytes 19 and 20
        {"x" + hangul9 + "차", "x" + hangul9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From a file written by another hand: the rest of the word is passed over.
        EXPECT_EQ(Reloaded(c.name + " 1 2\nnext 0 1"), c.stored + " 1 2\nnext 0 1");
        // From the game.
        testsupport::WriteWholeFile("rank_data.dat", "");
        table.Init();
        InsertWithScore(c.name.c_str(), 3);
        EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), c.stored + " 0 3");
    }
}

TEST_F(RankingTableTest, AnEmptyNameStoresNothingAndWritesNothing) {
    table.Init();
    InsertWithScore("", 3);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_FALSE(Exists("rank_data.dat"));

    testsupport::WriteWholeFile("rank_data.dat", "a 0 1");
    table.Init();
    InsertWithScore("", 3);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "a 0 1");
}

TEST_F(RankingTableTest, AReadOnlyFileIsLeftAsItIs) {
    testsupport::WriteWholeFile("rank_data.dat", "a 0 1");
    ASSERT_EQ(chmod("rank_data.dat", 0444), 0);
    table.Init();
    InsertWithScore("b", 9);
    EXPECT_EQ(table.GetCount(), 2);  // only in memory, until the next load
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "a 0 1");
    EXPECT_EQ(FolderNames(), std::set<std::string>{"rank_data.dat"});
    table.Init();
    EXPECT_EQ(table.GetCount(), 1);
}

// A failing write (here the file size limit) leaves the old file whole and no new file behind.
TEST_F(RankingTableTest, TheOldFileStaysWholeWhenTheNewOneCannotBeWritten) {
    testsupport::WriteWholeFile("rank_data.dat", "a 0 1");
    table.Init();
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        InsertWithScore("longer than four bytes", 9);
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "a 0 1");
    EXPECT_EQ(FolderNames(), std::set<std::string>{"rank_data.dat"});
}

// Whatever stands under the old temporary name (a leftover file or folder, a link planted to redirect
// the save) is neither followed nor in the way.
TEST_F(RankingTableTest, WhatStandsUnderAnOldTemporaryNameNeverStopsOrRedirectsASave) {
    enum Kind { FILE_LEFT, FOLDER_LEFT, LINK_PLANTED };
    for (Kind kind : {FILE_LEFT, FOLDER_LEFT, LINK_PLANTED}) {
        SCOPED_TRACE(kind);
        testsupport::TempDir place;
        testsupport::WriteWholeFile("victim", "mine");
        if (kind == FILE_LEFT) testsupport::WriteWholeFile("rank_data.dat.new", "stale 0 99");
        if (kind == FOLDER_LEFT) ASSERT_EQ(mkdir("rank_data.dat.new", 0755), 0);
        if (kind == LINK_PLANTED) ASSERT_EQ(symlink("victim", "rank_data.dat.new"), 0);
        table.Init();
        InsertWithScore("b", 9);
        EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "b 0 9");
        EXPECT_EQ(testsupport::ReadWholeFile("victim"), "mine");
        EXPECT_EQ(FolderNames(), (std::set<std::string>{"rank_data.dat", "rank_data.dat.new", "victim"}));
    }
}

// The new files that saves killed on their way left behind go at the next save, but only those of
// processes that no longer run (gone, or ended and not yet waited for), and only under the name such a
// save gives them.
TEST_F(RankingTableTest, ASaveRemovesTheNewFilesOnlyOfSavesWhoseProcessEnded) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    siginfo_t info = {};
    ASSERT_EQ(waitid(P_PID, ended, &info, WEXITED | WNOWAIT), 0);  // ended, not yet waited for
    pid_t running = fork();
    if (running == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(running, 0);
    const std::string g = std::to_string(gone);
    const std::set<std::string> removed = {"rank_data.dat." + g + "-0.new", "rank_data.dat." + std::to_string(ended) + "-3.new"};
    const std::set<std::string> kept = {
        "rank_data.dat." + std::to_string(running) + "-0.new",
        "rank_data.dat." + std::to_string(getpid()) + "-1.new",
        "rank_data.dat." + g + ".new",
        "rank_data.dat." + g + "-0.new.x",
        "rank_data.dat." + g + "-x.new",
        "rank_data.dat." + g + "-0-1.new",
        "rank_data.dat.+" + g + "-0.new",
        "other.dat." + g + "-0.new",
        "rank_data.dat." + g + "-1.new",  // a folder
        "rank_data.dat." + g + "-2.new",  // a link
    };
    for (const std::string& name : removed) testsupport::WriteWholeFile(name, "b 0 9");
    for (const std::string& name : kept) {
        if (name == "rank_data.dat." + g + "-1.new") {
            ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        } else if (name == "rank_data.dat." + g + "-2.new") {
            ASSERT_EQ(symlink(("other.dat." + g + "-0.new").c_str(), name.c_str()), 0);
        } else {
            testsupport::WriteWholeFile(name, "b 0 9");
        }
    }
    testsupport::WriteWholeFile("rank_data.dat", "a 0 1");
    table.Init();
    InsertWithScore("c", 5);
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    waitpid(ended, nullptr, 0);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "c 0 5\na 0 1");
    std::set<std::string> expected = kept;
    expected.insert("rank_data.dat");
    EXPECT_EQ(FolderNames(), expected);
}

// A linked ranking file stays a link, its target takes the records; the file's permission bits stay.
TEST_F(RankingTableTest, ALinkedFileStaysALinkAndKeepsItsPermissions) {
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    testsupport::WriteWholeFile("elsewhere/kept.dat", "a 0 1");
    ASSERT_EQ(chmod("elsewhere/kept.dat", 0600), 0);
    ASSERT_EQ(symlink("elsewhere/kept.dat", "rank_data.dat"), 0);
    table.Init();
    InsertWithScore("b", 9);
    struct stat info;
    ASSERT_EQ(lstat("rank_data.dat", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(testsupport::ReadWholeFile("elsewhere/kept.dat"), "b 0 9\na 0 1");
    ASSERT_EQ(stat("elsewhere/kept.dat", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(FolderNames("elsewhere"), std::set<std::string>{"kept.dat"});
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"elsewhere", "rank_data.dat"}));
}

// What rank_data.dat may be, and where a save then puts the records ("" where it must write nothing).
struct RankTarget {
    const char* label;
    const char* linkTo;  // rank_data.dat is a link to this, or NULL for the thing itself
    enum Kind { NOTHING, REGULAR, FIFO, FOLDER, SOCKET, DEVICE } kind;
    const char* written;
};

const RankTarget RANK_TARGETS[] = {
    {"RegularFile", NULL, RankTarget::REGULAR, "rank_data.dat"},
    {"Missing", NULL, RankTarget::NOTHING, "rank_data.dat"},
    {"DanglingLink", "elsewhere/new.dat", RankTarget::NOTHING, "elsewhere/new.dat"},
    {"DanglingLinkIntoNoFolder", "nowhere/new.dat", RankTarget::NOTHING, ""},
    {"Fifo", NULL, RankTarget::FIFO, ""},
    {"LinkToAFifo", "elsewhere/fifo", RankTarget::FIFO, ""},
    {"Folder", NULL, RankTarget::FOLDER, ""},
    {"LinkToAFolder", "elsewhere/folder", RankTarget::FOLDER, ""},
    {"LinkToASocket", "elsewhere/socket", RankTarget::SOCKET, ""},
    {"LinkToADeviceNode", "elsewhere/null", RankTarget::DEVICE, ""},
};

void PrintTo(const RankTarget& target, std::ostream* out) {
    *out << target.label;
}

// Every entry of the working folder and of elsewhere/, by path, with its type and inode.
std::map<std::string, std::pair<mode_t, ino_t>> Entries() {
    std::map<std::string, std::pair<mode_t, ino_t>> entries;
    for (const std::string& folder : {std::string("."), std::string("elsewhere")}) {
        for (const std::string& name : FolderNames(folder)) {
            const std::string path = folder == "." ? name : folder + "/" + name;
            struct stat info;
            if (lstat(path.c_str(), &info) == 0) entries[path] = {info.st_mode & S_IFMT, info.st_ino};
        }
    }
    return entries;
}

class RankFileTargetTest : public RankingTableTest, public ::testing::WithParamInterface<RankTarget> {};

// Only a regular file, or a missing one in a folder, takes the records, through a link as well; a
// device, a FIFO, a socket or a folder is left untouched and the save fails as for a read-only file.
TEST_P(RankFileTargetTest, OnlyARegularOrMissingFileIsWritten) {
    const RankTarget& target = GetParam();
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    const std::string made = target.linkTo != NULL ? target.linkTo : "rank_data.dat";
    int listening = -1;
    switch (target.kind) {
    case RankTarget::NOTHING: break;
    case RankTarget::REGULAR: testsupport::WriteWholeFile(made, "a 0 1"); break;
    case RankTarget::FIFO: ASSERT_EQ(mkfifo(made.c_str(), 0600), 0); break;
    case RankTarget::FOLDER: ASSERT_EQ(mkdir(made.c_str(), 0755), 0); break;
    case RankTarget::SOCKET: {
        listening = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening, 0);
        struct sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof(address.sun_path), "%s", made.c_str());
        ASSERT_EQ(bind(listening, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)), 0);
        break;
    }
    case RankTarget::DEVICE:
        // A node like /dev/null, made only here; creating one needs the right to.
        if (mknod(made.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            GTEST_SKIP() << "no device node can be made here: " << strerror(errno);
        }
        break;
    }
    if (target.linkTo != NULL) {
        ASSERT_EQ(symlink(target.linkTo, "rank_data.dat"), 0);
    }
    const auto before = Entries();

    table.Init();
    InsertWithScore("b", 9);
    EXPECT_EQ(table.GetCount(), target.kind == RankTarget::REGULAR ? 2 : 1);
    auto after = Entries();
    if (target.written[0] != '\0') {
        EXPECT_EQ(testsupport::ReadWholeFile(target.written),
                  target.kind == RankTarget::REGULAR ? "b 0 9\na 0 1" : "b 0 9");
        ASSERT_EQ(after.count(target.written), 1u);
        EXPECT_EQ(after[target.written].first, static_cast<mode_t>(S_IFREG));
        after.erase(target.written);
        auto expected = before;
        expected.erase(target.written);
        EXPECT_EQ(after, expected) << "nothing else is made, replaced or removed (a link stays)";
    } else {
        EXPECT_EQ(after, before) << "nothing is replaced, made or removed";
    }
    if (listening >= 0) close(listening);
}

INSTANTIATE_TEST_SUITE_P(Targets, RankFileTargetTest, ::testing::ValuesIn(RANK_TARGETS),
                         [](const ::testing::TestParamInfo<RankTarget>& info) { return std::string(info.param.label); });

TEST_F(RankingTableTest, InitClearsWhatTheTableHeldBefore) {
    testsupport::WriteWholeFile("rank_data.dat", "a 5 1\nb 6 2");
    table.Init();
    testsupport::WriteWholeFile("rank_data.dat", "c");
    table.Init();
    EXPECT_EQ(table.GetCount(), 1);
    table.Save();
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "c 0 0");
    EXPECT_STREQ(table.GetName(1), "");
}

// A pipe or a device in the file's place is no file: the table is empty, and start-up never waits on
// it. Should the load wait on a FIFO, a writer opens it after a while so that the test can end.
TEST_F(RankingTableTest, APipeOrADeviceInTheFilesPlaceIsAnEmptyTable) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
    for (const char* target : {"fifo", "zero"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(std::rename(target, "rank_data.dat"), 0);
        std::atomic<bool> loaded(false);
        std::atomic<bool> unblocked(false);
        std::thread watchdog([&] {
            for (int waited = 0; waited < 5000 && !loaded; waited += 10) usleep(10000);
            if (loaded) return;
            int fd = open("rank_data.dat", O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                unblocked = true;
                close(fd);
            }
        });
        table.Init();
        loaded = true;
        watchdog.join();
        EXPECT_FALSE(unblocked) << "the load waited for a writer";
        EXPECT_EQ(table.GetCount(), 0);
        ASSERT_EQ(unlink("rank_data.dat"), 0);
    }
}

// Reading stops after the longest file that the game writes: a thousand records of the longest form
// come back whole, and a record behind as many bytes of padding is never reached.
TEST_F(RankingTableTest, NothingPastTheLongestFileTheGameWritesIsRead) {
    std::string longest;
    for (int i = 0; i < RANKING_MAX_RECORDS; i++) {
        std::string name = std::to_string(1000000 + i) + "abcdefghijkl";  // 19 bytes
        longest += name + " -2147483648 -2147483648" + (i + 1 < RANKING_MAX_RECORDS ? "\r\n" : "");
    }
    testsupport::WriteWholeFile("rank_data.dat", longest);
    table.Init();
    ASSERT_EQ(table.GetCount(), RANKING_MAX_RECORDS);
    EXPECT_STREQ(table.GetName(RANKING_MAX_RECORDS - 1), "1000999abcdefghijkl");
    table.Save();
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), [&] {
        std::string saved = longest;
        for (size_t at; (at = saved.find('\r')) != std::string::npos;) saved.erase(at, 1);
        return saved;
    }());

    testsupport::WriteWholeFile("rank_data.dat", std::string(longest.size() + 2, '\0') + "kim 0 5");
    table.Init();
    EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
