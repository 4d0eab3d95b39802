/*
 * Runs VTALIGN's mode menu. MenuLoop keeps one MenuState across rounds: each round MainMenu, or
 * NextBatchMode for a batch list, sets the cursor or a quit or info flag. The loop then shows
 * InfoScreen or calibrates the cursor's catalogue entry through ModeScreen. drawList paints the
 * visible rows from the state's top and cursor, and moveCursor keeps the cursor within those rows.
 */
#include "calib/menu.h"

#include <cstdio>

#include "calib/calibration.h"
#include "calib/info_screen.h"

namespace vt::vtalign {

namespace {

constexpr int kEnter = 13, kEscape = 27;
constexpr uint8_t kSolidBlock = 0xDB, kArrowUp = 0x18, kArrowDown = 0x19;
const char* const kMenuTitle = "VTALIGN 1.6c  Touch screen calibration  (C) Vantor Touch Systems";

std::string rightAligned(int v, int width) {
    char text[16];
    // Pads to `width` on the left: -5 at width 4 gives two spaces then -5.
    std::snprintf(text, sizeof text, "%*d", width, v);
    return text;
}

void drawList(RunContext& run, MenuState& menu) {
    VideoScreen& s = run.screen;
    for (int r = 0; r < kVisibleRows; ++r) {
        const int n = menuEntry(menu, menu.top + r);
        if (n == 0) break;
        const int row = r + 4;
        const ColorSpec& color = menu.top + r == menu.cursor ? s.scheme.highlight : s.scheme.title;
        // After a scroll each row is blanked first, so a shorter row does not keep the tail of the
        // row drawn there before; when only the cursor moved, the rows hold the same entries and
        // are simply drawn again.
        if (menu.top != menu.previousTop) s.PutText(2, row, std::string(78, char(kSolidBlock)), s.scheme.background);
        const ModeRecord& e = run.catalogue.entry(n);
        s.PutText(2, row, modeHex(e.mode), color);
        s.PutText(7, row, e.name, color);
        s.PutText(24, row, std::to_string(e.xRes) + " x " + std::to_string(e.yRes), color);
        s.PutText(36, row, e.colors, color);
        const Range& g = run.state.CalibratedRanges[size_t(n - 1)];
        // A ZHigh of 0 or less marks a mode not calibrated yet, whose value columns stay empty.
        if (g.ZHigh > 0) {
            std::string values;
            for (int16_t v : {g.XLow, g.XHigh, g.YLow, g.YHigh, g.ZLow, g.ZHigh})
                values += (values.empty() ? "" : " ") + rightAligned(v, 4);
            s.PutText(48, row, values, color);
        }
    }
    // The arrows mark entries above the first and below the last visible row.
    if (menu.top > 1) s.PutText(6, 4, std::string(1, char(kArrowUp)), s.scheme.highlight);
    if (menuEntry(menu, menu.top + kVisibleRows) != 0)
        s.PutText(6, 21, std::string(1, char(kArrowDown)), s.scheme.frame);
    // Remembered so that the next draw blanks rows only after the top row changed.
    menu.previousTop = menu.top;
}

}  // namespace

int menuEntry(const MenuState& menu, int index) {
    // Positions count from 1; 0 and positions past the end give 0, the no-entry value callers
    // test.
    if (index < 1 || size_t(index) > menu.MenuList.size()) return 0;
    return menu.MenuList[size_t(index - 1)];
}

bool moveCursor(MenuState& menu, int key) {
    const int last = int(menu.MenuList.size());
    switch (key) {
        case kKeyUp:
            if (menu.cursor > 1) --menu.cursor;
            if (menu.cursor < menu.top) menu.top = menu.cursor;
            return true;
        case kKeyDown:
            if (menu.cursor < last) ++menu.cursor;
            // Scrolls so the cursor becomes the bottom row: cursor 19 gives top 2.
            if (menu.cursor > menu.top + kVisibleRows - 1) menu.top = menu.cursor - (kVisibleRows - 1);
            return true;
        case kKeyHome:
            menu.cursor = 1;
            menu.top = 1;
            return true;
        case kKeyEnd:
            // On an empty list both stay 1.
            menu.cursor = std::max(1, last);
            menu.top = std::max(1, menu.cursor - (kVisibleRows - 1));
            return true;
        default: return false;
    }
}

int menuTextMode(const RunContext& run) {
    return run.display.AdapterClass == kAdapterHercules || run.display.AdapterClass == kAdapterMda ? 7 : 3;
}

void NextBatchMode(RunContext& run, MenuState& menu) {
    const std::vector<int>& modes = run.flags.modeList;
    // batchPosition survives between calls, so each call takes up where the last one stopped;
    // modes the menu does not offer are skipped.
    while (menu.batchPosition < modes.size()) {
        const int m = modes[menu.batchPosition++];
        for (size_t i = 0; i < menu.MenuList.size(); ++i) {
            if (run.catalogue.entry(menu.MenuList[i]).mode == m) {
                menu.cursor = int(i) + 1;
                return;
            }
        }
    }
    menu.quit = true;
}

void MainMenu(RunContext& run, MenuState& menu) {
    VideoScreen& s = run.screen;
    const int mode = menuTextMode(run);
    s.SetVideoMode(uint16_t(mode));
    s.LoadColorScheme(uint16_t(mode));
    s.ClearAndFrame(run.catalogue.entry(run.catalogue.findMode(mode)));
    run.display.HideCursor();

    s.PutText(12, 2, kMenuTitle, s.scheme.info);
    s.PutText(2, 3, "Mode Description      Resolution  Colors      XLow XHi  YLow YHi  ZLow ZHi", s.scheme.title);
    // The gaps in these two lines are filled by the highlighted key names written next.
    s.PutText(2, 23, "Use        keys to select mode and         to calibrate.", s.scheme.info);
    s.PutText(2, 24, "    to Save points in file or AUTOEXEC and quit VTALIGN.       to abort.", s.scheme.info);
    s.PutText(6, 23, std::string("[") + char(kArrowUp) + "][" + char(kArrowDown) + "]", s.scheme.highlight);
    s.PutText(37, 23, "[Enter]", s.scheme.highlight);
    s.PutText(2, 24, "[S]", s.scheme.highlight);
    s.PutText(60, 24, "[Esc]", s.scheme.highlight);
    drawList(run, menu);

    for (;;) {
        const int key = ReadMenuKey(run.console);
        if (moveCursor(menu, key)) {
            drawList(run, menu);
            continue;
        }
        switch (key) {
            case kEnter: return;
            case 'S': menu.quit = true; return;
            case kEscape: AbortRun(run);
            case kKeyAltD: menu.info = true; return;
            default: break;
        }
    }
}

void MenuLoop(RunContext& run, MenuState& menu) {
    menu.cursor = menu.top = menu.previousTop = 1;
    menu.quit = menu.info = false;
    while (!menu.quit) {
        if (!run.flags.proprietary) {
            if (run.flags.batch) NextBatchMode(run, menu);
            else MainMenu(run, menu);
        }
        if (menu.info) {
            InfoScreen(run, menu);
            menu.info = false;
            continue;
        }
        if (menu.quit) break;
        int n;
        if (run.flags.proprietary) {
            // The proprietary entry is calibrated once without the menu, and that ends the loop.
            n = kProprietaryEntry;
            run.flags.proprietary = false;
            menu.quit = true;
        } else {
            n = menuEntry(menu, menu.cursor);
            if (n == 0) continue;  // an empty menu: nothing to calibrate
        }
        run.state.currentEntry = n;
        run.state.currentMode = run.catalogue.entry(n).mode;
        // VBE modes get their mode data before ModeScreen.
        if (run.state.currentMode >= kFirstVbeMode) run.screen.GetVbeModeInfo(uint16_t(run.state.currentMode));
        ModeScreen(run);
    }
}

}  // namespace vt::vtalign
