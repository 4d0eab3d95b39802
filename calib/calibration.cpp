/*
 * Calibrates one video mode: it shows a mode screen, draws three targets in turn, reads the raw
 * touch at each lift-off from the driver client, and turns the three raw points into a calibration
 * range extended out to the screen's edges. FrameFor fixes the coordinate frame and target
 * positions, and ComputeRange divides by the distances between those same targets, so both must
 * work on one frame. Results go into the shared RunContext state: lastRange and swap for
 * FinishRun, and the entry's slot in CalibratedRanges. FinishRun and AbortRun both call
 * RestoreDriver, which puts back the saved mode word and translation range.
 */
#include "calib/calibration.h"

#include <cmath>
#include <cstdlib>

#include "calib/dialogues.h"
#include "calib/error_report.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtalign {

namespace {

constexpr char kEscape = 27;
constexpr uint8_t kSolidBlock = 0xDB, kTargetCross = 0xC5;
constexpr unsigned kBeepHz = 900, kBeepMs = 20, kAfterTargetMs = 500;
constexpr const char* kNotCalibrated = "Screen NOT calibrated.";

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and an edge is
// extended the same way whichever sign the raw axis has.
int16_t rounded(double v) { return int16_t(std::lround(v)); }

struct ScreenCentre {
    int cx = 0, cy = 0;
};

// The centre in text cells. The cell size comes from the mode's record, or from the character size
// the screen reports when the record's cell width is 0; the record's cell height is then ignored
// too. A zero size either way gives (0, 0). Counts round up: 480 rows of 16-high cells is 30 rows,
// centre row 15; 350 rows of 14-high cells is 25 rows, centre row 12.
ScreenCentre centreOf(const RunContext& run, const ModeRecord& entry) {
    int cw = entry.cellWidth, ch = entry.cellHeight;
    if (cw == 0) {
        cw = run.screen.modeInfo.XCharSize;
        ch = run.screen.modeInfo.YCharSize;
    }
    if (cw == 0 || ch == 0) return {};
    int columns = (entry.xRes + cw - 1) / cw, rows = (entry.yRes + ch - 1) / ch;
    return {columns / 2, rows / 2};
}

// run.state.currentEntry is passed to the catalogue as it is; the same number less one indexes
// CalibratedRanges.
const ModeRecord& currentEntry(const RunContext& run) { return run.catalogue.entry(run.state.currentEntry); }

// BIOS INT 10h function 02h on page 0 (BH 0), with the row in DH and the column in DL counted from
// 0. The arguments count from 1, so (2, 1) gives DL 1 and DH 0.
void setTextCursor(RunContext& run, int column, int row) {
    Regs r;
    r.ax = 0x0200;
    r.bx = 0;
    r.dx = uint16_t(((row - 1) << 8) | (column - 1));
    run.guest.intr(0x10, r);
}

// In a character mode the target is one cell: the cross character in the highlight colour, and
// erasing writes a solid block in the background colour. In a pixel mode it is a plus sign whose
// arms reach d pixels each way. Erasing paints those same pixels in the background colour.
void drawTarget(RunContext& run, const TargetFrame& frame, int x, int y, bool erase) {
    const ColorSpec& color = erase ? run.screen.scheme.background : run.screen.scheme.highlight;
    if (!frame.pixels) {
        run.screen.PutText(x, y, std::string(1, char(erase ? kSolidBlock : kTargetCross)), color);
        return;
    }
    // For Xmax 639, d is 6 + 1 = 7, so each stroke runs from x - 7 to x + 7 and is 15 pixels long.
    int d = frame.Xmax / 100 + 1;
    for (int i = x - d; i <= x + d; ++i) run.screen.PutPixel(i, y, color);
    for (int j = y - d; j <= y + d; ++j) run.screen.PutPixel(x, j, color);
}

// Waits for the lift-off after the target at (x, y) was drawn; nullopt for Esc.
std::optional<RawPoint> WaitTarget(RunContext& run, const TargetFrame& frame, int x, int y) {
    drawTarget(run, frame, x, y, false);
    // Queued points are flushed before polling, so only points reported after this target was
    // drawn are taken.
    run.driver.FlushPoints();
    std::optional<RawPoint> raw;
    // The loop polls the driver and the keyboard with no timeout. Only a point flagged as untouch
    // ends it, so the raw position kept is where the finger lifted, and points reported during
    // contact are dropped. A key that reads as 0 is an extended key whose second code is read and
    // dropped. Any other key except Esc is ignored. Esc leaves at once, without erasing the target
    // or beeping.
    for (;;) {
        int16_t px = 0, py = 0;
        bool untouch = false;
        if (run.driver.GetPoint(px, py, untouch) && untouch) {
            raw = RawPoint{px, py};
            break;
        }
        if (run.console.KeyPressed()) {
            char c = run.console.ReadKey();
            if (c == 0) {
                run.console.ReadKey();
            } else if (c == kEscape) {
                return std::nullopt;
            }
        }
    }
    // After lift-off the target is erased, the beep sounds and there is a 500 ms pause before the
    // caller draws the next target.
    drawTarget(run, frame, x, y, true);
    Beep(run);
    run.console.Delay(kAfterTargetMs);
    return raw;
}

// ErrorReport shows the run-time error through the display, console and output, and its result is
// cut to a byte to serve as the exit code.
[[noreturn]] void haltWith(RunContext& run, int code) {
    exitProgram(run.guest, uint8_t(ErrorReport(code, run.display, run.console, run.output())));
}

}  // namespace

// Ten model codes give 255; any other code, zero included, gives 15.
int16_t ZMaxFor(uint16_t modelCode) {
    switch (modelCode) {
        case 7400: case 7601: case 7702: case 7410: case 7200:
        case 7201: case 7202: case 7210: case 7100: case 7300: return 255;
        default: return 15;
    }
}

// A record taller than 100 rows is taken as a pixel mode. Example, 640 x 480: Xmax 639, Ymax 479,
// TL 79, TR 79 * 7 = 553, TT 59, TB 413. For 80 x 25 cells: Xmax 80, Ymax 25, TL 10, TR 70, TT 4,
// TB 21. TR and TB are computed as (max / 8) * 7, not max * 7 / 8.
TargetFrame FrameFor(const ModeRecord& entry) {
    TargetFrame f;
    f.pixels = entry.yRes > 100;
    if (f.pixels) {
        f.X0 = f.Y0 = 0;
        f.Xmax = entry.xRes - 1;
        f.Ymax = entry.yRes - 1;
    } else {
        f.X0 = f.Y0 = 1;
        f.Xmax = entry.xRes;
        f.Ymax = entry.yRes;
    }
    f.TL = f.Xmax / 8;
    f.TR = (f.Xmax / 8) * 7;
    f.TT = f.Ymax / 8;
    f.TB = (f.Ymax / 8) * 7;
    // TT is raised after TB is computed, so only the top targets move: one row down in a character
    // mode, ten pixels down in a 200-line pixel mode, where 320 x 200 gives TT 24 + 10 = 34 and TB
    // 168.
    if (!f.pixels) f.TT += 1;
    else if (f.Ymax == 199) f.TT += 10;
    return f;
}

std::optional<CalibrationResult> ComputeRange(const TargetFrame& f, RawPoint p1, RawPoint p2, RawPoint p3,
                                              int16_t zMax) {
    // These two spans are the divisors in extend. For example, a character mode of 7 columns gives
    // Xmax 7, TL 0 and TR 0.
    if (f.TR == f.TL || f.TB == f.TT) return std::nullopt;
    // One raw axis over one screen axis: the raw values at the two targets,
    // the screen distance between them and the distances to the edges.
    struct Edges {
        int16_t low, high;
    };
    // Each edge is pushed out past its target by the gap to the screen edge times k. With a 640 x
    // 480 frame, p1.x 705 and p2.x 3641: span 474, k = 2936 / 474 ≈ 6.194, low = 705 - round(79k)
    // = 705 - 489 = 216, high = 3641 + round(86k) = 3641 + 533 = 4174. If the raw axis falls as
    // the screen coordinate rises, k is negative and low ends above high; that order is kept. Only
    // values below 1 are changed, to 1.
    auto extend = [](int rawLow, int rawHigh, int span, int lowGap, int highGap) {
        const double k = double(rawHigh - rawLow) / double(span);  // raw units per screen unit
        Edges e{int16_t(rawLow - rounded(lowGap * k)), int16_t(rawHigh + rounded(highGap * k))};
        if (e.low < 1) e.low = 1;
        if (e.high < 1) e.high = 1;
        return e;
    };
    CalibrationResult r;
    // Moving across the top of the screen changed the raw Y more than the
    // raw X: the sensor is mounted turned by 90 degrees.
    r.swap = std::abs(p3.x - p1.x) < std::abs(p3.y - p1.y);
    // The spans run from target 1 at (TL, TT) to target 2 at (TR, TB); target 3's point serves
    // only to decide swap.
    const int columns = f.TR - f.TL, rows = f.TB - f.TT;
    Edges x, y;
    if (!r.swap) {
        x = extend(p1.x, p2.x, columns, f.TL - f.X0, f.Xmax - f.TR);
        y = extend(p1.y, p2.y, rows, f.TT - f.Y0, f.Ymax - f.TB);
    } else {
        // The raw Y follows the screen's columns and the raw X its rows; the
        // driver exchanges them before translating, so the X range is the
        // raw Y's and the Y range the raw X's.
        x = extend(p1.y, p2.y, columns, f.TL - f.X0, f.Xmax - f.TR);
        y = extend(p1.x, p2.x, rows, f.TT - f.Y0, f.Ymax - f.TB);
    }
    // The pressure range always runs from 1 to zMax. FinishRun relies on this ZLow of 1 to tell a
    // computed range.
    r.range = Range{x.low, x.high, y.low, y.high, 1, zMax};
    return r;
}

void Beep(RunContext& run) {
    run.console.Sound(kBeepHz);
    run.console.Delay(kBeepMs);
    run.console.NoSound();
}

// If SetVideoMode fails, the function returns with nothing drawn and nothing calibrated. In quick
// mode the screen goes straight to calibration after the four title lines, without the prompt or
// the key loop.
void ModeScreen(RunContext& run) {
    const ModeRecord& entry = currentEntry(run);
    VideoScreen& s = run.screen;
    if (!s.SetVideoMode(entry.mode)) return;
    s.LoadColorScheme(entry.mode);
    run.display.HideCursor();
    ScreenCentre c = centreOf(run, entry);

    const std::string l1 = "Mode " + std::to_string(entry.mode) + " (" + modeHex(entry.mode) + "h) " + entry.name;
    const std::string l2 = std::to_string(entry.xRes) + "x" + std::to_string(entry.yRes) + " " + entry.colors;
    s.ClearAndFrame(entry);
    s.PutText(c.cx, c.cy - 7, "VTALIGN", s.scheme.title, true);
    s.PutText(c.cx, c.cy - 4, "Version 1.6c", s.scheme.title, true);
    s.PutText(c.cx, c.cy - 2, l1, s.scheme.info, true);
    s.PutText(c.cx, c.cy - 1, l2, s.scheme.info, true);
    if (run.flags.quick) return CalibrateMode(run);

    s.PutText(c.cx, c.cy + 1, "Adjust the height, width, and", s.scheme.title, true);
    s.PutText(c.cx, c.cy + 2, "position of the image.       ", s.scheme.title, true);
    s.PutText(c.cx, c.cy + 4,
              run.flags.batch ? "  [Esc]      - Abort VTALIGN        " : "  [Esc]      - Return to menu        ",
              s.scheme.highlight, true);
    s.PutText(c.cx, c.cy + 5, "     C       - Calibrate in this mode", s.scheme.highlight, true);
    setTextCursor(run, 2, 1);
    // Only Esc or 'C' ends the loop. In batch mode AbortRun never returns; otherwise Esc returns
    // to the caller's menu with nothing calibrated.
    for (;;) {
        int key = ReadMenuKey(run.console);
        if (key == kEscape) {
            if (run.flags.batch) AbortRun(run);
            return;
        }
        if (key == 'C') return CalibrateMode(run);
    }
}

void CalibrateMode(RunContext& run) {
    using namespace vtdrvr;
    const ModeRecord& entry = currentEntry(run);
    VideoScreen& s = run.screen;
    // WaitTarget waits for a point flagged as untouch, under this mode word. The driver is enabled
    // before any target is drawn.
    run.driver.SetMode(MODE_UNTOUCH | MODE_STREAM);
    run.driver.EnableDriver();

    const TargetFrame frame = FrameFor(entry);
    ScreenCentre c = centreOf(run, entry);
    const std::string blocks(38, char(kSolidBlock));
    // Five rows below the centre are overwritten with 38 solid blocks in the background colour.
    // This blanks the prompt lines ModeScreen drew on those rows before the touch instructions are
    // drawn.
    for (int row = c.cy + 1; row <= c.cy + 5; ++row) s.PutText(c.cx, row, blocks, s.scheme.background, true);
    s.PutText(c.cx, c.cy + 2, "       Touch the targets from a       ", s.scheme.title, true);
    s.PutText(c.cx, c.cy + 3, "       position of normal use.        ", s.scheme.title, true);
    s.PutText(c.cx, c.cy + 6,
              run.flags.batch ? "   Press [Esc] to abort VTALIGN.   " : " Press [Esc] to return to main menu. ",
              s.scheme.highlight, true);
    run.driver.StartTouch();

    // The targets are top left, bottom right and top right, in the order ComputeRange takes p1, p2
    // and p3.
    const int targets[3][2] = {{frame.TL, frame.TT}, {frame.TR, frame.TB}, {frame.TR, frame.TT}};
    RawPoint raw[3];
    for (int i = 0; i < 3; ++i) {
        auto p = WaitTarget(run, frame, targets[i][0], targets[i][1]);
        // Esc at any target drops the points already taken and leaves the run state as it was.
        if (!p) {
            if (run.flags.batch) AbortRun(run);
            return;
        }
        raw[i] = *p;
    }
    auto result = ComputeRange(frame, raw[0], raw[1], raw[2], run.state.ZMax);
    // haltWith does not return, so result holds a value below.
    if (!result) haltWith(run, kRunDivisionByZero);
    run.state.lastRange = result->range;
    run.state.swap = result->swap;
    // Catalogue entries are numbered from 1, so entry n is stored in slot n - 1.
    run.state.CalibratedRanges[size_t(run.state.currentEntry - 1)] = result->range;
}

void ReturnToTextMode(RunContext& run) { run.display.RestoreTextMode(run.console); }

// Only the mode word and translation range are written back before the driver is disabled; the
// calibration range is left as it is.
void RestoreDriver(RunContext& run) {
    run.driver.SetMode(run.savedMode);
    run.driver.SetRangeValues(driverclient::kTranslationRangeCode, run.savedTranslation);
    run.driver.DisableDriver();
}

void FinishRun(RunContext& run) {
    ReturnToTextMode(run);
    const CalibrationState& st = run.state;
    // ComputeRange always sets ZLow to 1, so a ZLow of 0 or less means no mode was calibrated in
    // this run.
    if (st.lastRange.ZLow <= 0) {
        run.printLine(kNotCalibrated);
    } else {
        // The calibration range and swap go in before the translation range and mode word, so
        // touches during the dialogues that follow already use the new calibration.
        run.driver.SetRangeValues(driverclient::kCalibrationRangeCode, st.lastRange);
        run.driver.SetXYSwap(st.swap);
        // Touches become the columns and rows of the 80 x 25 text screen the
        // dialogues are answered on.
        run.driver.SetRangeValues(driverclient::kTranslationRangeCode, 1, 80, 1, 25, 0, 0);
        run.driver.SetMode(vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_NO_PRESSURE);
        SaveCalibrationDialogue(run);
        UpdateBatchDialogue(run);
        run.printLine();
    }
    // RestoreDriver runs in both branches and after the dialogues, so the calibration range
    // programmed above stays in the driver.
    RestoreDriver(run);
}

// The driver is restored before the text mode returns. Keys still waiting are then read and
// dropped, so none is left for whatever reads the keyboard after the exit.
void AbortRun(RunContext& run) {
    RestoreDriver(run);
    ReturnToTextMode(run);
    run.printLine(kNotCalibrated);
    while (run.console.KeyPressed()) run.console.ReadKey();
    exitProgram(run.guest, 1);
}

}  // namespace vt::vtalign
