// The jigsaw on the kit's PC where the script does not go: without the
// memory for its pieces it starts no graphics and says so for three
// seconds; left alone in the game it leaves at the idle timeout without
// the finish image.
#include <gtest/gtest.h>

#include "demo/sections/jigsaw/jigsaw_layout.h"
#include "demo/sections/jigsaw/jigsaw_section.h"
#include "lib/driverinterface/driver_info.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

class JigsawSectionTest : public testing::KitSessionTest {
public:
    JigsawSectionTest() {
        // The heap taken until less than the piece store is left.
        addProgram("JIGSHORT", [](Framework& fw, const std::string&) {
            while (fw.process.heap.alloc(jigsaw::kStoreBytes)) {
            }
            fw.driver.GetInfo();
            const uint16_t mode = fw.driver.infoWord(vtdrvr::info::kMode);
            JigsawSection(fw);
            fw.driver.GetInfo();
            return fw.driver.infoWord(vtdrvr::info::kMode) == mode && fw.VideoMode() == 3 ? 0 : 1;
        });
        // Left in text mode with the console's attribute as it was (the
        // section's last texts are written in colour 0).
        addProgram("JIGSAW", [](Framework& fw, const std::string&) {
            fw.console.TextAttr = 0x1E;
            JigsawSection(fw);
            return fw.VideoMode() == 3 && fw.console.TextAttr == 0x1E ? 0 : 1;
        });
    }

    // A tap at pixel (x, y) of the 320x200 screen.
    void tap320(int x, int y) {
        session->fingerDown((x + 0.5) / 320, (y + 0.5) / 200);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(300 * kMillisecond));
    }
};

TEST_F(JigsawSectionTest, ShortOfMemoryItSaysSoForThreeSecondsInTextMode) {
    session->queueCommand("C:\\JIGSHORT");
    ASSERT_TRUE(session->runFor(kSecond));
    EXPECT_TRUE(screenHas(" Not enough memory to run this demo. "));
    ASSERT_TRUE(session->runFor(1500 * kMillisecond));
    EXPECT_TRUE(screenHas("Not enough memory"));
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
    EXPECT_FALSE(screenHas("Not enough memory"));
}

TEST_F(JigsawSectionTest, TheIdleTimeoutInTheGameLeavesWithoutTheFinish) {
    session->queueCommand("C:\\JIGSAW");
    ASSERT_TRUE(session->runFor(6 * kSecond));
    tap320(300, 10);  // the game starts
    // A minute to the prompt, fifteen seconds unanswered: still there just
    // before, gone at once after (the finish would take seconds).
    ASSERT_TRUE(session->runFor(74 * kSecond));
    VideoFrame f;
    session->frame(f);
    EXPECT_EQ(f.width, 320);
    ASSERT_TRUE(session->runUntilIdle(2 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
}

}  // namespace
}  // namespace vt::vtshow
