#include <gtest/gtest.h>

#include <errno.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GraphicsDevice.h"
#include "Sprite.h"
#include "TextureManager.h"
#include "layer/CallLog.h"
#include "support/DdsWriter.h"
#include "support/TempDir.h"

namespace {

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Create());
        ASSERT_TRUE(graphics_.Init());
        ASSERT_TRUE(textures_.Init());
    }
    void TearDown() override {
        textures_.Release();
        graphics_.Release();
    }
    void Picture(const std::string& name) {
        ASSERT_TRUE(ddswriter::WriteFile(dir_.File(name), ddswriter::Argb(2, 2, {1, 2, 3, 4})));
    }

    testsupport::TempDir dir_;
    GameApp app_;
    GraphicsDevice graphics_;
    TextureManager textures_;
};

TEST_F(TextureManagerTest, SlotsInOrderReusedIgnoringCase) {
    Picture("a.dds");
    Picture("b.dds");
    Picture("c.dds");
    EXPECT_EQ(textures_.LoadTexture("a.dds"), 0);
    EXPECT_EQ(textures_.LoadTexture("b.dds"), 1);
    EXPECT_EQ(textures_.LoadTexture("A.DDS"), 0);
    EXPECT_EQ(textures_.LoadTexture("b.dds"), 1);
    EXPECT_NE(textures_.GetTexture(0), nullptr);
    EXPECT_NE(textures_.GetTexture(1), nullptr);
    EXPECT_NE(textures_.GetTexture(0), textures_.GetTexture(1));
    EXPECT_EQ(textures_.LoadTexture("c.dds"), 2) << "a name asked for again loaded nothing";
}

// Tried and traced again every time, but said only once: the missing file by name and folder, the
// trace line once and then its count.
TEST_F(TextureManagerTest, FailedLoadTakesNoSlotAndIsTracedEachTime) {
    Picture("a.dds");
    Picture("c.dds");
    EXPECT_EQ(textures_.LoadTexture("a.dds"), 0);
    testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 10; ++attempt) {
        EXPECT_EQ(textures_.LoadTexture("missing.dds"), -1);
        EXPECT_EQ(textures_.GetTexture(1), nullptr);
    }
    std::istringstream said(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(said, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(program_invocation_short_name) + ": the picture \"missing.dds\" in " +
                            dir_.Path() + " cannot be loaded: no such file");
    EXPECT_NE(lines[1].find("TextureManager"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], lines[1] + " [10 times]");
    EXPECT_EQ(textures_.LoadTexture("c.dds"), 1);
}

// The trace of a failed load names the picture, whether it is missing or cannot be read as one.
TEST_F(TextureManagerTest, TheTraceOfAFailedLoadNamesThePicture) {
    std::ofstream(dir_.File("damaged.dds"), std::ios::binary) << "DDS but nothing a picture needs";
    std::ofstream(dir_.File("empty.dds"), std::ios::binary);
    for (const char* name : {"damaged.dds", "empty.dds", "nowhere.dds"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(textures_.LoadTexture(name), -1);
        std::istringstream said(testing::internal::GetCapturedStderr());
        std::string trace;
        for (std::string line; std::getline(said, line);) {
            if (line.find("TextureManager") != std::string::npos) trace = line;
        }
        EXPECT_NE(trace.find(std::string("): ") + name + " hr=0x"), std::string::npos) << trace;
    }
}

TEST_F(TextureManagerTest, MissingPictureLeavesTheSpriteUndrawnAndTheGameGoesOn) {
    Sprite sprite;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sprite.LoadTexture("gameover.dds"));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    std::vector<std::string> log;
    layer::LogCallsInto(&log);
    graphics_.BeginFrame();
    sprite.Update();
    sprite.Draw();
    graphics_.EndFrame();
    layer::LogCallsInto(nullptr);
    for (const std::string& call : log) EXPECT_NE(call.rfind("sprite ", 0), 0u) << call;
    EXPECT_FALSE(log.empty()) << "the frame was cleared and presented";
}

TEST_F(TextureManagerTest, FiftySlotsAndNamesBelowTwoHundredSixty) {
    for (int i = 0; i <= 50; ++i) Picture("t" + std::to_string(i) + ".dds");
    for (int i = 0; i < 50; ++i) ASSERT_EQ(textures_.LoadTexture(("t" + std::to_string(i) + ".dds").c_str()), i);
    testing::internal::CaptureStderr();
    EXPECT_EQ(textures_.LoadTexture("t50.dds"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a full table loads and traces nothing";
    EXPECT_EQ(textures_.LoadTexture("T49.DDS"), 49);
    for (int slot : {-1, 50, 1000}) EXPECT_EQ(textures_.GetTexture(slot), nullptr) << slot;
}

TEST_F(TextureManagerTest, NameOfTwoHundredSixtyIsRefused) {
    const std::string folder(200, 'd');
    std::filesystem::create_directory(dir_.File(folder));
    const std::string longest = folder + "/" + std::string(259 - 201 - 4, 'n') + ".dds";
    ASSERT_EQ(longest.size(), 259u);
    Picture(longest);
    Picture(longest + "x");
    EXPECT_EQ(textures_.LoadTexture(longest.c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(textures_.LoadTexture((longest + "x").c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(textures_.GetTexture(1), nullptr);
}

TEST(TextureManagerEmpty, NoSlotsWithoutPictures) {
    TextureManager textures;
    EXPECT_EQ(TextureManager::GetInstance(), &textures);
    for (int slot : {-1, 0, 49, 50}) EXPECT_EQ(textures.GetTexture(slot), nullptr) << slot;
}

}  // namespace
