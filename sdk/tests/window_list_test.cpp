// The C library's records are the driver's, byte for byte: a window list
// written from C (windows.c, through vtclient.h's structures) is read back
// by the resident driver's own view of the records and searched by its zone
// lookup, and what the lookup writes into the windows is what the C
// program then reads from its structures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/zone_lookup.h"
#include "lib/driverinterface/window_records.h"
#include "sdk/tests/sdk_test_programs.h"

namespace vt::sdk {
namespace {

using namespace vt::vtdrvr;

class WindowListTest : public vt::vtdrvr::testing::DriverTest {};

std::string zoneText(const ZoneRecordView& zone) {
    std::string text;
    for (uint16_t off = kZoneApplicationBytes; off < kZoneRecordSize; ++off) text += char(zone.applicationByte(off));
    return text;
}

TEST_F(WindowListTest, AListWrittenFromCIsTheListTheDriverReads) {
    install();
    ASSERT_FALSE(HasFatalFailure());
    sdk::testing::copyTestProgram(tempDrive, "WINDOWS.COM");
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> out;
    pc->dos().setStdoutSink([&](const std::string& line) { out.push_back(line); });

    std::optional<int> exitCode;
    m().setTimeLimit(m().now() + 20 * kSecond);
    m().startGuest([&] { exitCode = pc->dos().exec("C:\\WINDOWS.COM", "", nullptr); });
    // Until the program has registered its list and waits for a key.
    while (out.empty() && m().runFor(10 * kMillisecond)) {
    }
    ASSERT_EQ(out, std::vector<std::string>{"window list set"}) << m().guestEndMessage();

    const FarPtr list = RecordView(mem(), driver->driverInfo()).far(info::kWindowList);
    ASSERT_FALSE(list.isNull());
    // SetWindowList took the first window's range at 0Ch as the translation range.
    EXPECT_EQ(RangeWords::read(mem(), driver->driverInfo() + info::kTranslationRange),
              (RangeWords{0, 639, 0, 479, 1, 15}));

    WindowRecordView first(mem(), list);
    EXPECT_EQ(mem().rd16(list + kWindowApplicationWord), 0xA55A);
    EXPECT_FALSE(first.disabled());
    EXPECT_TRUE(first.bounded());
    EXPECT_EQ(mem().rd8(list + kWindowKindFlags), 0x85);  // the program's bits beside the driver's
    EXPECT_EQ(std::string({char(first.applicationByte(0)), char(first.applicationByte(1)),
                           char(first.applicationByte(2)), char(first.applicationByte(3))}),
              "APP!");
    EXPECT_EQ(first.rangeWords(), (RangeWords{0, 639, 0, 479, 1, 15}));
    const WindowBounds bounds = first.bounds();
    EXPECT_EQ(std::vector<int>({bounds.originX, bounds.originY, bounds.width, bounds.height}),
              std::vector<int>({100, 100, 200, 100}));
    ASSERT_EQ(first.zoneCount(), 2);
    const ZoneRect one = first.zone(0).rect(), off = first.zone(1).rect();
    EXPECT_EQ(std::vector<int>({one.x1, one.x2, one.y1, one.y2}), std::vector<int>({0, 49, 0, 49}));
    EXPECT_FALSE(first.zone(0).disabled());
    EXPECT_EQ(zoneText(first.zone(0)), "zone one.......................");
    EXPECT_EQ(std::vector<int>({off.x1, off.x2, off.y1, off.y2}), std::vector<int>({60, 120, 10, 40}));
    EXPECT_TRUE(first.zone(1).disabled());

    ASSERT_FALSE(first.next().isNull());
    WindowRecordView second(mem(), first.next());
    EXPECT_EQ(mem().rd16(first.next() + kWindowApplicationWord), 0x0102);
    EXPECT_FALSE(second.bounded());
    EXPECT_EQ(mem().rd8(first.next() + kWindowKindFlags), 0x40);
    EXPECT_EQ(second.applicationByte(0), 9);
    EXPECT_EQ(second.applicationByte(3), 6);
    EXPECT_EQ(second.rangeWords(), (RangeWords{-1, -2, -3, -4, -5, -6}));
    EXPECT_TRUE(second.next().isNull());
    ASSERT_EQ(second.zoneCount(), 1);
    const ZoneRect two = second.zone(0).rect();
    EXPECT_EQ(std::vector<int>({two.x1, two.x2, two.y1, two.y2}), std::vector<int>({390, 410, 290, 310}));
    EXPECT_EQ(zoneText(second.zone(0)), "zone two.......................");

    // The driver's search over the C records: the disabled zone is passed
    // over inside the bounded window, which still keeps the point; zone 0
    // relative to the origin; a point beyond the bounded window reaches the
    // second window's absolute zone. Each writes its point into the window.
    struct Lookup {
        int16_t x, y, z;
        uint16_t untouch;
        int16_t window, zone;
    };
    const Lookup lookups[] = {{170, 120, 3, 0, 0, -1}, {120, 130, 7, 0, 0, 0}, {400, 300, 9, 1, 1, 0}};
    for (const Lookup& l : lookups) {
        ZoneHit hit = lookupZone(mem(), list, l.x, l.y, l.z, l.untouch);
        EXPECT_EQ(std::vector<int>({hit.windowIndex, hit.zoneIndex}), std::vector<int>({l.window, l.zone}))
            << l.x << "," << l.y;
    }

    m().post([&] { pc->keyboard().typeText("x"); });
    while (m().runFor(100 * kMillisecond)) {
    }
    EXPECT_EQ(m().guestEndMessage(), "");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(out, (std::vector<std::string>{"window list set", "first 120 130 7 0", "second 400 300 9 1"}));
}

}  // namespace
}  // namespace vt::sdk
