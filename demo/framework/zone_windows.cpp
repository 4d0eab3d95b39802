/*
 * Builds a driver window list in guest memory from WindowSpec tables and stands between it and the
 * framework. The constructors write the records, into caller memory or a heap block they own, and
 * records_ keeps each record's address in table order. Install and Uninstall hand the list to the
 * framework or take it back, and Poll turns a raw reading into window, zone, kind and value
 * through Hit. Hit follows the chain as it stands in memory, while record and indexOf use table
 * order. The destructor uninstalls unless an exception raised since construction is unwinding,
 * then frees any heap block.
 */
#include "demo/framework/zone_windows.h"

#include <exception>

#include "demo/framework/framework.h"

namespace vt::vtshow {

using vtdrvr::WindowRecordView;
using vtdrvr::ZoneRecordView;

ZoneWindows::ZoneWindows(Framework& fw, std::span<const WindowSpec> windows, FarPtr memory)
    : fw_(fw), unwinding_(std::uncaught_exceptions()) {
    write(windows, memory);
}

ZoneWindows::ZoneWindows(Framework& fw, std::span<const WindowSpec> windows)
    : fw_(fw), unwinding_(std::uncaught_exceptions()) {
    heapBlock_ = fw.process.heap.alloc(windowListBytes(windows));
    if (!heapBlock_) fw.fatal.outOfMemory();
    write(windows, *heapBlock_);
}

ZoneWindows::~ZoneWindows() {
    // While the program unwinds (its end through the fatal error) nothing
    // may call the driver; the shut-down that ran first has disabled it,
    // which forgets the list.
    if (std::uncaught_exceptions() == unwinding_) Uninstall();
    if (heapBlock_) fw_.process.heap.free(*heapBlock_);
}

void ZoneWindows::write(std::span<const WindowSpec> windows, FarPtr memory) {
    Memory& mem = fw_.g.mem();
    // Zeroing first leaves every field not set below at 0: the driver's last point, unused
    // application bytes and the last record's next pointer, which ends the chain.
    mem.fill(memory, windowListBytes(windows), 0);
    FarPtr at = memory;
    for (const WindowSpec& spec : windows) {
        records_.push_back(at);
        WindowRecordView w(mem, at);
        w.setApplicationWord(spec.word0);
        for (int i = 0; i < int(spec.bytes08.size()); ++i) w.setApplicationByte(i, spec.bytes08[size_t(i)]);
        w.setRange(spec.range);
        w.setBounded(spec.bounded);
        w.setDisabled(spec.disabled);
        if (spec.bounded) w.setBounds(spec.bounds);
        w.setZoneCount(int16_t(spec.zones.size()));
        for (size_t i = 0; i < spec.zones.size(); ++i) {
            const TouchZone& z = spec.zones[i];
            ZoneRecordView zone = w.zone(int16_t(i));
            zone.setRect({z.x1, z.x2, z.y1, z.y2});
            zone.setApplicationByte(kZoneKindByte, z.kind);
            zone.setApplicationByte(kZoneValueByte, z.value);
        }
        // Records lie end to end: a window of two zones takes 42 + 2 * 40 = 122 bytes, so the next
        // record starts that far on.
        at = at + uint16_t(vtdrvr::kWindowHeaderSize + spec.zones.size() * vtdrvr::kZoneRecordSize);
    }
    // Links are set only after every record's address is known; the last record keeps its zeroed
    // null link.
    for (size_t i = 0; i + 1 < records_.size(); ++i) WindowRecordView(mem, records_[i]).setNext(records_[i + 1]);
}

void ZoneWindows::Install() { fw_.SetWindowList(first()); }

// Compared with the list the framework last set, so a list replaced by another counts as not
// installed and Uninstall leaves the other one in place.
bool ZoneWindows::installed() const { return !records_.empty() && fw_.windowList() == first(); }

void ZoneWindows::Uninstall() {
    if (installed()) fw_.SetWindowList(FarPtr());
}

FarPtr ZoneWindows::record(int index) const {
    return index >= 0 && index < size() ? records_[size_t(index)] : FarPtr();
}

WindowRecordView ZoneWindows::window(int index) const { return {fw_.g.mem(), record(index)}; }

int ZoneWindows::indexOf(FarPtr r) const {
    for (int i = 0; i < size(); ++i)
        if (records_[size_t(i)] == r) return i;
    return -1;
}

void ZoneWindows::setEnabled(int index, bool on) {
    // An index outside the table is ignored.
    if (index >= 0 && index < size()) window(index).setDisabled(!on);
}

ZoneTouch ZoneWindows::Hit(int16_t windowIndex, int16_t zoneIndex) const {
    ZoneTouch t;
    if (windowIndex < 0 || records_.empty()) return t;
    // The driver counts windows along the chain as it stands (a section may
    // have put them in another order since).
    Memory& mem = fw_.g.mem();
    FarPtr r = first();
    // Index 1 takes one next() step from the first record; a chain shorter than the index returns
    // the empty result with window -1.
    for (int i = 0; i < windowIndex && !r.isNull(); ++i) r = WindowRecordView(mem, r).next();
    if (r.isNull()) return t;
    t.window = windowIndex;
    t.record = r;
    const WindowRecordView w(mem, r);
    // A zone index outside the window's count, such as -1 for a point in no zone, leaves zone -1
    // and kind and value 0, but keeps window and record.
    if (zoneIndex >= 0 && zoneIndex < w.zoneCount()) {
        const ZoneRecordView z = w.zone(zoneIndex);
        t.zone = zoneIndex;
        t.kind = z.applicationByte(kZoneKindByte);
        t.value = z.applicationByte(kZoneValueByte);
    }
    return t;
}

bool ZoneWindows::Poll(ZoneTouch& touch) {
    const TouchReading r = fw_.ReadTouchRaw();
    // In zone mode X and Y carry the window and zone indexes, so they are resolved only for a
    // point; the phase and flags are copied either way, so a taken key shows even without a point.
    touch = r.point() ? Hit(r.x, r.y) : ZoneTouch{};
    touch.phase = r.phase;
    touch.afterLift = r.afterLift;
    touch.keyTaken = r.keyTaken;
    return r.point();
}

vtdrvr::WindowPoint ZoneWindows::LastPoint(int index) const {
    return index >= 0 && index < size() ? window(index).point() : vtdrvr::WindowPoint{};
}

}  // namespace vt::vtshow
