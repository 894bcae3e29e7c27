/*
 * Runs the game's ranking dialog procedure in a real modal dialog that scripted player steps
 * answer, wrapped in ShownProc so the top-three and catch-count texts it sets on WM_INITDIALOG are
 * noted in globals. Each test writes rank_data.dat in a temporary folder, loads the fixture's
 * table, sets the catch count on the fixture's world and runs the dialog. It then checks the noted
 * texts, the dialog's result and what the file holds afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "RankingDialogProc.h"
#include "RankingTable.h"
#include "SkyWorld.h"
#include "support/Desktop.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

// GetDlgItemTextA copies at most 255 bytes plus the terminator, so a longer text comes back cut.
std::string ItemText(HWND dialog, int id) {
    char text[256];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

// What the dialog showed once it was initialised.
std::string g_top3;
std::string g_catches;

// The game's procedure, noting what its WM_INITDIALOG showed.
INT_PTR CALLBACK ShownProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The game's procedure runs first, so on WM_INITDIALOG the fields already hold what it filled
    // in.
    INT_PTR result = RankingDialogProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        g_top3 = ItemText(dialog, IDC_RANKING_TOP3);
        g_catches = ItemText(dialog, IDC_RANKING_CATCHES);
    }
    return result;
}

class RankingDialogTest : public ::testing::Test {
protected:
    // The dialog run with the player's steps once it shows.
    INT_PTR Run(int catches, std::vector<testsupport::DialogStep> steps) {
        world.SetCatchCount(catches);
        testsupport::DialogAnswer answer(NULL, steps);
        INT_PTR result = DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(IDD_RANKING), NULL, ShownProc, 0);
        // The steps are expected to have answered exactly one dialog.
        EXPECT_EQ(answer.Answered(), 1);
        return result;
    }
    testsupport::TempDir dir;
    SkyWorld world;
    RankingTable table;
};

TEST_F(RankingDialogTest, ShowsTheTopThreeAndTheCatchCountAndAnEmptyNameStoresNothing) {
    testsupport::WriteWholeFile("rank_data.dat", "kim 0 5");
    table.Init();
    EXPECT_EQ(Run(12, {testsupport::PressEnter()}), 0);
    // With the single record "kim 0 5", the second and third places show an empty name and a score
    // of 0.
    EXPECT_EQ(g_top3, "1st. kim - 5 \n2nd.  - 0 \n3rd.  - 0");
    EXPECT_EQ(g_catches, "12 마리");
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "kim 0 5");
}

TEST_F(RankingDialogTest, AKoreanNameTypedAndConfirmedIsStoredWithTheCatchCount) {
    testsupport::WriteWholeFile("rank_data.dat", "kim 0 5");
    table.Init();
    // Escape and the close box leave the dialog open; OK ends it.
    Run(12, {testsupport::PressEscape(), testsupport::ClickCloseBox(), testsupport::TypeText(u8"김"), testsupport::TypeText(u8"철수"), testsupport::PressEnter()});
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "김철수 0 12\nkim 0 5");
    EXPECT_STREQ(table.GetName(0), "김철수");
}

// Twenty-six letters are typed; only the first nineteen, "abcdefghijklmnopqrs", reach the file.
TEST_F(RankingDialogTest, TheNameFieldGivesAtMostNineteenBytes) {
    table.Init();
    Run(3, {testsupport::TypeText("abcdefghijklmnopqrstuvwxyz"), testsupport::PressEnter()});
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "abcdefghijklmnopqrs 0 3");
}

// The three names of nineteen bytes and the scores at both ends of the int range test that the
// top-three text keeps every byte.
TEST_F(RankingDialogTest, TheTopThreeOfTheLongestRecordsAreShownWhole) {
    testsupport::WriteWholeFile("rank_data.dat",
              "abcdefghijklmnopqrs 0 2147483647\n가나다라마바사아자x -5 -2147483648\nzzzzzzzzzzzzzzzzzzz 0 -2147483648");
    table.Init();
    Run(0, {testsupport::PressEnter()});
    EXPECT_EQ(g_top3,
              "1st. abcdefghijklmnopqrs - 2147483647 \n2nd. 가나다라마바사아자x - -2147483648 \n"
              "3rd. zzzzzzzzzzzzzzzzzzz - -2147483648");
}

}  // namespace
