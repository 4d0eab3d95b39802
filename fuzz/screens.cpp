// VTSHOW's screen resource engine on a mutated resource: every screen
// drawn, every window drawn, opened as a pop-up and closed, its keyed texts
// shown and recoloured, its zones found and highlighted. The engine draws
// into a cell buffer in guest memory; the memory around the buffer must
// come out as it went in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "demo/framework/screens/screen_engine.h"
#include "fuzz/support/fuzz_input.h"

namespace {

using namespace vt;
using namespace vt::vtshow;

constexpr uint16_t kGuard = 0x100;  // bytes checked on each side of the buffer
constexpr FarPtr kBefore(0x2000, 0), kBuffer(0x2000, kGuard);
constexpr uint8_t kGuardByte = 0xA5;
// Bounds on the work one input asks for: the tables' counts are 16-bit.
constexpr uint16_t kMaxScreens = 3, kMaxWindows = 12;

void guard(Memory& mem) {
    mem.fill(kBefore, kGuard, kGuardByte);
    mem.fill(kBuffer + uint16_t(2 * CellBuffer::kCells), kGuard, kGuardByte);
}

void checkGuard(Memory& mem) {
    for (uint16_t i = 0; i < kGuard; ++i) {
        VT_FUZZ_CHECK(mem.rd8(kBefore + i) == kGuardByte, "a cell written before the buffer");
        VT_FUZZ_CHECK(mem.rd8(kBuffer + uint16_t(2 * CellBuffer::kCells + i)) == kGuardByte,
                      "a cell written after the buffer");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Memory mem;
    guard(mem);
    CellBuffer buffer(mem, kBuffer);
    buffer.fill(0x0720);
    ScreenEngine engine(std::span<const uint8_t>(data, size));
    const ScreenResource& res = engine.resource();
    engine.FindEntry("MAIN", false);
    engine.FindEntry("POPUP", true);

    // A few screens and windows an input: which ones follows from the
    // input's length, so that every part of a resource gets its turn.
    const uint16_t screenCount = res.screenCount(), windowCount = res.windowCount();
    const uint16_t screens = std::min<uint16_t>(screenCount, kMaxScreens);
    const uint16_t windows = std::min<uint16_t>(uint16_t(windowCount + 2), kMaxWindows);
    for (uint16_t i = 0; i < screens; ++i) {
        const uint16_t s = uint16_t(1 + (size + i) % screenCount);
        engine.DrawScreen(buffer, s);
        ZoneHit hit;
        for (int row : {0, 1, 12, 25, 26})
            for (int column : {0, 1, 40, 80, 81}) engine.FindZone(s, row, column, hit);
    }
    // Each window on one of the screens; window 0 and one past the table
    // are indices a section may pass unchecked.
    for (uint16_t i = 0; i < windows; ++i) {
        const uint16_t w = uint16_t((size + i) % (windowCount + 2u));
        const uint16_t s = screenCount ? uint16_t(1 + (size + i) % screenCount) : 1;
        uint8_t row = 0, column = 0;
        engine.FindPlacement(s, w, row, column);
        engine.DrawWindow(buffer, w, row, column);
        Popup popup = engine.OpenPopup(buffer, s, w);
        engine.ShowKeyedTexts(buffer, s, w, 1, 1, row, column, true);
        engine.ShowKeyedTexts(buffer, s, w, 0xFF, 2, row, column, false);
        for (uint8_t mode : {ScreenEngine::kRecolourInDirection, ScreenEngine::kRecolourLeftToRight,
                             ScreenEngine::kRecolourSecondary}) {
            engine.RecolourText(buffer, s, w, mode, 1, 1, row, column, 0x4F, true);
            engine.RecolourText(buffer, s, w, mode, 1, 1, row, column, 0x4F, false);
        }
        ZoneHit inWindow;
        bool found = false;
        engine.HitWindow(row, column, row + 1, column + 1, inWindow, found);
        HighlightRect rect;
        engine.FindZoneHighlight(s, w, row, column, 1, 1, rect);
        std::vector<uint8_t> save(size_t(rect.rows) * rect.columns);
        ScreenEngine::SaveAndHighlight(buffer, save, rect);
        ScreenEngine::RestoreAttributes(buffer, save, rect);
        ScreenEngine::ClosePopup(buffer, popup);
    }
    checkGuard(mem);
    return 0;
}
