// Touch zones from a table on the kit's PC: the records as the driver reads
// them (hand-worked bytes), and for touches on each zone, on a pop-up shown
// and hidden, inside a pop-up but in none of its zones and outside every
// zone, the window, kind and value the driver's search gives and the point
// it writes into the window where it stopped; the list taken back from the
// driver when it goes; the phase of each point of a touch as a poll reads
// it, and a key the poll took.
#include "demo/framework/zone_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lib/driverinterface/driver_info.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

// A bounded pop-up at (100, 100), 200 x 100, hidden until shown, over an
// unbounded main window; both as the graphics sections mark them (word 00h
// 1, bytes 08h-0Bh 12h 00h 00h 00h).
constexpr vtdrvr::RangeWords kScreen{0, 639, 0, 479, 1, 15};
constexpr TouchZone kPopupZones[] = {{0, 49, 0, 49, 11, 1}, {50, 99, 0, 49, 11, 2}};
constexpr TouchZone kMainZones[] = {{0, 99, 0, 99, 1, 1}, {100, 299, 100, 199, 2, 7}, {500, 639, 400, 479, 7, 0}};
constexpr WindowSpec kWindows[] = {
    {.range = kScreen,
     .zones = kPopupZones,
     .bounded = true,
     .disabled = true,
     .bounds = {100, 100, 200, 100},
     .word0 = 1,
     .bytes08 = {0x12}},
    {.range = kScreen, .zones = kMainZones, .word0 = 1, .bytes08 = {0x12}},
};
constexpr int kPopup = 0, kMain = 1;

static_assert(windowListBytes(kWindows) == 42 + 2 * 40 + 42 + 3 * 40);

struct Step {
    bool popupShown;
    int x, y;            // where the finger goes
    int window, zone;    // what the search gives
    uint8_t kind, value;
};
constexpr Step kSteps[] = {
    {false, 50, 50, kMain, 0, 1, 1},
    {false, 150, 150, kMain, 1, 2, 7},   // under the hidden pop-up
    {true, 120, 120, kPopup, 0, 11, 1},  // the pop-up shown takes it
    {true, 170, 130, kPopup, 1, 11, 2},
    {true, 250, 170, kPopup, -1, 0, 0},  // inside the pop-up, in none of its zones: captured
    {false, 250, 170, kMain, 1, 2, 7},   // hidden again: through to the main window
    {false, 400, 300, kMain, -1, 0, 0},  // outside every zone: the last window visited
    {false, 600, 450, kMain, 2, 7, 0},
};

class ZoneWindowsTest : public testing::KitSessionTest {
public:
    ZoneWindowsTest() {
        addProgram("ZONES", [this](Framework& fw, const std::string&) {
            {
                ZoneWindows windows(fw, kWindows);
                records = {fw.g.mem().read(windows.record(kPopup), 42 + 2 * 40),
                           fw.g.mem().read(windows.record(kMain), 42 + 3 * 40)};
                popupAt = windows.record(kPopup);
                mainAt = windows.record(kMain);
                fw.UseCalibration(kSlotVga16);
                fw.driver.SetMode(vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_ZONES);
                windows.Install();
                fw.driver.StartTouch();
                for (const Step& step : kSteps) {
                    if (step.popupShown)
                        windows.EnableWindow(kPopup);
                    else
                        windows.DisableWindow(kPopup);
                    ZoneTouch touch;
                    while (!windows.Poll(touch)) {
                    }
                    hits.push_back(touch);
                    points.push_back({windows.LastPoint(kPopup), windows.LastPoint(kMain)});
                }
                fw.driver.StopTouch();
            }
            fw.driver.GetInfo();
            listAfter = fw.g.mem().rdFar(fw.driver.driverInfo() + vtdrvr::info::kWindowList);
            return 0;
        });
        // Polls until three lifts, writing down each change of what the
        // reading says: N a touch's first point, C its later points (once
        // for a run of them), L its lift (L* a lift with no point of its
        // touch read), K a key taken. A control lets the second touch go
        // after its first later point, the third after every point.
        addProgram("PHASES", [this](Framework& fw, const std::string&) {
            ZoneWindows windows(fw, kWindows);
            fw.UseCalibration(kSlotVga16);
            fw.driver.SetMode(vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_ZONES);
            windows.Install();
            fw.driver.StartTouch();
            fw.EndTouch();
            const auto note = [this](const std::string& token) {
                if (!phases.ends_with(token)) phases += token;
            };
            bool letGo = false;
            for (int lifts = 0; lifts < 3;) {
                ZoneTouch t;
                const bool point = windows.Poll(t);
                if (t.keyTaken) note(" K");
                if (!point) continue;
                switch (t.phase) {
                    case TouchPhase::New: note(" N"); break;
                    case TouchPhase::Continues: note(" C"); break;
                    case TouchPhase::Lifted: note(t.afterLift ? " L*" : " L"), ++lifts; break;
                    case TouchPhase::None: note(" ?"); break;
                }
                if (t.untouch()) continue;
                if ((lifts == 1 && !letGo && t.phase == TouchPhase::Continues) || lifts == 2) {
                    letGo = true;
                    fw.EndTouch();
                }
            }
            fw.driver.StopTouch();
            return fw.console.KeyPressed() ? 1 : 0;
        });
    }

    std::vector<std::vector<uint8_t>> records;
    FarPtr popupAt, mainAt, listAfter{1, 1};
    std::vector<ZoneTouch> hits;
    std::vector<std::pair<vtdrvr::WindowPoint, vtdrvr::WindowPoint>> points;
    std::string phases;
};

TEST_F(ZoneWindowsTest, RecordsAsTheDriverReadsThem) {
    session->queueCommand("C:\\ZONES");
    ASSERT_TRUE(session->runFor(kSecond));
    ASSERT_EQ(records.size(), 2u);
    const uint8_t nextLow = uint8_t(mainAt.off), nextHigh = uint8_t(mainAt.off >> 8);
    const uint8_t segLow = uint8_t(mainAt.seg), segHigh = uint8_t(mainAt.seg >> 8);
    EXPECT_EQ(mainAt.linear() - popupAt.linear(), 42u + 2 * 40) << "the main window follows the pop-up's zones";
    const std::vector<uint8_t> popupHeader{
        0x01, 0x00, 0x01, 0x80,                          // word 00h 1; disabled; bounded
        nextLow, nextHigh, segLow, segHigh,              // the main window next
        0x12, 0x00, 0x00, 0x00,                          // bytes 08h-0Bh
        0x00, 0x00, 0x7F, 0x02, 0x00, 0x00, 0xDF, 0x01, 0x01, 0x00, 0x0F, 0x00,  // 0..639, 0..479, 1..15
        0x64, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x64, 0x00,  // origin (100, 100), 200 x 100
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // the driver's last point
        0x02, 0x00,                                      // two zones
    };
    EXPECT_EQ(std::vector<uint8_t>(records[0].begin(), records[0].begin() + 42), popupHeader);
    const std::vector<uint8_t> secondZone{0x32, 0x00, 0x63, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0x0B, 0x02};
    EXPECT_EQ(std::vector<uint8_t>(records[0].begin() + 42 + 40, records[0].begin() + 42 + 40 + 12), secondZone);
    for (size_t i = 42 + 40 + 12; i < records[0].size(); ++i) EXPECT_EQ(records[0][i], 0) << "byte " << i;
    const std::vector<uint8_t> mainHeader{0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0x12, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(records[1].begin(), records[1].begin() + 12), mainHeader)
        << "unbounded, enabled, the end of the list";
    EXPECT_EQ(records[1][0x28], 3);
    const std::vector<uint8_t> quitZone{0xF4, 0x01, 0x7F, 0x02, 0x90, 0x01, 0xDF, 0x01, 0x00, 0x00, 0x07, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(records[1].begin() + 42 + 80, records[1].begin() + 42 + 80 + 12), quitZone);
}

TEST_F(ZoneWindowsTest, KindAndValueOfEveryTouch) {
    session->queueCommand("C:\\ZONES");
    ASSERT_TRUE(session->runFor(kSecond));
    for (const Step& step : kSteps) tap(step.x, step.y);
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
    ASSERT_EQ(hits.size(), std::size(kSteps));
    auto near = [](const vtdrvr::WindowPoint& p, int x, int y) {
        return std::abs(p.x - x) <= 2 && std::abs(p.y - y) <= 2;
    };
    for (size_t i = 0; i < hits.size(); ++i) {
        const Step& step = kSteps[i];
        const ZoneTouch& hit = hits[i];
        SCOPED_TRACE(::testing::Message() << "touch " << i + 1 << " at " << step.x << "," << step.y);
        EXPECT_EQ(hit.window, step.window);
        EXPECT_EQ(hit.zone, step.zone);
        EXPECT_EQ(hit.inZone(), step.zone >= 0);
        EXPECT_EQ(hit.kind, step.kind);
        EXPECT_EQ(hit.value, step.value);
        EXPECT_EQ(hit.record, step.window == kPopup ? popupAt : mainAt);
        EXPECT_FALSE(hit.untouch());
        // The driver writes the point into the window its search stopped at.
        const auto& [popupPoint, mainPoint] = points[i];
        EXPECT_TRUE(near(step.window == kPopup ? popupPoint : mainPoint, step.x, step.y));
    }
    // The main window kept the second touch's point through the pop-up's three.
    EXPECT_TRUE(near(points[4].second, kSteps[1].x, kSteps[1].y));
    EXPECT_EQ(listAfter, FarPtr()) << "the list goes back from the driver with its records";
}

// A slide of three moves at height y, a key pressed on the way when asked.
TEST_F(ZoneWindowsTest, TheReadingFollowsEachTouchAndTakesKeys) {
    session->queueCommand("C:\\PHASES");
    ASSERT_TRUE(session->runFor(kSecond));
    const auto slide = [&](double y, bool key) {
        for (double x : {0.2, 0.3, 0.4}) {
            session->fingerDown(x, y);
            if (key && x == 0.3) session->pressKey("a");
            ASSERT_TRUE(session->runFor(100 * kMillisecond));
        }
        session->fingerUp();
        ASSERT_TRUE(session->runFor(300 * kMillisecond));
    };
    slide(0.2, true);
    slide(0.5, false);
    slide(0.8, false);
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0) << "the key was taken";
    EXPECT_EQ(phases, " N C K C L N C N C L N L*");
}

}  // namespace
}  // namespace vt::vtshow
