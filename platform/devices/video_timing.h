// The raster of the monitor an adapter drives, as seen through its status
// register: frames of scan lines, each line ending in a horizontal blank and
// each frame in a vertical retrace. Everything follows from the one virtual
// clock, so a program polling the status port sees retraces come and go.
#pragma once

#include "platform/machine/clock.h"
#include "platform/devices/video_settings.h"

namespace vt {

struct RasterTiming {
    Nanos frame = 0;              // one refresh
    Nanos verticalRetrace = 0;    // at the end of each frame
    Nanos line = 0;               // one scan line
    Nanos horizontalBlank = 0;    // at the end of each line

    static constexpr Nanos kVerticalRetrace = 600 * kMicrosecond;

    // 70 Hz on the VGA (60 Hz for its 480-line and extended pictures); 60 Hz
    // on colour CGA/EGA monitors; 50 Hz on the monochrome display (MDA,
    // Hercules, an EGA driving it).
    static RasterTiming of(Adapter adapter, bool colorDisplay, bool vga60Hz = false) {
        bool monoMonitor = adapter == Adapter::MDA || adapter == Adapter::Hercules ||
                           (adapter == Adapter::EGA && !colorDisplay);
        if (adapter == Adapter::VGA) return make(vga60Hz ? 60 : 70, 31469);
        if (monoMonitor) return make(50, 18432);
        if (adapter == Adapter::EGA) return make(60, 21850);
        return make(60, 15700);
    }

    // The frame being drawn at `t`, counted from power-on.
    uint64_t frameAt(Nanos t) const { return uint64_t(t / frame); }
    bool inVerticalRetrace(Nanos t) const { return t % frame >= frame - verticalRetrace; }
    bool inHorizontalBlank(Nanos t) const { return t % line >= line - horizontalBlank; }
    // No picture is being drawn: either retrace.
    bool displayInactive(Nanos t) const { return inVerticalRetrace(t) || inHorizontalBlank(t); }

private:
    static RasterTiming make(unsigned frameHz, unsigned lineHz) {
        Nanos line = kSecond / lineHz;
        return {kSecond / frameHz, kVerticalRetrace, line, line / 5};
    }
};

// The blink counters of the 6845 and its successors, which count frames:
// the text cursor shows for 8 frames and hides for 8, blinking characters
// for 16 and 16.
struct BlinkPhase {
    bool cursorOn = true, charactersOn = true;

    static constexpr BlinkPhase atFrame(uint64_t frame) {
        return {(frame / kCursorHalfPeriod) % 2 == 0, (frame / kCharacterHalfPeriod) % 2 == 0};
    }
    static constexpr uint64_t kCursorHalfPeriod = 8, kCharacterHalfPeriod = 16;
};

}  // namespace vt
