#include <d3dx9.h>
#include <dxerr9.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DXTrace, WritesFileLineAndCodeToStandardError) {
    testing::internal::CaptureStderr();
    HRESULT hr = DXTraceA("sources/TextureManager.cpp", 42, D3DXERR_INVALIDDATA, "", FALSE);
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
    EXPECT_NE(trace.find("sources/TextureManager.cpp(42)"), std::string::npos) << trace;
    EXPECT_NE(trace.find("0x88760b59"), std::string::npos) << trace;
}

// A trace that repeats (a picture asked for in every frame) is written once, then counted at 10, 100
// and so on; another line between does not start it over.
TEST(DXTrace, ARepeatingTraceIsWrittenOnceThenCounted) {
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 1000; ++frame) {
        DXTraceA("sources/TextureManager.cpp", 7, D3DXERR_INVALIDDATA, "", FALSE);
        if (frame == 50) DXTraceA("sources/Other.cpp", 9, E_FAIL, "", FALSE);
    }
    std::string trace = testing::internal::GetCapturedStderr();
    const std::string line = "sources/TextureManager.cpp(7):  hr=0x88760b59";
    EXPECT_EQ(trace, line + "\n" + line + " [10 times]\n" + "sources/Other.cpp(9):  hr=0x80004005\n" + line +
                         " [100 times]\n" + line + " [1000 times]\n");
}

}  // namespace
