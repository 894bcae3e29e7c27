#pragma once

// The made pictures and sounds (the build's data/ folder), copied into the working folder, so that the
// game finds its files there as it does in its run folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace testsupport {

inline void CopyGameData(const std::string& to) {
    namespace fs = std::filesystem;
    const fs::path from = BinaryDir() + "/data";
    int copied = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".dds" && ext != ".wav" && ext != ".mid") continue;
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::overwrite_existing, error);
        copied += !error;
    }
    EXPECT_EQ(copied, 18) << "the made pictures and sounds in " << from;
}

}  // namespace testsupport
