#include "driver/zone_lookup.h"

#include "lib/driverinterface/window_records.h"

namespace vt::vtdrvr {

namespace {

constexpr int16_t kLastCountableWindow = INT16_MAX;

bool contains(const ZoneRect& r, int16_t px, int16_t py) {
    return r.x1 <= px && px <= r.x2 && r.y1 <= py && py <= r.y2;
}

// The first enabled zone of `w` containing (px, py), or -1. A count of 0 or
// below means the window has no zones.
int16_t findZone(const WindowRecordView& w, int16_t px, int16_t py) {
    for (int16_t i = 0; i < w.zoneCount(); ++i) {
        ZoneRecordView zone = w.zone(i);
        if (!zone.disabled() && contains(zone.rect(), px, py)) return i;
    }
    return -1;
}

// Where a point falls relative to a bounded window: inside its rectangle,
// with coordinates relative to the origin, or outside it.
struct LocalPoint {
    bool inside = false;
    int16_t px = 0, py = 0;
};

LocalPoint toWindow(const WindowBounds& b, int16_t x, int16_t y) {
    // Compared in 32 bits so a far-away point cannot wrap into the window;
    // a point inside has coordinates below the 16-bit width and height.
    const int32_t px = int32_t(x) - b.originX;
    const int32_t py = int32_t(y) - b.originY;
    const bool inside = px >= 0 && px < b.width && py >= 0 && py < b.height;
    return {inside, int16_t(px), int16_t(py)};
}

}  // namespace

ZoneHit lookupZone(Memory& mem, FarPtr firstWindow, int16_t x, int16_t y, int16_t z,
                   uint16_t untouch) {
    ZoneHit hit;
    FarPtr next = firstWindow;
    do {
        ++hit.windowIndex;
        hit.window = next;
        const WindowRecordView w(mem, hit.window);
        next = w.next();
        if (w.disabled()) continue;
        if (!w.bounded()) {
            hit.zoneIndex = findZone(w, x, y);
            continue;
        }
        LocalPoint local = toWindow(w.bounds(), x, y);
        if (!local.inside) continue;
        hit.zoneIndex = findZone(w, local.px, local.py);
        break;  // a bounded window captures every point inside it
    } while (hit.zoneIndex < 0 && !next.isNull() && hit.windowIndex < kLastCountableWindow);

    WindowRecordView(mem, hit.window).writePoint({x, y, z, untouch});
    return hit;
}

}  // namespace vt::vtdrvr
