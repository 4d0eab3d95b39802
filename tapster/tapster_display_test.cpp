// The display TAPSTER finds at installation, seen through what depends on
// it: which pictures "view" accepts (Hercules graphics only on a Hercules
// card, mode 13h not on a CGA, 640 x 480 not on an EGA, every BIOS mode but 9-12 on a colour VGA) and the cursor shape "set cursor on" gives
// (lines 10-11 on a monochrome screen, 6-7 on a colour one).
#include <gtest/gtest.h>

#include "lib/picture/picture_header.h"
#include "lib/picture/picture_test_support.h"
#include "platform/devices/video_settings.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

struct DisplayCase {
    Adapter adapter;
    int adapterClass;  // what TAPSTER should find
    uint16_t cursor;
    std::vector<std::pair<uint8_t, int>> pictures;  // mode, beeps
};

class TapsterDisplayTest : public TapsterTest, public ::testing::WithParamInterface<DisplayCase> {
public:
    void SetUp() override {
        SessionOptions o = options();
        o.profile.module<VideoSettings>().adapter = GetParam().adapter;
        o.timeLimit = 600 * kSecond;
        boot(o);
    }
};

TEST_P(TapsterDisplayTest, PicturesAndCursorFollowTheAdapter) {
    const DisplayCase& c = GetParam();
    for (auto [mode, beeps] : c.pictures) {
        picture::PictureHeader h = picture::testing::pictureHeader(mode, 1);
        uint32_t bytes = picture::dataBytes(h, c.adapterClass).value_or(100);
        tempDrive.write("M" + std::to_string(mode) + ".PIC", picture::testing::pictureFile(h, std::vector<uint8_t>(bytes, 0)));
    }
    install();
    uint16_t cursor = 0;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("su+"));
        Regs r;
        r.ax = 0x0300;
        m.intr(0x10, r);
        cursor = r.cx;
        return 0;
    };
    ASSERT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(cursor, c.cursor);
    for (auto [mode, beeps] : c.pictures) {
        body = [&, mode = mode](Machine& m, Process& p) {
            dosPrint(m, p, command("view c:\\m" + std::to_string(mode)));
            return 0;
        };
        markTones();
        ASSERT_EQ(exec("C:\\TPROG"), 0);
        EXPECT_EQ(errorBeeps(), beeps) << "mode " << int(mode);
        if (beeps == 0 && mode != 8) {  // Hercules graphics is no BIOS mode
            EXPECT_EQ(mem().rd8(FarPtr(0x40, 0x49)), mode);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, TapsterDisplayTest,
                         ::testing::Values(DisplayCase{Adapter::Hercules, 0, 0x0A0B, {{8, 0}, {0x13, 2}}},
                                           DisplayCase{Adapter::MDA, 1, 0x0A0B, {{7, 0}, {8, 2}}},
                                           DisplayCase{Adapter::CGA, 2, 0x0607, {{8, 2}, {0x13, 2}}},
                                           DisplayCase{Adapter::EGA, 3, 0x0607, {{0x0D, 0}, {0x12, 2}}},
                                           DisplayCase{Adapter::VGA, 4, 0x0607, {{0x13, 0}, {10, 2}}}));

}  // namespace
}  // namespace vt::tapster::testing
