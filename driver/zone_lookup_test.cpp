/*
 * Exercises lookupZone over window lists laid out in a Memory image. WindowList writes each window
 * record at its own far address and chains the records through their next pointers in the order
 * added. The fixture's lookup and expectStop then check where the search stopped and that only
 * that window received the point. Parameterized cases cover a bounded window in front of an
 * unbounded one, and two unbounded windows. Single tests cover disabled windows and zones, zone
 * counts, foreign flag bits, the exact bytes written, 32-bit window arithmetic and a self-looping
 * list, and the last tests check the record views' flag setters and zone addressing.
 */
#include "driver/zone_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lib/driverinterface/window_records.h"

namespace vt::vtdrvr {
namespace {

struct ZoneSpec {
    ZoneRect rect;
    bool disabled = false;
};

// on and off differ only in the zone's disabled flag, keeping the case lists short.
ZoneSpec on(ZoneRect r) { return {r, false}; }
ZoneSpec off(ZoneRect r) { return {r, true}; }

struct WindowLayout {
    bool disabled = false;
    // Without bounds the window is unbounded; WindowList still writes a default WindowBounds into
    // its record.
    std::optional<WindowBounds> bounds;  // set for a bounded window
    std::vector<ZoneSpec> zones;
};

WindowLayout unbounded(std::vector<ZoneSpec> zones) { return {false, std::nullopt, std::move(zones)}; }
WindowLayout bounded(WindowBounds b, std::vector<ZoneSpec> zones) { return {false, b, std::move(zones)}; }
// Takes the layout by value so a bounded or unbounded layout can be wrapped inline inside an add
// call.
WindowLayout disabled(WindowLayout w) {
    w.disabled = true;
    return w;
}

// What a window holds at 20h..26h before the driver writes into it.
constexpr WindowPoint kUnwritten{-21846, -21846, -21846, 0xAAAA};

// Listed in the x1, x2, y1, y2 order that contains reads.
constexpr ZoneRect kWholeScreen{0, 639, 0, 479};

// Lays a window list out in machine memory the way an application does, each
// window in its own segment so the search has to follow real far pointers.
class WindowList {
public:
    explicit WindowList(Memory& mem) : mem_(mem) {}

    // Each window goes at segment 2000h plus 100h per window already added, offset 10h, so one
    // Memory should hold one WindowList. The new window's next is null, and only the previous last
    // window is relinked to it, so the list runs in add order and ends at the last window added.
    FarPtr add(const WindowLayout& layout) {
        const FarPtr at(uint16_t(0x2000 + 0x100 * windows_.size()), 0x0010);
        WindowRecordView w(mem_, at);
        w.setDisabled(layout.disabled);
        w.setBounded(layout.bounds.has_value());
        w.setBounds(layout.bounds.value_or(WindowBounds{}));
        w.setNext(FarPtr());
        // Pre-filling the point lets the tests tell which window lookupZone wrote to.
        w.writePoint(kUnwritten);
        w.setZoneCount(int16_t(layout.zones.size()));
        for (size_t i = 0; i < layout.zones.size(); ++i) {
            ZoneRecordView zone = w.zone(int16_t(i));
            zone.setRect(layout.zones[i].rect);
            zone.setDisabled(layout.zones[i].disabled);
        }
        if (!windows_.empty()) WindowRecordView(mem_, windows_.back()).setNext(at);
        windows_.push_back(at);
        return at;
    }

    // front() needs at least one window added before any lookup.
    FarPtr first() const { return windows_.front(); }
    FarPtr operator[](size_t i) const { return windows_.at(i); }
    WindowPoint pointIn(size_t i) const { return WindowRecordView(mem_, windows_.at(i)).point(); }

private:
    Memory& mem_;
    std::vector<FarPtr> windows_;
};

class ZoneLookupTest : public ::testing::Test {
protected:
    // z defaults to 15 and untouch to 0; only the byte-layout test checks them.
    ZoneHit lookup(int16_t x, int16_t y, int16_t z = 15, uint16_t untouch = 0) {
        return lookupZone(mem, list.first(), x, y, z, untouch);
    }
    // The search stopped in window `i` at zone `zone`, and only that window
    // received the point.
    void expectStop(const ZoneHit& hit, size_t windows, int16_t i, int16_t zone, int16_t x,
                    int16_t y) {
        EXPECT_EQ(hit.windowIndex, i);
        EXPECT_EQ(hit.zoneIndex, zone);
        EXPECT_EQ(hit.window, list[size_t(i)]);
        // Windows other than the stop window are checked only by their x word, which must still
        // hold the fill value.
        for (size_t w = 0; w < windows; ++w) {
            WindowPoint p = list.pointIn(w);
            if (w == size_t(i)) {
                EXPECT_EQ(p.x, x);
                EXPECT_EQ(p.y, y);
            } else {
                EXPECT_EQ(p.x, kUnwritten.x) << "window " << w << " was written";
            }
        }
    }

    Memory mem;
    WindowList list{mem};
};

struct StopCase {
    const char* what;
    int16_t x, y;
    int16_t window, zone;
};

// A bounded 200x100 window at (100, 100) with one zone 0..49 x 0..49 in its
// own coordinates, in front of an unbounded window covering the screen.
class BoundedWindowTest : public ZoneLookupTest, public ::testing::WithParamInterface<StopCase> {
protected:
    void SetUp() override {
        list.add(bounded({100, 100, 200, 100}, {on({0, 49, 0, 49})}));
        list.add(unbounded({on(kWholeScreen)}));
    }
};

TEST_P(BoundedWindowTest, CapturesEveryPointInsideItsRectangle) {
    const StopCase& c = GetParam();
    SCOPED_TRACE(c.what);
    expectStop(lookup(c.x, c.y), 2, c.window, c.zone, c.x, c.y);
}

// Traced: (150, 130) is local (50, 30), outside the zone but inside the 200x100 rectangle, so the
// search stops at window 0 with -1. (299, 199) is local (199, 99), the last point below the width
// and height. (20, 30) lies left of the origin and reaches window 1's whole-screen zone in
// absolute terms. (300, 130) gives local x 200, which is not below the width.
INSTANTIATE_TEST_SUITE_P(
    Origin100x100Size200x100, BoundedWindowTest,
    ::testing::Values(StopCase{"inside the zone", 120, 130, 0, 0},
                      StopCase{"window origin is zone corner", 100, 100, 0, 0},
                      StopCase{"far zone corner", 149, 149, 0, 0},
                      StopCase{"just right of the zone", 150, 130, 0, -1},
                      StopCase{"inside the window outside the zone", 180, 130, 0, -1},
                      StopCase{"last point inside the window", 299, 199, 0, -1},
                      StopCase{"zone coordinates are not absolute", 20, 30, 1, 0},
                      StopCase{"left of the window", 99, 130, 1, 0},
                      StopCase{"x equal to the width is outside", 300, 130, 1, 0},
                      StopCase{"above the window", 120, 99, 1, 0},
                      StopCase{"y equal to the height is outside", 120, 200, 1, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class UnboundedWindowsTest : public ZoneLookupTest,
                             public ::testing::WithParamInterface<StopCase> {
protected:
    void SetUp() override {
        list.add(unbounded({on({0, 9, 0, 9})}));
        list.add(unbounded({on({0, 9, 0, 9}), on({10, 19, 0, 19})}));
    }
};

TEST_P(UnboundedWindowsTest, PassUnmatchedPointsOnAndCoverLaterWindows) {
    const StopCase& c = GetParam();
    SCOPED_TRACE(c.what);
    expectStop(lookup(c.x, c.y), 2, c.window, c.zone, c.x, c.y);
}

// (15, 5) misses window 0's only zone and window 1's zone 0, then matches zone 1 at 10..19. (25,
// 5) matches nothing; window 1's next is null, so the search ends there with -1 and writes into
// it.
INSTANTIATE_TEST_SUITE_P(
    TwoWindows, UnboundedWindowsTest,
    ::testing::Values(StopCase{"earlier window covers the later one", 5, 5, 0, 0},
                      StopCase{"passed on to the second zone of the next window", 15, 5, 1, 1},
                      StopCase{"no zone anywhere: the last window", 25, 5, 1, -1},
                      StopCase{"negative coordinates match nothing", -1, -1, 1, -1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ZoneLookupTest, DisabledWindowIsCountedButNotSearched) {
    // The disabled window still increments windowIndex before its continue, so the match in the
    // second window is reported as index 1; its full-screen bounded rectangle captures nothing.
    list.add(disabled(bounded({0, 0, 640, 480}, {on(kWholeScreen)})));
    list.add(unbounded({on(kWholeScreen)}));
    expectStop(lookup(5, 5), 2, 1, 0, 5, 5);
}

TEST_F(ZoneLookupTest, DisabledLastWindowReceivesThePointNothingMatched) {
    list.add(unbounded({on({0, 9, 0, 9})}));
    // Only (0..9, 0..9) can match. At (50, 50) the loop reaches the disabled last window, stops
    // there, and writes the point into it anyway.
    list.add(disabled(unbounded({on(kWholeScreen)})));
    expectStop(lookup(50, 50), 2, 1, -1, 50, 50);
}

TEST_F(ZoneLookupTest, DisabledZonesAreSkipped) {
    list.add(unbounded({off(kWholeScreen), off({0, 9, 0, 9}), on(kWholeScreen)}));
    EXPECT_EQ(lookup(5, 5).zoneIndex, 2);

    // A second Memory is needed because a new WindowList would place its first window at
    // 2000h:0010h again, on top of the fixture's window.
    Memory other;
    WindowList onlyDisabled(other);
    onlyDisabled.add(unbounded({off(kWholeScreen)}));
    EXPECT_EQ(lookupZone(other, onlyDisabled.first(), 5, 5, 15, 0).zoneIndex, -1);
}

TEST_F(ZoneLookupTest, ZoneCountOfZeroOrBelowMeansNoZones) {
    const FarPtr w = list.add(unbounded({on(kWholeScreen)}));
    WindowRecordView view(mem, w);
    // findZone loops while i is below the count, so 0 and every negative count run no iterations;
    // the window is unbounded and last, so the answer is -1.
    for (int16_t count : {int16_t(0), int16_t(-1), int16_t(-32768)}) {
        view.setZoneCount(count);
        EXPECT_EQ(lookup(5, 5).zoneIndex, -1) << count;
    }
}

TEST_F(ZoneLookupTest, ApplicationFlagBitsDoNotDisableOrBoundAWindow) {
    const FarPtr w = list.add(unbounded({on(kWholeScreen)}));
    // Every bit except the tested one is set in each flag byte, so the lookup must test only its
    // own bit; the window therefore stays enabled and unbounded, and zone 0 stays enabled.
    mem.wr8(w + kWindowFlags, uint8_t(~kWindowDisabledBit));
    mem.wr8(w + kWindowKindFlags, uint8_t(~kWindowBoundedBit));
    mem.wr8(WindowRecordView(mem, w).zone(0).base() + kZoneFlags, uint8_t(~kZoneDisabledBit));
    expectStop(lookup(300, 200), 1, 0, 0, 300, 200);
}

TEST_F(ZoneLookupTest, WritesTheFourWordsAndNothingElse) {
    const FarPtr w = list.add(bounded({100, 100, 200, 100}, {on({0, 49, 0, 49})}));
    // Snapshot of the header and the single zone record, taken before the lookup.
    const std::vector<uint8_t> before = mem.read(w, kWindowHeaderSize + kZoneRecordSize);

    lookup(120, 130, 7, 1);
    // Absolute translated coordinates, not the window-relative ones.
    const WindowPoint p = WindowRecordView(mem, w).point();
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 130);
    EXPECT_EQ(p.z, 7);
    EXPECT_EQ(p.untouch, 1);

    std::vector<uint8_t> after = mem.read(w, kWindowHeaderSize + kZoneRecordSize);
    for (size_t i = 0; i < after.size(); ++i) {
        // Only the words from kWindowPointX up to the zone count may change; everything else,
        // including the zone record, must be intact.
        const bool driverWord = i >= kWindowPointX && i < kWindowZoneCount;
        if (!driverWord) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }

    // A second lookup overwrites untouch with 0 rather than combining it with the previous 1.
    lookup(121, 131, 0, 0);
    EXPECT_EQ(WindowRecordView(mem, w).point().untouch, 0);
}

TEST_F(ZoneLookupTest, HitNamesTheWindowBySegmentAndOffset) {
    list.add(unbounded({on({0, 9, 0, 9})}));
    list.add(unbounded({on(kWholeScreen)}));
    const ZoneHit hit = lookup(300, 200);
    // WindowList laid window 1 at 2100h:0010h, and (300, 200) only fits its zone.
    EXPECT_EQ(hit.window.seg, 0x2100);
    EXPECT_EQ(hit.window.off, 0x0010);
}

TEST_F(ZoneLookupTest, FarPointsCannotWrapIntoABoundedWindow) {
    // 16-bit arithmetic would put x = -32000 at 32536 units into this window.
    list.add(bounded({1000, 0, 32767, 100}, {on({0, 32766, 0, 99})}));
    list.add(unbounded({}));
    expectStop(lookup(-32000, 50), 2, 1, -1, -32000, 50);
}

TEST_F(ZoneLookupTest, AListThatLoopsBackEndsAfterTheLastCountableWindow) {
    const FarPtr w = list.add(unbounded({on({0, 9, 0, 9})}));
    // The window's next points to itself, so only the index limit ends the loop: windowIndex
    // starts at -1, and the loop stops once it reaches 32767, after 32768 visits.
    WindowRecordView(mem, w).setNext(w);
    const ZoneHit hit = lookup(50, 50);
    EXPECT_EQ(hit.windowIndex, 32767);
    EXPECT_EQ(hit.zoneIndex, -1);
    EXPECT_EQ(hit.window, w);
    EXPECT_EQ(WindowRecordView(mem, w).point().x, 50);
}

TEST(WindowRecords, FlagSettersKeepTheApplicationsBits) {
    Memory mem;
    const FarPtr at(0x3000, 0x0100);
    mem.wr8(at + kWindowFlags, 0xF0);
    mem.wr8(at + kWindowKindFlags, 0x0F);
    WindowRecordView w(mem, at);
    // From the bytes checked below, setDisabled touches only bit 0 of the flags byte and
    // setBounded only bit 7 of the kind byte: F0h becomes F1h and 0Fh becomes 8Fh.
    w.setDisabled(true);
    w.setBounded(true);
    EXPECT_EQ(mem.rd8(at + kWindowFlags), 0xF1);
    EXPECT_EQ(mem.rd8(at + kWindowKindFlags), 0x8F);
    EXPECT_TRUE(w.disabled());
    EXPECT_TRUE(w.bounded());
    w.setDisabled(false);
    w.setBounded(false);
    EXPECT_EQ(mem.rd8(at + kWindowFlags), 0xF0);
    EXPECT_EQ(mem.rd8(at + kWindowKindFlags), 0x0F);

    ZoneRecordView zone = w.zone(0);
    mem.wr8(zone.base() + kZoneFlags, 0x40);
    zone.setDisabled(true);
    EXPECT_EQ(mem.rd8(zone.base() + kZoneFlags), 0x41);
}

TEST(WindowRecords, ZonesFollowTheHeaderAndWrapInsideTheSegment) {
    Memory mem;
    const WindowRecordView w(mem, FarPtr(0x3000, 0x0100));
    // Zone records start 42 bytes after the window and are 40 bytes apart; offsets are formed in
    // 16 bits, so a window near FFF0h wraps within segment 3000h instead of moving to the next
    // segment.
    EXPECT_EQ(w.zone(0).base(), FarPtr(0x3000, 0x0100 + 42));
    EXPECT_EQ(w.zone(2).base(), FarPtr(0x3000, 0x0100 + 42 + 80));
    const WindowRecordView high(mem, FarPtr(0x3000, 0xFFF0));
    EXPECT_EQ(high.zone(1).base(), FarPtr(0x3000, uint16_t(0xFFF0 + 42 + 40)));
}

}  // namespace
}  // namespace vt::vtdrvr
