// VTALIGN's mode menu: the scrolling list of the modes this computer
// offers, its keys, the batch mode list that stands in for it with -m, and
// the loop that shows each chosen mode.
#pragma once

#include <vector>

#include "calib/run_context.h"

namespace vt::vtalign {

struct MenuState {
    std::vector<int> MenuList;  // catalogue entries offered
    int cursor = 1;             // index into MenuList, from 1
    int top = 1, previousTop = 1;
    bool quit = false, info = false;
    size_t batchPosition = 0;  // next ModeList position NextBatchMode takes
};

// At most this many list rows are visible (rows 4 to 21).
constexpr int kVisibleRows = 18;

// The entry at MenuList position `index` (from 1), or 0 past its end.
int menuEntry(const MenuState& menu, int index);

// What a menu key does to the cursor and top row; true when the list must
// be drawn again. Enter, S, Esc and Alt+D are the caller's.
bool moveCursor(MenuState& menu, int key);

// The extended keys' second codes, negated as the menu reads them.
constexpr int kKeyUp = -0x48, kKeyDown = -0x50, kKeyHome = -0x47, kKeyEnd = -0x4F, kKeyAltD = -0x20;

// The batch list's next mode this computer offers becomes the cursor's
// entry; quit at the list's end.
void NextBatchMode(RunContext& run, MenuState& menu);
void MainMenu(RunContext& run, MenuState& menu);
void MenuLoop(RunContext& run, MenuState& menu);

// The text mode the menu and the information screen use: 7 on a
// monochrome adapter, else 3.
int menuTextMode(const RunContext& run);

}  // namespace vt::vtalign
