// The entry of every test program: each test starts on the layer as a fresh process would find it,
// whatever the tests before it left, so that a program passes run whole and in any order.
#include <gtest/gtest.h>

#include "layer/ProcessState.h"

namespace {

class FreshLayer : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { layer::ResetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLayer);
    return RUN_ALL_TESTS();
}
