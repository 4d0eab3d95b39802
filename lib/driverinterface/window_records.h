// The window list an application hands to VTDRVR: a chain of 42-byte
// `WindowRecord` headers in the application's memory, each followed by its
// 40-byte `ZoneRecord`s. The driver reads the records and writes the last
// looked-up point into them; applications (VTSHOW, TAPSTER's target files)
// build them and keep their own data in the bytes the driver leaves alone
// (a window's word 00h and bytes 08h-0Bh, a zone's bytes 9-39). Everything
// here is an offset into machine memory and a thin RecordView over it,
// never a host struct.
#pragma once

#include <cstdint>

#include "lib/driverinterface/driver_info.h"
#include "platform/machine/memory.h"

namespace vt::vtdrvr {

// `WindowRecord` field offsets.
inline constexpr uint16_t kWindowApplicationWord = 0x00;  // not read by the driver
inline constexpr uint16_t kWindowFlags = 0x02;            // bit 0: window disabled
inline constexpr uint16_t kWindowKindFlags = 0x03;        // bit 7: bounded window
inline constexpr uint16_t kWindowNext = 0x04;             // far pointer, 0:0 ends the list
inline constexpr uint16_t kWindowApplicationBytes = 0x08; // 4 bytes, not read by the driver
inline constexpr uint16_t kWindowRange = 0x0C;            // six words: a translation range
inline constexpr uint16_t kWindowOriginX = 0x18;
inline constexpr uint16_t kWindowOriginY = 0x1A;
inline constexpr uint16_t kWindowWidth = 0x1C;
inline constexpr uint16_t kWindowHeight = 0x1E;
inline constexpr uint16_t kWindowPointX = 0x20;   // written by the driver
inline constexpr uint16_t kWindowPointY = 0x22;   // written by the driver
inline constexpr uint16_t kWindowPointZ = 0x24;   // written by the driver
inline constexpr uint16_t kWindowUntouch = 0x26;  // written by the driver: 1 for an untouch
inline constexpr uint16_t kWindowZoneCount = 0x28;
inline constexpr uint16_t kWindowZones = 0x2A;
inline constexpr uint16_t kWindowHeaderSize = 42;

inline constexpr uint8_t kWindowDisabledBit = 0x01;  // in kWindowFlags
inline constexpr uint8_t kWindowBoundedBit = 0x80;   // in kWindowKindFlags

// `ZoneRecord` field offsets: an inclusive rectangle, a flag byte, and bytes
// 9..39 that belong to the application.
inline constexpr uint16_t kZoneX1 = 0;
inline constexpr uint16_t kZoneX2 = 2;
inline constexpr uint16_t kZoneY1 = 4;
inline constexpr uint16_t kZoneY2 = 6;
inline constexpr uint16_t kZoneFlags = 8;  // bit 0: zone disabled
inline constexpr uint16_t kZoneApplicationBytes = 9;
inline constexpr uint16_t kZoneRecordSize = 40;

inline constexpr uint8_t kZoneDisabledBit = 0x01;

// Sets or clears one driver-owned bit of a flag byte, keeping the
// application's bits of the same byte.
inline void setFlagBit(RecordView& rec, uint16_t off, uint8_t bit, bool on) {
    uint8_t f = rec.u8(off);
    rec.set8(off, on ? uint8_t(f | bit) : uint8_t(f & ~bit));
}

// An inclusive zone rectangle, fields in the record's order.
struct ZoneRect {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class ZoneRecordView {
public:
    ZoneRecordView(Memory& mem, FarPtr base) : rec_(mem, base) {}
    FarPtr base() const { return rec_.base(); }

    ZoneRect rect() const {
        return {rec_.s16(kZoneX1), rec_.s16(kZoneX2), rec_.s16(kZoneY1), rec_.s16(kZoneY2)};
    }
    bool disabled() const { return rec_.u8(kZoneFlags) & kZoneDisabledBit; }

    void setRect(const ZoneRect& r) {
        rec_.set16(kZoneX1, uint16_t(r.x1));
        rec_.set16(kZoneX2, uint16_t(r.x2));
        rec_.set16(kZoneY1, uint16_t(r.y1));
        rec_.set16(kZoneY2, uint16_t(r.y2));
    }
    void setDisabled(bool off) { setFlagBit(rec_, kZoneFlags, kZoneDisabledBit, off); }

    // The application's bytes, at offsets kZoneApplicationBytes (9) to 39.
    uint8_t applicationByte(uint16_t off) const { return rec_.u8(off); }
    void setApplicationByte(uint16_t off, uint8_t v) { rec_.set8(off, v); }
    FarPtr applicationFar(uint16_t off) const { return rec_.far(off); }
    void setApplicationFar(uint16_t off, FarPtr p) { rec_.setFar(off, p); }

private:
    RecordView rec_;
};

// The window's origin and size, meaningful for bounded windows only.
struct WindowBounds {
    int16_t originX = 0, originY = 0, width = 0, height = 0;
};

// The point the driver last looked up in a window.
struct WindowPoint {
    int16_t x = 0, y = 0, z = 0;
    uint16_t untouch = 0;
};

class WindowRecordView {
public:
    WindowRecordView(Memory& mem, FarPtr base) : rec_(mem, base) {}
    FarPtr base() const { return rec_.base(); }

    bool disabled() const { return rec_.u8(kWindowFlags) & kWindowDisabledBit; }
    bool bounded() const { return rec_.u8(kWindowKindFlags) & kWindowBoundedBit; }
    FarPtr next() const { return rec_.far(kWindowNext); }
    FarPtr range() const { return rec_.at(kWindowRange); }  // where its six range words start
    RangeWords rangeWords() const { return RangeWords::read(rec_.memory(), range()); }
    WindowBounds bounds() const {
        return {rec_.s16(kWindowOriginX), rec_.s16(kWindowOriginY), rec_.s16(kWindowWidth),
                rec_.s16(kWindowHeight)};
    }
    int16_t zoneCount() const { return rec_.s16(kWindowZoneCount); }
    // Zone i of the array after the header; the address wraps inside the
    // segment as a 16-bit offset does.
    ZoneRecordView zone(int16_t i) const {
        return {rec_.memory(), rec_.at(uint16_t(kWindowZones + uint16_t(i) * kZoneRecordSize))};
    }
    WindowPoint point() const {
        return {rec_.s16(kWindowPointX), rec_.s16(kWindowPointY), rec_.s16(kWindowPointZ),
                rec_.u16(kWindowUntouch)};
    }

    void writePoint(const WindowPoint& p) {
        rec_.set16(kWindowPointX, uint16_t(p.x));
        rec_.set16(kWindowPointY, uint16_t(p.y));
        rec_.set16(kWindowPointZ, uint16_t(p.z));
        rec_.set16(kWindowUntouch, p.untouch);
    }
    void setDisabled(bool off) { setFlagBit(rec_, kWindowFlags, kWindowDisabledBit, off); }
    void setBounded(bool on) { setFlagBit(rec_, kWindowKindFlags, kWindowBoundedBit, on); }
    void setNext(FarPtr next) { rec_.setFar(kWindowNext, next); }
    void setBounds(const WindowBounds& b) {
        rec_.set16(kWindowOriginX, uint16_t(b.originX));
        rec_.set16(kWindowOriginY, uint16_t(b.originY));
        rec_.set16(kWindowWidth, uint16_t(b.width));
        rec_.set16(kWindowHeight, uint16_t(b.height));
    }
    void setZoneCount(int16_t n) { rec_.set16(kWindowZoneCount, uint16_t(n)); }
    void setRange(const RangeWords& r) { r.write(rec_.memory(), range()); }

    // The application's word at 00h and its bytes 08h-0Bh (index 0-3).
    void setApplicationWord(uint16_t v) { rec_.set16(kWindowApplicationWord, v); }
    uint8_t applicationByte(int i) const { return rec_.u8(uint16_t(kWindowApplicationBytes + i)); }
    void setApplicationByte(int i, uint8_t v) { rec_.set8(uint16_t(kWindowApplicationBytes + i), v); }

private:
    RecordView rec_;
};

}  // namespace vt::vtdrvr
