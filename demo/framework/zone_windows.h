// Touch zones from a table. A section (or the menu) declares its driver
// window list as compile-time tables: each window's translation range, its
// zones (an inclusive rectangle, the kind in byte 10 and the value in byte
// 11 of the zone record), whether it is bounded (its zones relative to its
// origin, and every point inside it captured) and whether it starts
// disabled (a pop-up not shown), and the application's word 00h and bytes
// 08h-0Bh. ZoneWindows writes the records into guest memory, chained in
// table order, hands the list to the driver, answers which window, kind and
// value a point hit, enables and disables windows while their pop-ups are
// shown, and takes the list back from the driver when it goes away.
//
//   constexpr TouchZone kZones[] = {{0, 11, 212, 411, kKey, 1}, {553, 639, 428, 479, kQuit, 0}};
//   constexpr WindowSpec kWindows[] = {{.range = kPixels640x480, .zones = kZones,
//                                       .word0 = 1, .bytes08 = {0x12}}};
//   ZoneWindows windows(fw, kWindows);   // on the heap, freed with it
//   scope.SetUpTouch({.slot = kSlotVga16, .mode = 0x1E, .windows = &windows});
//   ZoneTouch t;
//   if (windows.Poll(t) && t.inZone()) ... t.kind, t.value, windows.LastPoint(0).x ...
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "demo/framework/touch_reading.h"
#include "demo/framework/touch_zone.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/driverinterface/window_records.h"

namespace vt::vtshow {

class Framework;

// Where VTSHOW keeps a zone's meaning among the application's bytes of its
// record.
inline constexpr uint16_t kZoneKindByte = 10, kZoneValueByte = 11;

// One window of a list; its zones' rectangles are relative to the origin of
// a bounded window, absolute in an unbounded one.
struct WindowSpec {
    vtdrvr::RangeWords range{};      // the first window's becomes the driver's translation range
    std::span<const TouchZone> zones{};
    bool bounded = false;            // byte 03h bit 7
    bool disabled = false;           // byte 02h bit 0: skipped until enabled
    vtdrvr::WindowBounds bounds{};   // origin, width and height of a bounded window
    uint16_t word0 = 0;              // the application's word 00h
    std::array<uint8_t, 4> bytes08{};  // the application's bytes 08h-0Bh
};

// Bytes the records of a list take.
constexpr uint16_t windowListBytes(std::span<const WindowSpec> windows) {
    uint32_t bytes = 0;
    for (const WindowSpec& w : windows) bytes += vtdrvr::kWindowHeaderSize + w.zones.size() * vtdrvr::kZoneRecordSize;
    return uint16_t(bytes);
}

// What a delivered point hit, and where it stands in its touch.
struct ZoneTouch {
    int window = -1;  // where the driver's search stopped, counted along the list as it stands; -1 none
    int zone = -1;    // the zone of that window; -1 in no zone
    uint8_t kind = 0, value = 0;  // bytes 10 and 11 of the zone; 0 and 0 in no zone
    FarPtr record;                // the window's record (null when none)
    TouchPhase phase = TouchPhase::None;
    bool afterLift = false;       // as the reading says (touch_reading.h)
    bool keyTaken = false;
    bool inZone() const { return zone >= 0; }
    bool untouch() const { return phase == TouchPhase::Lifted; }
};

class ZoneWindows {
public:
    // Writes the records into `memory` (windowListBytes of the caller's
    // memory: its data area or a heap block it owns).
    ZoneWindows(Framework& fw, std::span<const WindowSpec> windows, FarPtr memory);
    // The same in a block of the program's heap, freed with this object; a
    // heap without room is the fatal heap error.
    ZoneWindows(Framework& fw, std::span<const WindowSpec> windows);
    // Takes the list back from the driver when it is installed (not while
    // the program unwinds: its shut-down has disabled the driver already).
    ~ZoneWindows();
    ZoneWindows(const ZoneWindows&) = delete;
    ZoneWindows& operator=(const ZoneWindows&) = delete;

    // SetWindowList with the first record: the driver searches the list and
    // takes the first window's range as its translation range.
    void Install();
    // SetWindowList(0:0) when this list is the one the program last handed
    // to the driver.
    void Uninstall();
    bool installed() const;

    int size() const { return int(records_.size()); }
    FarPtr first() const { return records_.empty() ? FarPtr() : records_.front(); }
    // Window `index` of the table.
    FarPtr record(int index) const;
    vtdrvr::WindowRecordView window(int index) const;
    // The table index of a record; -1 for one not of this list.
    int indexOf(FarPtr record) const;

    // A pop-up's window searched (enabled) or skipped (disabled).
    void EnableWindow(int index) { setEnabled(index, true); }
    void DisableWindow(int index) { setEnabled(index, false); }

    // From GetPoint's window and zone indexes in zone mode: the window the
    // search stopped at, found by following the list from its first record,
    // and the zone's kind and value.
    ZoneTouch Hit(int16_t windowIndex, int16_t zoneIndex) const;
    // One ReadTouchRaw: false without a point; with one, what it hit and
    // its phase. `touch` is written either way (without a point it hit
    // nothing), keyTaken included. Only in zone mode.
    bool Poll(ZoneTouch& touch);
    // The point the driver last wrote into window `index` (words 20h, 22h,
    // 24h and 26h): only the window its search stopped at is written.
    vtdrvr::WindowPoint LastPoint(int index) const;

private:
    void write(std::span<const WindowSpec> windows, FarPtr memory);
    void setEnabled(int index, bool on);

    Framework& fw_;
    std::vector<FarPtr> records_;
    std::optional<FarPtr> heapBlock_;
    int unwinding_ = 0;  // exceptions in flight when the object was made
};

}  // namespace vt::vtshow
