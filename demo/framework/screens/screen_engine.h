// VTSHOW's text screens: the engine that draws the screens and windows of
// the screen resource into a cell buffer, opens and closes pop-ups, shows,
// hides and recolours keyed texts, finds the zone a touch falls in and
// highlights zones. Sections name screens, windows and zones; the geometry
// lives in the resource.
//
// Positions: screen rows and columns count from 1, and row and column
// arithmetic is 8-bit as the resource's bytes are. Nothing is clipped to a
// window or a row; only the cell buffer's own bounds hold (a cell outside
// 0..1999 is dropped), and save areas are never read or written past their
// ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "demo/framework/screens/cell_buffer.h"
#include "demo/framework/screens/screen_resource.h"

namespace vt::vtshow {

// The rectangle a zone highlights: 1-based screen position, size and the
// attribute it is drawn in.
struct HighlightRect {
    uint8_t row = 0, column = 0, rows = 0, columns = 0, attribute = 0;
};

// A window opened as a pop-up: where it went (1-based row and column), its
// size, and the cells it covered, to be put back by ClosePopup. rows and
// columns stay 0 when the window had no position.
struct Popup {
    uint8_t row = 0, column = 0, rows = 0, columns = 0;
    std::vector<uint16_t> save;
    bool shown() const { return rows + columns != 0; }
};

// The zone a touch found, and the window it is in.
struct ZoneHit {
    uint16_t window = 0;
    uint8_t kind = 0, value = 0, extra = 0;
    uint8_t zero[2] = {0, 0};  // always 0
    HighlightRect highlight;
};

// An attribute as the resource's attributes are applied: one with a black
// foreground shows with its intensity bit inverted.
constexpr uint8_t AdjustAttr(uint8_t a) { return (a & 7) != 0 ? a : uint8_t(a ^ 0x08); }

class ScreenEngine {
public:
    // RecolourText's modes.
    static constexpr uint8_t kRecolourInDirection = 0, kRecolourLeftToRight = 1, kRecolourSecondary = 2;

    explicit ScreenEngine(std::span<const uint8_t> resource) : res_(resource) {}
    const ScreenResource& resource() const { return res_; }

    // The character DrawScreen fills the background with and OpenPopup a
    // pop-up's area; a section that changes it for a call sets it back.
    uint8_t PopupFillChar = 0x20;

    // The screen (isWindow false) or window of that name, upper-cased and
    // blank-padded to 8; 0 when none or when the name is longer than 8.
    uint16_t FindEntry(std::string_view name, bool isWindow) const;
    // Bytes a pop-up of the window saves; 0 for an index outside the table.
    size_t WindowSaveSize(uint16_t window) const;
    // With row 0, the window's first placement on the screen (row stays 0
    // when there is none); a nonzero row and its column stand as given.
    void FindPlacement(uint16_t screen, uint16_t window, uint8_t& row, uint8_t& column) const;

    void DrawScreen(CellBuffer buffer, uint16_t screen) const;
    void DrawWindow(CellBuffer buffer, uint16_t window, uint8_t row, uint8_t column) const;
    // The text run at `runOffset` in the resource, from cell `cellIndex`.
    void DrawTextRun(CellBuffer buffer, size_t runOffset, int cellIndex) const;

    // Opens the window as a pop-up at its placement on the screen, or at
    // (row, column) when row is not 0: saves the cells it covers, fills them
    // and draws the window. Nothing is drawn when it has no position.
    Popup OpenPopup(CellBuffer buffer, uint16_t screen, uint16_t window, uint8_t row = 0, uint8_t column = 0) const;
    // Puts back what the pop-up covered (as much as its save area holds).
    static void ClosePopup(CellBuffer buffer, const Popup& popup);

    // Draws (show) or blanks in the window attribute the keyed texts of
    // list B with keyB and of list A with keyA; a key 0 leaves its list alone.
    void ShowKeyedTexts(CellBuffer buffer, uint16_t screen, uint16_t window, uint8_t keyB, uint8_t keyA,
                        uint8_t row, uint8_t column, bool show) const;
    // Recolours (on) or redraws in its own colours (off) the first text
    // with that key and item id: mode 0 in list B along its direction,
    // mode 1 in list A left to right, mode 2 the cells after a list A text
    // that its secondary descriptor counts.
    void RecolourText(CellBuffer buffer, uint16_t screen, uint16_t window, uint8_t mode, uint8_t key,
                      uint8_t itemId, uint8_t row, uint8_t column, uint8_t attribute, bool on) const;

    // Whether the touch is inside window hit.window placed at (windowRow,
    // windowColumn); found and hit's zone fields when a zone holds it.
    bool HitWindow(uint8_t windowRow, uint8_t windowColumn, int touchRow, int touchColumn, ZoneHit& hit,
                   bool& found) const;
    // The first zone of the screen's shown windows that holds the touch; a
    // window without a zone for it lets the touch through to the windows
    // placed after it.
    bool FindZone(uint16_t screen, int touchRow, int touchColumn, ZoneHit& hit) const;
    // The highlight of the window's first zone of that kind and value; row
    // and column 0 when there is none.
    void FindZoneHighlight(uint16_t screen, uint16_t window, uint8_t row, uint8_t column, uint8_t kind,
                           uint8_t value, HighlightRect& rect) const;

    // Saves the rectangle's attribute bytes (rows x columns of them) and
    // paints it; RestoreAttributes puts them back.
    static void SaveAndHighlight(CellBuffer buffer, std::span<uint8_t> save, const HighlightRect& rect);
    static void RestoreAttributes(CellBuffer buffer, std::span<const uint8_t> save, const HighlightRect& rect);

private:
    // A text item at the window origin (0-based): its run, and its first cell.
    void drawTextItem(CellBuffer buffer, size_t item, uint8_t originRow, uint8_t originColumn) const;
    int itemCell(size_t item, uint8_t originRow, uint8_t originColumn) const;

    ScreenResource res_;
};

}  // namespace vt::vtshow
