// TAPDEMO driven by taps through TAPSTER and VTDRVR, and from the keyboard
// alone without TAPSTER.
#include "tapster/menu_demo.h"

#include <gtest/gtest.h>

#include "tapster/target_file.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

// TAPDEMO.EXE and TAPDEMO.BIN come with the kit in C:\TOUCH.
class TapdemoTest : public TapsterTest {
protected:
    void startDemo() {
        session->queueCommand("TAPDEMO");
        ASSERT_TRUE(session->runFor(500 * kMillisecond)) << session->endMessage();
        ASSERT_TRUE(screenHas("Tapster demonstration"));
    }
    void settle() { ASSERT_TRUE(session->runFor(300 * kMillisecond)) << session->endMessage(); }
};

TEST(TapdemoTargetTest, OneZoneABoxTypingItsKey) {
    auto file = tapdemoTargetFile();
    ASSERT_EQ(file.size(), 42u + 4 * 40);
    EXPECT_EQ(file[0x28], 4);
    EXPECT_EQ(file[42 + 0], 26);      // X1 of the first box
    EXPECT_EQ(file[42 + 2], 55);      // X2
    EXPECT_EQ(file[42 + 4], 6);       // Y1
    EXPECT_EQ(file[42 + 6], 8);       // Y2
    EXPECT_EQ(file[42 + 20], '1');
    EXPECT_EQ(file[42 + 21], 0);
    EXPECT_EQ(file[42 + 3 * 40 + 20], 'Q');
}

TEST_F(TapdemoTest, TapsChooseFromTheMenu) {
    install();
    startDemo();
    EXPECT_TRUE(screenHas("Touch a choice, or press its key."));
    markTones();
    tapCell(40, 11);  // the Tea box
    settle();
    EXPECT_TRUE(screenHas("You chose Tea."));
    tapCell(30, 7);  // Coffee
    settle();
    EXPECT_TRUE(screenHas("You chose Coffee."));
    EXPECT_FALSE(screenHas("\xFF")) << "a command reached the screen";
    // A key pressed while Tapster waits for a touch answers too.
    session->typeText("3");
    settle();
    EXPECT_TRUE(screenHas("You chose Juice."));
    tapCell(50, 19);  // Quit
    finish();
    EXPECT_EQ(session->lastExitCode(), 0);
    // The transcript of standard output holds the commands too (Tapster
    // kept them off the screen), so the last line ends with the message.
    ASSERT_FALSE(session->stdoutLines().empty());
    EXPECT_TRUE(session->stdoutLines().back().ends_with("Tapster demonstration ended."));
    EXPECT_TRUE(screenHas("Tapster demonstration ended."));
    EXPECT_EQ(errorBeeps(), 0) << "the target loaded and every command was understood";
}

TEST_F(TapdemoTest, WithoutTapsterTheKeysAlone) {
    startDemo();
    EXPECT_TRUE(screenHas("Tapster is not installed: press a choice's key."));
    session->typeText("2");
    settle();
    EXPECT_TRUE(screenHas("You chose Tea."));
    session->typeText("x");
    settle();
    EXPECT_TRUE(screenHas("Not a choice: x"));
    session->typeText("q");
    finish();
    EXPECT_EQ(session->lastExitCode(), 0);
}

}  // namespace
}  // namespace vt::tapster::testing
