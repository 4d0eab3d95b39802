/*
 * Runs the finger-paint section: SetUp opens the 256-colour state, loads the paper image set and
 * checks its size, loads the palette, draws the paper, tool bar, captions and the two selection
 * frames, then binds a PaintCanvas to the paper image's pixel bytes and a BrushStroke to that
 * canvas. Loop polls the zone windows and passes each report to handle, which acts by zone kind: a
 * paper touch enters strokeLoop, which paints every report until the untouch, and the buttons pick
 * a paint or a brush, clear the sheet or quit. The remembered previous kind and value make a held
 * button act only once. Every report restarts the idle clock, and an idle timeout ends Loop or a
 * stroke.
 */
#include "demo/sections/paint/paint_section.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "demo/framework/heap_block.h"
#include "demo/framework/section_scope.h"
#include "demo/framework/styled_text.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/paint/paint_canvas.h"
#include "demo/sections/paint/paint_layout.h"
#include "demo/sections/paint/paint_rules.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using namespace paint;

constexpr uint16_t kSectionMode = vtdrvr::MODE_BUFFERED | vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM |
                                  vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_ZONES;
static_assert(kSectionMode == 0x1F);

constexpr int kImageSet = 1;
// A VGA256 image block: its width and height words and a zero word, then
// a byte a pixel.
constexpr uint16_t kBlockHeaderBytes = 6;
constexpr uint16_t kBeepHertz = 500;
constexpr unsigned kBeepMs = 5;

class FingerPaint {
public:
    FingerPaint(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), windows_(fw, kWindow) {}

    bool SetUp() {
        fw_.RestartIdleClock();
        if (!scope_.OpenGraphics(kVga256State)) return false;
        fw_.LoadImageSet("PAPER3.IMG", kImageSet);
        const graphics::ImageWords paper = fw_.images.words(kImageSet, kPaperImage);
        // A paper image of any other size is reported as a disk read error of the file.
        if (paper.width != kPaperWidth || paper.height != kPaperHeight)
            fw_.fatal.fileError("PAPER3.IMG", kDiskReadError);
        loadPalette();
        fw_.images.PutSetImage(kPaperX, kPaperY, kImageSet, kPaperImage, 0);
        fw_.images.PutSetImage(kToolBarX, kToolBarY, kImageSet, kToolBarImage, 0);
        const std::string& name = fw_.settings.CompanyName;
        // Centres the name by taking each character as 8 pixels wide: a 10-character name starts
        // 40 pixels left of kTitleCentreX.
        text(kTitleCentreX - 4 * int(name.size()), kNameY, name);
        text(kTitleX, kTitleY, "FINGER PAINT");

        scope_.SetUpTouch({.slot = kSlotVga256, .mode = kSectionMode, .windows = &windows_});
        drawFrame(paintFrame(paint_), kFrameColour);
        drawFrame(brushFrame(brush_), kFrameColour);
        // The pixels start after the image block's header; the canvas must exist before the
        // stroke, which keeps a reference to it.
        canvas_.emplace(fw_.g.mem(), fw_.images.image(kImageSet, kPaperImage) + kBlockHeaderBytes);
        stroke_.emplace(*canvas_);
        return true;
    }

    void Loop() {
        while (!quit_) {
            ZoneTouch t;
            if (windows_.Poll(t)) handle(t);
            // Testing quit_ first lets a quit button or a timed-out stroke end the loop without
            // another idle check.
            if (!quit_ && fw_.CheckIdleTimeout()) return;
        }
    }

private:
    // All 256 colour registers from the table, through the video BIOS.
    void loadPalette() {
        // One red, one green and one blue byte for each of the 256 registers.
        HeapBlock table(fw_, 3 * 256);
        Memory& mem = fw_.g.mem();
        uint16_t at = 0;
        for (const Rgb& c : kPalette)
            for (uint8_t v : {c.red, c.green, c.blue}) mem.wr8(table.at() + at++, v);
        Regs r;
        r.ax = 0x1012;
        r.bx = 0;
        r.cx = 256;
        r.es = table.at().seg;
        r.dx = table.at().off;
        // AX 1012h loads a block of DAC registers: BX is the first register (0), CX the count
        // (256) and ES:DX the table's address.
        fw_.g.intr(0x10, r);
    }

    void handle(const ZoneTouch& t) {
        fw_.RestartIdleClock();
        // The first report of any kind redraws the paper once, covering what was written on it at
        // set-up.
        if (titleShowing_) {
            fw_.images.PutSetImage(kPaperX, kPaperY, kImageSet, kPaperImage, 0);
            titleShowing_ = false;
        }
        // Between the paper and the tool bar, and between the buttons, a
        // point does nothing.
        if (!t.inZone()) return;
        // Gap points return above without updating the previous kind and value, so sliding off a
        // button and back onto it does not select it again.
        const bool changed = t.kind != previousKind_ || t.value != previousValue_;
        switch (t.kind) {
            case kPaperKind: strokeLoop(t); break;
            case kPaintKind:
                if (changed) select(paint_, t.value, paintFrame);
                break;
            case kClearKind:
                // Clears only when the finger arrives from another kind, so holding the button
                // wipes the sheet once.
                if (previousKind_ != kClearKind) {
                    beep();
                    fw_.images.PutSetImage(kPaperX, kPaperY, kImageSet, kPaperImage, 0);
                }
                break;
            case kQuitKind:
                beep();
                quit_ = true;
                break;
            case kBrushKind:
                if (changed) select(brush_, t.value, brushFrame);
                break;
        }
        // Recorded after a paper stroke too, so going from the paper to the current paint's button
        // reselects it with a beep.
        previousKind_ = t.kind;
        previousValue_ = t.value;
    }

    // From a touch on the paper to its untouch: every report painted.
    void strokeLoop(ZoneTouch t) {
        // A touch that reaches the paper as its untouch paints nothing.
        if (t.untouch()) return;
        stroke_->begin();
        for (;;) {
            paintReport();
            // Waits for the next report; an idle timeout here also sets quit_, so Loop stops as
            // well.
            while (!windows_.Poll(t)) {
                if (fw_.CheckIdleTimeout()) {
                    quit_ = true;
                    return;
                }
            }
            fw_.RestartIdleClock();
            // The untouch report itself is not painted.
            if (t.untouch()) return;
        }
    }

    // The driver's last point in the window, with the brush's size from
    // the pressure or, without it, from the finger's speed.
    void paintReport() {
        const vtdrvr::WindowPoint p = windows_.LastPoint(0);
        // The fine brush always paints with size 0.
        int size = 0;
        if (brush_ == kBroadBrush) {
            uint16_t z = 0;
            if (fw_.driver.GetPressure(z)) {
                // The pressure is clamped: a reading of 0 gives size 1, anything above kMaxBrush
                // gives kMaxBrush.
                size = std::clamp<int>(z, 1, kMaxBrush);
            } else {
                // The first report of a stroke restarts the speed brush; later reports pass it the
                // distance from the stroke's last point.
                if (stroke_->first()) speed_.start();
                else speed_.follow(std::hypot(p.x - stroke_->lastX(), p.y - stroke_->lastY()));
                size = speed_.size();
            }
        }
        stroke_->report(p.x, p.y, size, paint_);
    }

    // A paint or a brush chosen: a beep, and the frame moved to its button.
    void select(int& choice, int value, Frame (*frameOf)(int)) {
        beep();
        // The old frame is erased before choice changes, since frameOf finds the frame from the
        // current choice.
        drawFrame(frameOf(choice), kFrameErased);
        choice = value;
        drawFrame(frameOf(choice), kFrameColour);
    }

    void beep() {
        fw_.sound.ToneOn(kBeepHertz);
        fw_.console.Delay(kBeepMs);
        fw_.sound.ToneOff();
    }

    void drawFrame(const Frame& f, int colour) {
        graphics::Graph& g = fw_.graph;
        g.setColor(colour);
        g.line(f.left, f.top, f.right, f.top);
        g.line(f.right, f.top, f.right, f.bottom);
        g.line(f.right, f.bottom, f.left, f.bottom);
        g.line(f.left, f.bottom, f.left, f.top);
    }

    void text(int x, int y, const std::string& s) {
        DrawStyledText(fw_.graph, x, y, s, {.font = graphics::DefaultFont, .size = 1, .colour = kBlack});
    }

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows windows_;
    std::optional<PaintCanvas> canvas_;
    std::optional<BrushStroke> stroke_;
    SpeedBrush speed_;

    int paint_ = kRedPaint;
    int brush_ = kBroadBrush;
    int previousKind_ = -1, previousValue_ = -1;
    bool titleShowing_ = true;
    bool quit_ = false;
};

}  // namespace

void PaintSection(Framework& fw) { RunSection<FingerPaint>(fw); }

}  // namespace vt::vtshow
