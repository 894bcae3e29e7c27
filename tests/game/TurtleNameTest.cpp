#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "Turtle.h"
#include "TurtleWorld.h"

namespace {

using turtletest::TurtleWorld;

// The first seed from 1 on whose first two draws give the person index i of count candidates and,
// when adjective is not -1, the adjective index.
unsigned SeedFor(int i, int count, int adjective = -1) {
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        int first = rand() % count;
        int second = rand() % 133;
        if (first == i && (adjective == -1 || second == adjective)) return seed;
    }
}

// Picks the names of a bare turtle after seeding the generator.
std::string PickName(Turtle* turtle, unsigned seed) {
    srand(seed);
    turtle->PickNames();
    return turtle->GetName();
}

bool IsBuiltInName(const char* name) {
    size_t length = strlen(name);
    if (length != 6 && length != 8) return false;
    for (size_t i = 0; i < length; i++) {
        if ((unsigned char)name[i] < 0x81) return false;
    }
    return true;
}

using TurtleNames = TurtleWorld;

TEST_F(TurtleNames, WithoutRankingNamesEveryPersonNameIsBuiltInAndEachPickDrawsTwice) {
    Turtle turtle;
    std::vector<std::string> seen;
    for (int i = 0; i < 30; i++) {
        srand(SeedFor(i, 30));
        turtle.PickNames();
        int next = rand();
        srand(SeedFor(i, 30));
        rand();
        rand();
        EXPECT_EQ(next, rand()) << "two draws";
        EXPECT_TRUE(IsBuiltInName(turtle.GetName())) << i;
        for (const std::string& earlier : seen) EXPECT_NE(earlier, turtle.GetName()) << i;
        seen.push_back(turtle.GetName());
        EXPECT_GT(strlen(turtle.GetAdjective()), 0u);
    }
}

TEST_F(TurtleNames, RankingNamesFollowTheThirtyBuiltInOnes) {
    SetRankingNames({"first", "second", "third"});
    ASSERT_EQ(ranking_.GetCount(), 3);
    Turtle turtle;
    EXPECT_TRUE(IsBuiltInName(PickName(&turtle, SeedFor(29, 33)).c_str()));
    EXPECT_EQ(PickName(&turtle, SeedFor(30, 33)), "first");
    EXPECT_EQ(PickName(&turtle, SeedFor(32, 33)), "third");
}

TEST_F(TurtleNames, ALongRankingNameKeepsFifteenBytesOfWholeCharacters) {
    const struct {
        const char* stored;
        const char* kept;
    } cases[] = {
        {"abcdefghijklmnopqrs", "abcdefghijklmno"},
        {"a가나다라마바사아자", "a가나다라마바사"},  // 19 bytes, cut after a whole character
        {"ab가나다라마바사아", "ab가나다라마바"},    // a cut at 15 would split the seventh
        {"가나다라마바사", "가나다라마바사"},        // 14 bytes fit as they are
    };
    for (const auto& c : cases) {
        SetRankingNames({c.stored});
        Turtle turtle;
        std::string adjective;
        unsigned seed = SeedFor(30, 31, 131);
        EXPECT_EQ(PickName(&turtle, seed), c.kept) << c.stored;
        // Entry 131 is the one adjective of exactly 15 bytes.
        EXPECT_STREQ(turtle.GetAdjective(), "이빨에 초콜릿낀");
        EXPECT_EQ(strlen(turtle.GetAdjective()), 15u);
    }
}

TEST_F(TurtleNames, EveryAdjectiveFitsItsField) {
    Turtle turtle;
    for (int j = 0; j < 133; j++) {
        srand(SeedFor(0, 30, j));
        turtle.PickNames();
        size_t length = strlen(turtle.GetAdjective());
        EXPECT_GT(length, 0u) << j;
        EXPECT_LE(length, 15u) << j;
    }
}

}  // namespace
