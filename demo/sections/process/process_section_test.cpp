// The process control on the kit's PC where it does more than follow its
// buttons one report at a time: the fill lasts only while the finger stays
// on its button (a finger that slides off ends it, stream and all); a
// button shows released once the finger has left it for no button at all;
// a hold on STOP entered by sliding from another button counts its five
// seconds from there; and a stopped machine's flow buttons stay frozen when
// the tank is filled.
#include <gtest/gtest.h>

#include "demo/sections/process/process_layout.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow::process {
namespace {

class ProcessSectionTest : public vt::testing::BootedSessionTest {
public:
    ProcessSectionTest() : BootedSessionTest(kitShell()) {}

    void SetUp() override {
        boot();
        session->queueCommand("VTSHOW");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        // The menu's process control tile.
        session->fingerDown(80.5 / 640, 100.5 / 480);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(1 * kSecond));
        ASSERT_EQ(picture().width, 320);
    }

protected:
    void touch(int x, int y) { session->fingerDown((x + 0.5) / 320, (y + 0.5) / 200); }
    void lift() { session->fingerUp(); }
    void wait(Nanos d) { ASSERT_TRUE(session->runFor(d)); }

    VideoFrame picture() {
        VideoFrame f;
        session->frame(f);
        return f;
    }
    // The pixel's colour now.
    uint32_t at(int x, int y) { return picture().at(x, y); }
    // Whether button b shows its released, pressed or disabled image: the
    // face's colour in its middle's row, compared with a button known to
    // be in that state.
    uint32_t face(int b) {
        const ButtonImages& i = kButtonImages[size_t(b)];
        return at(i.x + 3, i.y + 3);
    }
};

TEST_F(ProcessSectionTest, TheFillEndsWhenTheFingerSlidesOffItsButton) {
    const uint32_t emptyGlass = at(80, 75), releasedFill = face(kFillButton);
    touch(24, 70);
    wait(100 * kMillisecond);
    // Filling: the product pours down the glass, the button is pressed.
    const uint32_t product = at(80, 75);
    EXPECT_NE(product, emptyGlass);
    EXPECT_NE(face(kFillButton), releasedFill);
    // Off the button onto the wall (no zone), still touching: the stream
    // stops and the button comes up.
    touch(150, 165);
    wait(300 * kMillisecond);
    EXPECT_EQ(face(kFillButton), releasedFill);
    // The tank rose above the stream's foot only if it filled that far: in
    // any case nothing of the stream is left above the product.
    const VideoFrame f = picture();
    int top = kTankBottom;
    while (top > kTankTop && f.at(80, top - 1) == product) --top;
    for (int y = kTankTop; y < top; ++y) EXPECT_EQ(f.at(80, y), emptyGlass) << "y " << y;
    lift();
    wait(300 * kMillisecond);
    EXPECT_EQ(face(kFillButton), releasedFill);
}

TEST_F(ProcessSectionTest, AButtonLeftForNoButtonShowsReleased) {
    // FLOW down pressed, the finger slid off onto the wall below it, then
    // lifted there.
    const uint32_t released = face(kSpeedDownButton);
    touch(265, 70);
    wait(200 * kMillisecond);
    EXPECT_NE(face(kSpeedDownButton), released);
    touch(265, 100);
    wait(500 * kMillisecond);
    EXPECT_EQ(face(kSpeedDownButton), released) << "still on the wall";
    lift();
    wait(300 * kMillisecond);
    EXPECT_EQ(face(kSpeedDownButton), released) << "lifted";
}

TEST_F(ProcessSectionTest, AHoldEnteredBySlidingCountsFromThereAndStoppedStaysFrozen) {
    const uint32_t releasedFlow = face(kSpeedUpButton);
    // On START (disabled: the machine runs) for six seconds, then slid onto
    // STOP: the hold starts there (its lamp shows 5), the machine still
    // runs.
    touch(226, 46);
    wait(6 * kSecond);
    touch(266, 46);
    wait(600 * kMillisecond);
    EXPECT_EQ(at(kStopDigitX, kDigitY + 1), VideoFrame::rgba(0xFF, 0xFF, 0xFF)) << "the 5's stroke";
    EXPECT_EQ(face(kSpeedUpButton), releasedFlow);
    // Five seconds on, the machine stops; lifted, STOP and the flow
    // buttons go grey.
    wait(5 * kSecond);
    lift();
    wait(300 * kMillisecond);
    const uint32_t disabled = face(kSpeedUpButton);
    EXPECT_NE(disabled, releasedFlow);
    EXPECT_EQ(face(kStopButton), face(kSpeedDownButton));
    // Filling the stopped machine's tank (still low) leaves its flow
    // buttons frozen.
    touch(24, 70);
    wait(500 * kMillisecond);
    lift();
    wait(300 * kMillisecond);
    EXPECT_EQ(face(kSpeedUpButton), disabled);
    EXPECT_EQ(face(kSpeedDownButton), disabled);
}

}  // namespace
}  // namespace vt::vtshow::process
