// The keyboard's character selection and its type-o-matic schedule; on the
// kit's PC, the pop-ups over the keyboard putting back every cell.
#include <gtest/gtest.h>

#include "demo/sections/keyboard/keyboard_section.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

TEST(KeyboardSection, KeyCharacterByValueShiftAndCapsLock) {
    struct Case {
        int value;
        bool shift, capsLock;
        char typed;
    };
    const Case cases[] = {
        {0, false, false, 'q'},   {0, true, false, 'Q'},   {0, false, true, 'Q'},  {0, true, true, 'Q'},
        {9, false, false, 'p'},   {10, false, false, 'a'}, {18, true, false, 'L'}, {19, false, true, 'Z'},
        {25, false, false, 'm'},  {25, false, true, 'M'},  // the last letter
        {26, false, false, '1'},  {26, true, false, '!'},   // Caps Lock leaves the digits alone
        {26, false, true, '1'},   {35, true, false, ')'},  {36, true, false, '_'}, {37, false, false, '='},
        {38, true, false, '{'},   {39, false, true, ']'},  {40, true, false, ':'}, {41, true, false, '"'},
        {41, false, false, '\''}, {42, true, false, '<'},  {43, false, false, '.'}, {44, true, false, '?'},
        {44, false, false, '/'},  {45, false, false, ' '}, {45, true, true, ' '},  // the space bar
        {-1, false, false, 0},    {46, true, false, 0},    // outside the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCharacter(c.value, c.shift, c.capsLock), c.typed)
            << "value " << c.value << " shift " << c.shift << " caps " << c.capsLock;
}

// A key held from tick 1000 and asked about every tick (the touch stream
// is faster than the clock): how many times it has been entered by each
// tick, and that a release starts the next key slow again.
TEST(KeyboardSection, KeyRepeatSlowThenFastThenEveryTick) {
    struct Case {
        uint32_t held;  // ticks since the press
        int repeats;
    };
    const Case cases[] = {
        {17, 0}, {18, 1},                     // the first repeat after 18 ticks
        {20, 1}, {21, 2}, {24, 3},            // then every 3
        {60, 15}, {62, 15}, {63, 16},         // 15 repeats at 3 ticks, the 16th too
        {64, 17}, {65, 18}, {100, 53},        // then every tick
    };
    constexpr uint32_t kPressed = 1000;
    for (const Case& c : cases) {
        KeyRepeat repeat;
        repeat.Press(kPressed);
        int entered = 0;
        for (uint32_t now = kPressed; now <= kPressed + c.held; ++now) entered += repeat.Due(now) ? 1 : 0;
        EXPECT_EQ(entered, c.repeats) << c.held << " ticks";
        EXPECT_EQ(repeat.count(), c.repeats);
    }

    KeyRepeat repeat;
    repeat.Press(0);
    for (uint32_t now = 0; now <= 70; ++now) repeat.Due(now);
    repeat.Release();
    EXPECT_EQ(repeat.count(), 0);
    repeat.Press(200);
    EXPECT_FALSE(repeat.Due(217));
    EXPECT_TRUE(repeat.Due(218));
    EXPECT_FALSE(repeat.Due(220));
}

// VTSHOW on the kit's PC, in the keyboard section with a line typed.
class KeyboardScreenTest : public testing::BootedSessionTest {
public:
    KeyboardScreenTest() : BootedSessionTest(kitShell()) {}
    void SetUp() override {
        boot();
        session->queueCommand("VTSHOW");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        touchAt((240 + 0.5) / 640, (420 + 0.5) / 480);  // the menu's keyboard tile
        ASSERT_TRUE(session->runFor(2 * kSecond));
        ASSERT_TRUE(screenHas("VANTOR Keyboard"));
        tap(10, 17);  // "a"
        tap(77, 17);  // Return
        tap(16, 17);  // "s"
    }
    // A tap on the cell of 1-based column x and row y.
    void tap(int x, int y) { touchAt((x - 0.5) / 80, (y - 0.5) / 25); }
    void touchAt(double glassX, double glassY) {
        session->fingerDown(glassX, glassY);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(300 * kMillisecond));
    }
};

TEST_F(KeyboardScreenTest, TheInstructionsAndTheIdlePromptPutBackEveryCell) {
    ASSERT_EQ(session->screen().charAt(2, 5), 'a');  // row 6 after Return
    ASSERT_EQ(session->screen().charAt(2, 6), 's');
    const auto before = session->screen().cells;

    tap(8, 2);  // HELP
    ASSERT_TRUE(screenHas("KEYBOARD INSTRUCTIONS"));
    tap(16, 17);  // "s", outside the instructions: nothing
    tap(40, 14);  // on the instructions: closed
    EXPECT_FALSE(screenHas("KEYBOARD INSTRUCTIONS"));
    EXPECT_EQ(session->screen().cells, before);

    ASSERT_TRUE(session->runFor(61 * kSecond));
    ASSERT_TRUE(screenHas("if you need more time"));
    tap(16, 17);  // answers the prompt; not typed
    EXPECT_FALSE(screenHas("if you need more time"));
    EXPECT_EQ(session->screen().cells, before);

    tap(73, 2);  // QUIT
    ASSERT_TRUE(session->runFor(2 * kSecond));
    EXPECT_FALSE(screenHas("VANTOR Keyboard"));
    EXPECT_TRUE(session->commandRunning());  // back at the menu
}

}  // namespace
}  // namespace vt::vtshow
