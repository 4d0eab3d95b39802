#include "demo/sections/output/output_section.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "demo/framework/offscreen_text.h"
#include "demo/framework/section_scope.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using vtdrvr::MODE_BUFFERED;
using vtdrvr::MODE_STREAM;
using vtdrvr::MODE_TRANSLATE;
using vtdrvr::MODE_UNTOUCH;

constexpr uint16_t kStartMode = MODE_UNTOUCH | MODE_STREAM;
constexpr uint8_t kAttribute = 0x1F;

// Zone kinds of the "OUTPUT" window. A button's kind is also the key of the
// label shown while its bit is off; kind + 1 keys the label for on.
constexpr uint8_t kQuitKind = 0;
constexpr uint8_t kTranslateKind = 1, kBufferedKind = 3, kUntouchKind = 5, kStreamKind = 7;
constexpr int kNoKind = 99;

// The button's memory fades after this many ticks without a point, so a
// finger that comes back to the same button toggles it again.
constexpr uint32_t kButtonMemoryTicks = 5;

// The value fields: 5 cells at column 37 of rows 11 (X) to 14 (Untouch).
constexpr int kFieldColumn = 37, kFirstFieldRow = 11, kFields = 4;
constexpr unsigned kFieldPauseMs = 10;

uint16_t modeBitOf(uint8_t kind) {
    switch (kind) {
        case kTranslateKind: return MODE_TRANSLATE;
        case kBufferedKind: return MODE_BUFFERED;
        case kUntouchKind: return MODE_UNTOUCH;
        case kStreamKind: return MODE_STREAM;
        default: return 0;
    }
}

std::string rightAligned(long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%5ld", value);
    return text;
}

class Output {
public:
    Output(Framework& fw, SectionScope& scope)
        : fw_(fw),
          scope_(scope),
          screen_(fw.screens.FindEntry("OUTPUT", false)),
          window_(fw.screens.FindEntry("OUTPUT", true)),
          cells_(fw.CalibrationSlot[kSlotText - 1]) {}

    bool SetUp() {
        scope_.TextScreen(true);
        fw_.display.HideCursor();
        fw_.console.GotoXY(1, 1);
        {
            OffscreenText offscreen(fw_);
            CellBuffer buffer = offscreen.buffer();
            fw_.screens.DrawScreen(buffer, screen_);
            fw_.console.TextAttr = kAttribute;
            const std::string title = fw_.settings.CompanyNameUpper + " COORDINATE DISPLAY";
            fw_.WriteText(buffer, kAttribute, 40 - int(title.size()) / 2, 2, title);
            // The labels of the starting mode (untranslated, latest touch,
            // untouch, stream).
            for (uint8_t kind : {kTranslateKind, kBufferedKind, kUntouchKind, kStreamKind})
                showLabel(buffer, kind, (mode_ & modeBitOf(kind)) != 0);
            offscreen.show();
        }
        lastKind_ = kNoKind;
        fw_.RestartIdleClock();
        scope_.SetUpTouch({.slot = kSlotText, .mode = mode_, .range = Range{1, 80, 1, 25, 1, 255}});
        return true;
    }

    void Loop() {
        while (!Pass() && !fw_.CheckIdleTimeout()) {
        }
    }

private:
    // One look at the driver; true when Quit was touched. The raw reading,
    // since the fields show the report as it came (untranslated, Y is far
    // above the text rows); a key typed meanwhile is taken and ignored, so
    // it does not reach the menu after the section.
    bool Pass() {
        int16_t x = 0, y = 0;
        bool untouch = false;
        if (!fw_.ReadTouchRaw(x, y, untouch)) {
            if (fw_.IdleTicks() > kButtonMemoryTicks) lastKind_ = kNoKind;
            return false;
        }
        fw_.RestartIdleClock();
        TextCellConversion::Cell at{x, y};
        if (!(mode_ & MODE_TRANSLATE))
            at = cells_.toCell(x, y, fw_.driver.infoWord(vtdrvr::info::kXYSwap) != 0);
        fw_.console.GotoXY(at.column, at.row);

        ZoneHit hit;
        if (fw_.screens.FindZone(screen_, at.row, at.column, hit)) {
            if (hit.kind == kQuitKind) {
                fw_.sound.ClickSound();
                return true;
            }
            // A finger held on a button toggles it once.
            if (hit.kind != lastKind_) {
                lastKind_ = hit.kind;
                toggleMode(hit.kind);
            }
            return false;
        }
        lastKind_ = kNoKind;
        showValues(x, y, untouch);
        return false;
    }

    void toggleMode(uint8_t kind) {
        const uint16_t bit = modeBitOf(kind);
        if (bit == 0) return;
        fw_.sound.ClickSound();
        mode_ ^= bit;
        showLabel(fw_.textVideo(), kind, (mode_ & bit) != 0);
        if (mode_ & MODE_TRANSLATE)
            fw_.display.ShowCursor();
        else
            fw_.display.HideCursor();
        fw_.driver.SetMode(mode_);
    }

    // The button's label for its bit on or off.
    void showLabel(CellBuffer buffer, uint8_t kind, bool on) {
        fw_.screens.ShowKeyedTexts(buffer, screen_, window_, uint8_t(on ? kind + 1 : kind), 0, 0, 0, true);
    }

    // The fields go blank for a moment first, so a report that repeats the
    // last one still shows as a flicker.
    void showValues(int16_t x, int16_t y, bool untouch) {
        for (int i = 0; i < kFields; ++i) writeField(i, "     ");
        fw_.console.Delay(kFieldPauseMs);
        writeField(0, rightAligned(x));
        writeField(1, rightAligned(y));
        uint16_t z = 0;
        writeField(2, fw_.driver.GetPressure(z) ? rightAligned(z) : "  N/A");
        writeField(3, untouch ? " TRUE" : "FALSE");
        fw_.console.Delay(kFieldPauseMs);
    }

    void writeField(int field, const std::string& text) {
        fw_.WriteText(fw_.textVideo(), kAttribute, kFieldColumn, kFirstFieldRow + field, text);
    }

    Framework& fw_;
    SectionScope& scope_;
    uint16_t screen_, window_;
    TextCellConversion cells_;
    uint16_t mode_ = kStartMode;
    int lastKind_ = kNoKind;
};

}  // namespace

TextCellConversion::Axis::Axis(int16_t lowEnd, int16_t highEnd, int32_t cellSteps)
    : low(lowEnd),
      span(int32_t(highEnd) - lowEnd),
      steps(cellSteps),
      half(span / (2 * cellSteps)),
      min(std::min(lowEnd, highEnd)),
      max(std::max(lowEnd, highEnd)) {}

int TextCellConversion::Axis::cell(int32_t value) const {
    if (span == 0) return 1;
    value = std::clamp(value + half, min, max);
    return int((value - low) * steps / span + 1);
}

TextCellConversion::TextCellConversion(const Range& r) : x_(r.XLow, r.XHigh, 79), y_(r.YLow, r.YHigh, 24) {}

TextCellConversion::Cell TextCellConversion::toCell(int16_t x, int16_t y, bool swapped) const {
    if (swapped) std::swap(x, y);
    return {x_.cell(x), y_.cell(y)};
}

void OutputSection(Framework& fw) { RunSection<Output>(fw); }

}  // namespace vt::vtshow
