#include <gtest/gtest.h>

#include <vector>

#include "GameApp.h"
#include "InputManager.h"
#include "ole32/ComObject.h"
#include "support/Desktop.h"

namespace {

// One delivered call: a key change, or the mouse state (key -1).
struct Call {
    int action;
    int key;
    BYTE leftButton;
    bool operator==(const Call& other) const {
        return action == other.action && key == other.key && leftButton == other.leftButton;
    }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    if (call.key < 0) return out << "OnMouse(left " << int(call.leftButton) << ")";
    return out << "OnKey(" << call.action << ", 0x" << std::hex << call.key << std::dec << ")";
}

const Call Down(int key) {
    return Call{INPUT_KEY_DOWN, key, 0};
}
const Call Up(int key) {
    return Call{INPUT_KEY_UP, key, 0};
}
const Call Mouse(BYTE left = 0) {
    return Call{0, -1, left};
}

class RecordingListener : public InputListener {
public:
    void OnKey(int action, int key) override { calls.push_back(Call{action, key, 0}); }
    void OnMouse(DIMOUSESTATE state) override { calls.push_back(Call{0, -1, state.rgbButtons[0]}); }
    // What came since the previous Take.
    std::vector<Call> Take() {
        std::vector<Call> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<Call> calls;
};

// The game's window, an input manager bound to it, and a listener; input comes from the desktop.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.MainWindow::Create());
        window_ = app_.GetHWND();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        input_.Release();
        EXPECT_EQ(layer::LiveComObjects(), 0);
        testsupport::EndWindow(window_);
        app_.MainWindow::Release();
    }
    void Start() {
        ASSERT_TRUE(input_.Init());
        input_.SetListener(&listener_);
    }
    std::vector<Call> Poll() {
        input_.Poll();
        return listener_.Take();
    }

    GameApp app_;
    HWND window_ = NULL;
    InputManager input_;
    RecordingListener listener_;
};

using Calls = std::vector<Call>;

TEST_F(InputManagerTest, HeldKeyGivesOnePressAndOneRelease) {
    Start();
    testsupport::PushDikKey(DIK_A, true);
    EXPECT_EQ(Poll(), (Calls{Down(DIK_A), Mouse()}));
    EXPECT_EQ(Poll(), (Calls{Mouse()}));  // OnMouse in every frame, the mouse still
    EXPECT_EQ(Poll(), (Calls{Mouse()}));
    testsupport::PushDikKey(DIK_A, false);
    EXPECT_EQ(Poll(), (Calls{Up(DIK_A), Mouse()}));
    EXPECT_EQ(Poll(), (Calls{Mouse()}));
}

TEST_F(InputManagerTest, KeysOfOneFrameComeInKeyCodeOrderBeforeTheMouse) {
    Start();
    testsupport::PushDikKey(DIK_ESCAPE, true);
    testsupport::PushDikKey(DIK_SPACE, true);
    Poll();
    testsupport::PushDikKey(DIK_A, true);       // 0x1E
    testsupport::PushDikKey(DIK_SPACE, false);  // 0x39
    testsupport::PushDikKey(DIK_W, true);       // 0x11
    testsupport::PushDikKey(DIK_ESCAPE, false); // 0x01
    testsupport::PushDikKey(DIK_Q, true);       // 0x10
    testsupport::PushDiButton(0, true);
    EXPECT_EQ(Poll(), (Calls{Up(DIK_ESCAPE), Down(DIK_Q), Down(DIK_W), Down(DIK_A), Up(DIK_SPACE), Mouse(0x80)}));
}

TEST_F(InputManagerTest, LostKeyboardReacquiredReportsHeldKeysReleasedThenPressedAgain) {
    Start();
    testsupport::PushDikKey(DIK_B, true);
    testsupport::PushDikKey(DIK_A, true);
    EXPECT_EQ(Poll(), (Calls{Down(DIK_A), Down(DIK_B), Mouse()}));
    testsupport::PushFocus(window_, false);
    testsupport::PushFocus(window_, true);  // back before the next frame: the read fails, Acquire works
    EXPECT_EQ(Poll(), (Calls{Up(DIK_A), Up(DIK_B), Mouse()}));
    EXPECT_EQ(Poll(), (Calls{Down(DIK_A), Down(DIK_B), Mouse()}));
}

TEST_F(InputManagerTest, FailedReacquireDeliversNothingUntilTheFocusReturns) {
    Start();
    testsupport::PushDikKey(DIK_A, true);
    EXPECT_EQ(Poll(), (Calls{Down(DIK_A), Mouse()}));
    testsupport::PushFocus(window_, false);
    testsupport::PushDikKey(DIK_A, false);
    testsupport::PushDikKey(DIK_B, true);
    EXPECT_EQ(Poll(), Calls{});
    EXPECT_EQ(Poll(), Calls{});
    testsupport::PushFocus(window_, true);
    EXPECT_EQ(Poll(), (Calls{Up(DIK_A), Mouse()}));  // re-acquired: the cleared buffer of the failed read
    EXPECT_EQ(Poll(), (Calls{Down(DIK_B), Mouse()}));
}

// Both devices fail to acquire in Init; with the focus back the keyboard recovers through Poll, but
// the mouse read fails with DIERR_NOTACQUIRED, which is not re-acquired: every poll ends there.
TEST_F(InputManagerTest, MouseReadFailingOtherThanLostEndsThePollWithoutReacquiring) {
    IDirectInput8A* watching = NULL;  // follows the input already, so the focus loss is seen
    ASSERT_EQ(DirectInput8Create(GetModuleHandleA(NULL), 0x0800, IID_IDirectInput8A, (void**)&watching, NULL),
              DI_OK);
    testsupport::PushFocus(window_, false);
    Start();
    watching->Release();
    testsupport::PushFocus(window_, true);
    testsupport::PushDikKey(DIK_A, true);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Poll(), Calls{}) << frame;
}

TEST_F(InputManagerTest, WithoutListenerThePreviousKeysFreeze) {
    Start();
    testsupport::PushDikKey(DIK_A, true);
    EXPECT_EQ(Poll(), (Calls{Down(DIK_A), Mouse()}));
    input_.SetListener(NULL);
    testsupport::PushDikKey(DIK_A, false);
    testsupport::PushDikKey(DIK_B, true);
    input_.Poll();
    input_.Poll();
    EXPECT_EQ(listener_.Take(), Calls{});
    input_.SetListener(&listener_);
    EXPECT_EQ(Poll(), (Calls{Up(DIK_A), Down(DIK_B), Mouse()}));
}

TEST(InputManagerWithoutWindow, FailedInitLeavesPollDoingNothing) {
    GameApp app;  // its window never made: the devices cannot be bound to it
    InputManager input;
    RecordingListener listener;
    EXPECT_FALSE(input.Init());
    input.SetListener(&listener);
    testsupport::PushDikKey(DIK_A, true);
    input.Poll();
    EXPECT_EQ(listener.Take(), Calls{});
    input.Release();
    EXPECT_EQ(layer::LiveComObjects(), 0);
}

}  // namespace
