#include "demo/sections/overlay/overlay_section.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "demo/framework/offscreen_text.h"
#include "demo/framework/section_scope.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/overlay/overlay_stack.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/driverinterface/window_records.h"

namespace vt::vtshow {

namespace {

using namespace vtdrvr;
using overlay::CoverageMap;
using overlay::Origin;
using overlay::Repaint;
using overlay::Stack;

constexpr uint16_t kSectionMode =
    MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES | MODE_ZONE_CHANGES | MODE_NO_PRESSURE;
// While a window is dragged: plain translated cells, no zone lookup, and
// what is buffered dropped rather than flushed.
constexpr uint16_t kDragMode = MODE_DISCARD_ONLY | MODE_NO_PRESSURE | MODE_TRANSLATE | MODE_STREAM | MODE_UNTOUCH;
static_assert(kSectionMode == 0xDE && kDragMode == 0x808E);

// What the section keeps in the application's bytes of the records beside
// a zone's kind and value: a window's number in its word at 0Ah (0-9 the
// overlays, 10 the bar), an option's sound routine in its zone's bytes
// 10h-13h (a far pointer).
constexpr int kWindowNumberByte = 2;  // of bytes 08h-0Bh
constexpr uint16_t kZoneSound = 0x10;

constexpr int kMenuBar = 10;  // the bar's number, and its position in the list
constexpr uint8_t kItemKind = 0, kQuitKind = 1;     // in the bar
constexpr uint8_t kTitleKind = 0, kOptionKind = 1;  // in an overlay
enum TitleAction : uint8_t { kMove = 0, kTop = 1, kHide = 2 };

// Zones: inclusive columns and rows (relative to an overlay's origin), kind
// and value.
constexpr std::array<TouchZone, 11> kBarZones{{
    {1, 8, 1, 2, kItemKind, 0},    {9, 15, 1, 2, kItemKind, 1},  {16, 22, 1, 2, kItemKind, 2},
    {23, 29, 1, 2, kItemKind, 3},  {30, 36, 1, 2, kItemKind, 4}, {37, 43, 1, 2, kItemKind, 5},
    {44, 50, 1, 2, kItemKind, 6},  {51, 57, 1, 2, kItemKind, 7}, {58, 64, 1, 2, kItemKind, 8},
    {65, 72, 1, 2, kItemKind, 9},  {74, 80, 1, 2, kQuitKind, 0},
}};
constexpr std::array<TouchZone, 9> kOverlayZones{{
    {0, 6, 0, 2, kTitleKind, kMove},      // the MOVE button
    {8, 12, 0, 2, kTitleKind, kTop},      // TOP
    {14, 20, 0, 2, kTitleKind, kHide},    // HIDE
    {0, 3, 3, 11, kTitleKind, kMove},     // the left strip
    {17, 20, 3, 11, kTitleKind, kMove},   // the right strip
    {4, 16, 11, 11, kTitleKind, kMove},   // the bottom edge
    {5, 15, 6, 7, kOptionKind, 0},
    {5, 15, 8, 8, kOptionKind, 1},
    {5, 15, 9, 10, kOptionKind, 2},
}};

// The window list in the driver's search order as it starts: the template
// (bounded, disabled for ever, so never matched), the ten overlays by number
// (bounded, hidden at (1, 1) until shown), the bar. Every record carries
// the text cells as its translation range.
constexpr int kTemplate = 0, kBar = overlay::kWindows + 1;
constexpr vtdrvr::RangeWords kCells{1, overlay::kScreenColumns, 1, overlay::kScreenRows, 1, 15};
constexpr std::array<WindowSpec, overlay::kWindows + 2> kWindowList = [] {
    std::array<WindowSpec, overlay::kWindows + 2> list{};
    for (int i = kTemplate; i < kBar; ++i)
        list[size_t(i)] = {.range = kCells,
                           .zones = kOverlayZones,
                           .bounded = true,
                           .disabled = true,
                           .bounds = {1, 1, overlay::kWidth, overlay::kHeight},
                           .bytes08 = {0, 0, uint8_t(i == kTemplate ? 0 : i - 1), 0}};
    list[kBar] = {.range = kCells, .zones = kBarZones, .bytes08 = {0, 0, kMenuBar, 0}};
    return list;
}();
constexpr int kSoundRoutines = 3;
// One block: the window list, then one byte for each sound routine's entry.
constexpr uint16_t kRoutinesAt = windowListBytes(kWindowList);
constexpr uint16_t kBlockBytes = kRoutinesAt + kSoundRoutines;

enum Look { kHighlighted = 1, kNormal = 2, kBlanked = 3 };
constexpr uint8_t kHighlightAttr = 0x07, kNormalAttr = 0x70;
constexpr uint16_t kBackgroundCell = 0x70B1;  // B1h in 70h
constexpr uint8_t kShadeChar = 0xB1, kBlankChar = 0x20;

class OverlayWindows {
public:
    OverlayWindows(Framework& fw, SectionScope& scope);
    ~OverlayWindows();
    OverlayWindows(const OverlayWindows&) = delete;
    OverlayWindows& operator=(const OverlayWindows&) = delete;

    // The driver, then the screen.
    bool SetUp();
    void Loop();

private:
    Memory& mem() { return fw_.g.mem(); }
    WindowRecordView view(FarPtr record) { return {mem(), record}; }
    FarPtr bar() const { return windows_.record(kBar); }
    FarPtr overlayTemplate() const { return windows_.record(kTemplate); }
    FarPtr overlayOf(int n) const { return windows_.record(n + 1); }
    FarPtr routine(int i) const { return block_ + uint16_t(kRoutinesAt + i); }
    int numberOf(FarPtr record) { return view(record).applicationByte(kWindowNumberByte); }
    FarPtr front() { return view(overlayTemplate()).next(); }
    // The record at a position: 0 the front-most overlay, 10 the bar.
    FarPtr atPosition(int position);
    int positionOf(int n);
    // The overlays front to back as the records stand.
    Stack stack();

    // The options' sound routines into the overlays' option zones.
    void setSounds();
    void drawScreen();
    // One delivered point in a zone.
    void act(const ZoneTouch& touch);

    void PaintItem(int position, int zone, Look look);
    void ShowOverlay(int n);
    void HideOverlay(int position);
    void DragOverlay(int position);
    void BringToFront(int position);
    void WriteInWindow(int n, const std::string& text, uint8_t attribute, int rowOffset, int columnOffset);
    void paint(const Repaint& r);
    overlay::PaintCell painter() {
        return [this](const Repaint& r) { paint(r); };
    }
    void storeOrigin(int n, Origin o);

    void RisingSweep() { sweep(1, 100); }
    void NoiseBurst();
    void FallingSweep() { sweep(100, 1); }
    void sweep(int from, int to);

    Framework& fw_;
    SectionScope& scope_;
    FarPtr block_;
    ZoneWindows windows_;
    std::array<uint16_t, overlay::kWidth * overlay::kHeight> image_{};
    CoverageMap coverage_;
    Random random_;

    struct Highlight {
        int position, zone;
    };
    std::optional<Highlight> highlighted_;
    bool quitRequested_ = false;
};

// The block for the records and the routines' entries.
FarPtr sectionBlock(Framework& fw) {
    auto block = fw.process.heap.alloc(kBlockBytes);
    if (!block) fw.fatal.outOfMemory();
    fw.g.mem().fill(*block, kBlockBytes, 0);
    return *block;
}

OverlayWindows::OverlayWindows(Framework& fw, SectionScope& scope)
    : fw_(fw),
      scope_(scope),
      block_(sectionBlock(fw)),
      windows_(fw, kWindowList, block_),
      random_(Random::fromClock(fw.dos)) {
    fw.g.registerRoutine(routine(0), [this](Regs&) { RisingSweep(); });
    fw.g.registerRoutine(routine(1), [this](Regs&) { NoiseBurst(); });
    fw.g.registerRoutine(routine(2), [this](Regs&) { FallingSweep(); });
}

OverlayWindows::~OverlayWindows() {
    fw_.g.dropRoutines(routine(0).linear(), routine(kSoundRoutines).linear());
    fw_.process.heap.free(block_);
}

FarPtr OverlayWindows::atPosition(int position) {
    if (position >= kMenuBar) return bar();
    FarPtr record = front();
    for (int i = 0; i < position; ++i) record = view(record).next();
    return record;
}

int OverlayWindows::positionOf(int n) {
    int position = 0;
    for (FarPtr record = front(); record != bar() && numberOf(record) != n; record = view(record).next()) ++position;
    return position;
}

Stack OverlayWindows::stack() {
    Stack s;
    for (FarPtr record = front(); record != bar(); record = view(record).next()) {
        WindowRecordView w = view(record);
        s.push_back({numberOf(record), !w.disabled(), {w.bounds().originX, w.bounds().originY}});
    }
    return s;
}

void OverlayWindows::setSounds() {
    for (int i = kTemplate; i < kBar; ++i)
        for (size_t z = 0; z < kOverlayZones.size(); ++z)
            if (kOverlayZones[z].kind == kOptionKind)
                windows_.window(i).zone(int16_t(z)).setApplicationFar(kZoneSound, routine(kOverlayZones[z].value));
}

// The bar over the shaded background, built off the screen and shown in
// one copy; the overlay picture rendered once from the screen's hidden
// placement of it.
void OverlayWindows::drawScreen() {
    scope_.TextScreen(true);
    fw_.display.HideCursor();
    OffscreenText scratch(fw_);
    ScreenEngine& screens = fw_.screens;
    const uint16_t screen = screens.FindEntry("WINDSCRN", false);
    screens.PopupFillChar = kShadeChar;
    screens.DrawScreen(scratch.buffer(), screen);
    screens.PopupFillChar = kBlankChar;
    scratch.show();

    const Popup placed = screens.OpenPopup(scratch.buffer(), screen, screens.FindEntry("WINDOVLY", true));
    for (int r = 0; r < overlay::kHeight; ++r)
        for (int c = 0; c < overlay::kWidth; ++c)
            image_[size_t(r * overlay::kWidth + c)] =
                scratch.buffer().cell(CellBuffer::index(placed.row - 1 + r, placed.column - 1 + c));
}

bool OverlayWindows::SetUp() {
    setSounds();
    scope_.SetUpTouch({.slot = kSlotText, .mode = kSectionMode, .windows = &windows_});
    fw_.RestartIdleClock();
    drawScreen();
    return true;
}

void OverlayWindows::Loop() {
    for (;;) {
        ZoneTouch touch;
        if (windows_.Poll(touch)) {
            fw_.RestartIdleClock();
            if (highlighted_) {
                PaintItem(highlighted_->position, highlighted_->zone, kNormal);
                highlighted_.reset();
            }
            // The template is window 0, so a position is the window less one.
            if (touch.inZone() && touch.window >= 1 && touch.window - 1 <= kMenuBar) act(touch);
        }
        if (fw_.CheckIdleTimeout() || quitRequested_) break;
    }
}

void OverlayWindows::act(const ZoneTouch& touch) {
    const int position = touch.window - 1, zone = touch.zone;
    const uint8_t kind = touch.kind, value = touch.value;
    const bool untouch = touch.untouch();
    if (position == kMenuBar) {
        if (kind == kQuitKind) {
            // Only a touch that starts on QUIT: sliding onto it does nothing.
            if (touch.afterLift) quitRequested_ = true;
        } else if (untouch) {
            fw_.sound.ClickSound();
            ShowOverlay(value);
        } else {
            PaintItem(position, zone, kHighlighted);
            highlighted_ = Highlight{position, zone};
        }
    } else if (kind == kTitleKind) {
        if (touch.phase != TouchPhase::New) return;
        fw_.sound.ClickSound();
        switch (value) {
            case kMove:
                DragOverlay(position);  // until the finger's lift
                break;
            case kTop:
                BringToFront(position);
                coverage_.DrawOverlay(stack(), numberOf(front()), painter());
                break;
            case kHide:
                HideOverlay(position);
                fw_.EndTouch();  // the window went from under the finger
                break;
        }
    } else if (untouch) {
        Regs r;
        fw_.g.farCall(view(touch.record).zone(int16_t(zone)).applicationFar(kZoneSound), r);
    } else {
        fw_.sound.ClickSound();
        PaintItem(position, zone, kHighlighted);
        highlighted_ = Highlight{position, zone};
    }
}

void OverlayWindows::PaintItem(int position, int zone, Look look) {
    const FarPtr record = atPosition(position);
    const uint8_t value = view(record).zone(int16_t(zone)).applicationByte(kZoneValueByte);
    const uint8_t attribute = look == kHighlighted ? kHighlightAttr : kNormalAttr;
    if (position == kMenuBar) {
        std::string text = value == 9 ? "Ovly10" : "Ovly" + std::to_string(value + 1);
        if (look == kBlanked) text = std::string(6, ' ');
        WriteInWindow(kMenuBar, text, attribute, 1, 7 * value + 3);
    } else {
        WriteInWindow(numberOf(record), " Option " + std::to_string(value + 1) + " ", attribute, value + 7, 5);
    }
}

void OverlayWindows::ShowOverlay(int n) {
    PaintItem(kMenuBar, n, kBlanked);
    view(bar()).zone(int16_t(n)).setDisabled(true);
    WindowRecordView w = view(overlayOf(n));
    w.setDisabled(false);
    if (w.bounds().originY == 1) storeOrigin(n, overlay::OpeningOrigin(n));
    BringToFront(positionOf(n));
    coverage_.DrawOverlay(stack(), n, painter());
}

void OverlayWindows::HideOverlay(int position) {
    const FarPtr record = atPosition(position);
    const int n = numberOf(record);
    coverage_.EraseOverlay(stack(), n, painter());
    view(record).setDisabled(true);
    view(bar()).zone(int16_t(n)).setDisabled(false);
    PaintItem(kMenuBar, n, kNormal);
    fw_.driver.FlushPoints();
}

// The window follows the finger, held where it was grabbed, until the lift.
void OverlayWindows::DragOverlay(int position) {
    const FarPtr record = atPosition(position);
    const int n = numberOf(record);
    const WindowPoint grabbed = view(record).point();
    const WindowBounds at = view(record).bounds();
    const int grabColumn = grabbed.x - at.originX, grabRow = grabbed.y - at.originY;
    fw_.driver.SetMode(kDragMode);
    for (;;) {
        int16_t x = 0, y = 0;
        bool untouch = false;
        if (!fw_.ReadTouchRaw(x, y, untouch)) continue;
        if (untouch) break;
        Stack s = stack();
        if (coverage_.MoveOverlay(s, n, x - grabColumn, y - grabRow, painter()))
            storeOrigin(n, overlay::windowOf(s, n).origin);
    }
    fw_.driver.SetMode(kSectionMode);
}

// Both the driver's search order and the drawing order.
void OverlayWindows::BringToFront(int position) {
    const FarPtr record = atPosition(position);
    const FarPtr first = front();
    if (record == first) return;
    view(atPosition(position - 1)).setNext(view(record).next());
    view(record).setNext(first);
    view(overlayTemplate()).setNext(record);
}

// Text in window n's cells through the console, skipping every cell a
// window in front covers.
void OverlayWindows::WriteInWindow(int n, const std::string& text, uint8_t attribute, int rowOffset,
                                   int columnOffset) {
    Origin origin{0, 0};
    if (n != kMenuBar) {
        const WindowBounds b = view(overlayOf(n)).bounds();
        origin = {b.originX, b.originY};
    }
    const int row = origin.row + rowOffset, column = origin.column + columnOffset;
    fw_.console.TextAttr = attribute;
    coverage_.MarkFrontWindows(stack(), n);
    for (size_t k = 0; k < text.size(); ++k) {
        if (coverage_.marked(column + int(k), row)) continue;
        fw_.console.GotoXY(column + int(k), row);
        fw_.console.Write(text[k]);
    }
    fw_.console.GotoXY(1, 1);
}

void OverlayWindows::paint(const Repaint& r) {
    const uint16_t cell = r.source == overlay::kBackground
                              ? kBackgroundCell
                              : image_[size_t(r.imageRow * overlay::kWidth + r.imageColumn)];
    fw_.textVideo().setCell(CellBuffer::index(r.row - 1, r.column - 1), cell);
}

void OverlayWindows::storeOrigin(int n, Origin o) {
    view(overlayOf(n)).setBounds({int16_t(o.column), int16_t(o.row), overlay::kWidth, overlay::kHeight});
}

// (k div 3)^2 + 20 Hz for k div 20 + 1 ms, k from `from` to `to`: 20 Hz
// to 1109 Hz in about a fifth of a second.
void OverlayWindows::sweep(int from, int to) {
    const int step = from < to ? 1 : -1;
    for (int k = from;; k += step) {
        fw_.sound.ToneOn(uint16_t((k / 3) * (k / 3) + 20));
        fw_.console.Delay(unsigned(k / 20 + 1));
        if (k == to) break;
    }
    fw_.sound.ToneOff();
}

void OverlayWindows::NoiseBurst() {
    for (int i = 0; i < 120; ++i) {
        fw_.sound.ToneOn(uint16_t(1000 + random_.next(500)));
        fw_.console.Delay(2);
    }
    fw_.sound.ToneOff();
}

}  // namespace

void OverlaySection(Framework& fw) { RunSection<OverlayWindows>(fw); }

}  // namespace vt::vtshow
