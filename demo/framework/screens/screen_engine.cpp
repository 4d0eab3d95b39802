/*
 * Draws the screen resource's screens and windows into a cell buffer, and finds, shows, recolours
 * and highlights its texts and zones, all by reading the resource's bytes at fixed offsets.
 * FindPlacement turns a row of 0 into the window's first placement on the screen; OpenPopup,
 * ShowKeyedTexts, RecolourText and FindZoneHighlight all start with it and do nothing when no
 * position results. Save areas come in pairs, OpenPopup with ClosePopup and SaveAndHighlight with
 * RestoreAttributes. Both calls of a pair walk the cells through forSaved in the same row-major
 * order, so slot k always belongs to the same cell.
 */
#include "demo/framework/screens/screen_engine.h"

#include <string>

namespace vt::vtshow {
namespace {

// The straight-line characters by line-item kind 0..3; a single frame (kind
// 4) draws with kinds 0 and 2, a double one (5) with 1 and 3.
constexpr uint8_t kLineChars[4] = {0xC4, 0xCD, 0xB3, 0xBA};
constexpr uint8_t kBlank = 0x20;
// One row down is 80 cells on, in the same column.
constexpr int kRight = 1, kDown = CellBuffer::kColumns;

// The attribute goes in the high byte and the character in the low byte, as in a text video word.
uint16_t makeCell(uint8_t attribute, uint8_t ch) { return uint16_t(attribute << 8 | ch); }

// Calls f(cell index) for n cells from `start`, one step apart.
template <typename F>
void forRun(int start, int n, int step, F f) {
    // No bounds are checked here, since CellBuffer drops cells outside 0..1999; an n of 0 or less
    // visits nothing.
    for (int k = 0; k < n; ++k) f(start + k * step);
}

// Calls f(cell index) for a rectangle's cells row by row, left to right;
// row and column are 0-based.
template <typename F>
void forRect(uint8_t row, uint8_t column, int rows, int columns, F f) {
    // A row does not stop at column 79. Row 0, column 78, 4 columns covers cells 78..81, and the
    // last two are columns 0 and 1 of row 1.
    for (int i = 0; i < rows; ++i) forRun(CellBuffer::index(uint8_t(row + i), column), columns, kRight, f);
}

// The same walk over a rectangle at a 1-based position, handing f the
// save-area slot of each cell in turn, or nullptr past the area's end.
template <typename T, typename F>
void forSaved(std::span<T> save, uint8_t row, uint8_t column, int rows, int columns, F f) {
    // k moves on for every cell, slot or not, so a short save area loses only the cells at its
    // end.
    size_t k = 0;
    // The 1-based position becomes 0-based. A row of 0 wraps to 255, and cell 20400 onwards falls
    // outside the buffer, so nothing is drawn.
    forRect(uint8_t(row - 1), uint8_t(column - 1), rows, columns, [&](int i) {
        f(i, k < save.size() ? &save[k] : nullptr);
        ++k;
    });
}

// A text item's fields (the run starts at +5).
constexpr size_t kItemKey = 0, kItemId = 1, kItemRow = 3, kItemColumn = 4, kItemRun = 5;
// A run begins with its direction and count bytes, so these two fields are the run's first two
// bytes read through the item.
constexpr size_t kItemDirection = kItemRun, kItemCount = kItemRun + 1;

// A zone's highlight for its window placed at (row, column).
HighlightRect zoneHighlight(const ResourceBytes& r, size_t zone, uint8_t row, uint8_t column) {
    // Bytes 10 and 11 are offsets from the window's 1-based position, so the result stays 1-based;
    // bytes 12 and 13 are the size and byte 3 the attribute.
    return {uint8_t(row + r.u8(zone + 10)), uint8_t(column + r.u8(zone + 11)), r.u8(zone + 12), r.u8(zone + 13),
            r.u8(zone + 3)};
}

}  // namespace

uint16_t ScreenEngine::FindEntry(std::string_view name, bool isWindow) const {
    // Nine or more characters can never match a name padded to 8, so 0 comes back at once.
    if (name.size() > 8) return 0;
    std::string key(8, ' ');
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Only ASCII a..z are upper-cased; other bytes are compared as given.
        key[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    uint16_t count = isWindow ? res_.windowCount() : res_.screenCount();
    // Entries count from 1. If count is 0xFFFF, i wraps to 0 after the last entry and the loop
    // stops.
    for (uint16_t i = 1; i != 0 && i <= count; ++i)
        if ((isWindow ? res_.window(i).name() : res_.screen(i).name()) == key) return i;
    return 0;
}

size_t ScreenEngine::WindowSaveSize(uint16_t window) const {
    if (!res_.isWindow(window)) return 0;
    WindowView w = res_.window(window);
    // One 16-bit cell for each cell the window covers: a 5 x 20 window saves 200 bytes.
    return size_t(w.rows()) * w.columns() * 2;
}

void ScreenEngine::FindPlacement(uint16_t screen, uint16_t window, uint8_t& row, uint8_t& column) const {
    // A caller's nonzero row is kept with whatever column came with it. A bad screen leaves row 0,
    // which callers take as no position.
    if (row != 0 || !res_.isScreen(screen)) return;
    res_.screen(screen).forEachPlacement([&](const Placement& p) {
        if (p.window != window) return true;
        row = p.row;
        column = p.column;
        // Returning false stops the walk, so the first placement of the window wins.
        return false;
    });
}

void ScreenEngine::DrawScreen(CellBuffer buffer, uint16_t screen) const {
    if (!res_.isScreen(screen)) return;
    ScreenView s = res_.screen(screen);
    // The whole buffer takes the background first, so anything already in it is gone.
    buffer.fill(makeCell(AdjustAttr(s.background()), PopupFillChar));
    s.forEachPlacement([&](const Placement& p) {
        // Placements are drawn in order, and a later window overwrites an earlier one where they
        // overlap.
        if (!p.hidden) DrawWindow(buffer, p.window, p.row, p.column);
        return true;
    });
}

void ScreenEngine::DrawWindow(CellBuffer buffer, uint16_t window, uint8_t row, uint8_t column) const {
    const ResourceBytes& r = res_.bytes();
    WindowView w = res_.window(window);
    uint8_t originRow = row - 1, originColumn = column - 1;
    // The 0-based screen row and column of an item's row and column bytes.
    auto itemRow = [&](size_t at) { return uint8_t(originRow + r.u8(at)); };
    auto itemColumn = [&](size_t at) { return uint8_t(originColumn + r.u8(at + 1)); };

    // Rectangles change only attributes, so the characters under them stay.
    w.rects().forEach([&](size_t at) {
        uint8_t attribute = AdjustAttr(r.u8(at + 4));
        forRect(itemRow(at), itemColumn(at), r.u8(at + 2), r.u8(at + 3),
                [&](int i) { buffer.setAttribute(i, attribute); });
        return true;
    });
    for (int list : {0, 1}) {
        w.forEachText(list, [&](size_t item) {
            // Texts with a key stay undrawn until ShowKeyedTexts or RecolourText draws them.
            if (r.u8(item + kItemKey) == 0) drawTextItem(buffer, item, originRow, originColumn);
            return true;
        });
    }
    // Lines come after the texts and single characters after the lines, and each pass overwrites
    // the cells the earlier passes set.
    w.lines().forEach([&](size_t at) {
        uint8_t kind = r.u8(at + 2), height = r.u8(at + 3), width = r.u8(at + 4);
        uint8_t attribute = AdjustAttr(r.u8(at + 5));
        uint8_t top = itemRow(at), left = itemColumn(at);
        auto line = [&](uint8_t lineRow, uint8_t lineColumn, int n, int step, uint8_t ch) {
            forRun(CellBuffer::index(lineRow, lineColumn), n, step,
                   [&](int i) { buffer.setCell(i, makeCell(attribute, ch)); });
        };
        // Kinds 0 and 1 run right for width cells, and 2 and 3 run down for height cells; a kind
        // of 6 or more draws nothing.
        if (kind < 2) {
            line(top, left, width, kRight, kLineChars[kind]);
        } else if (kind < 4) {
            line(top, left, height, kDown, kLineChars[kind]);
        } else if (kind < 6) {
            // The four edges between the corners, which corner characters fill.
            uint8_t horizontal = kLineChars[kind - 4], vertical = kLineChars[kind - 2];
            uint8_t bottom = top + height - 1, right = left + width - 1;
            // A frame 1 or 2 wide gives a count of -1 or 0 here, so its horizontal edges draw
            // nothing; the same holds for heights on the vertical edges.
            line(top, left + 1, width - 2, kRight, horizontal);
            line(bottom, left + 1, width - 2, kRight, horizontal);
            line(top + 1, left, height - 2, kDown, vertical);
            line(top + 1, right, height - 2, kDown, vertical);
        }
        return true;
    });
    // Character item: row and column at +0 and +1, character at +2, attribute at +3.
    w.chars().forEach([&](size_t at) {
        buffer.setCell(CellBuffer::index(itemRow(at), itemColumn(at)),
                       makeCell(AdjustAttr(r.u8(at + 3)), r.u8(at + 2)));
        return true;
    });
}

void ScreenEngine::DrawTextRun(CellBuffer buffer, size_t runOffset, int cellIndex) const {
    const ResourceBytes& r = res_.bytes();
    if (!r.has(runOffset, WindowView::kRunHeader)) return;
    // Direction 0 runs down a column and anything else runs right along a row.
    int step = r.u8(runOffset) != 0 ? kRight : kDown;
    int n = r.u8(runOffset + 1);
    uint8_t attribute = r.u8(runOffset + 2);
    // With a black foreground the intensity bits count the other way round,
    // as AdjustAttr does for whole attributes.
    uint8_t invert = (attribute & 7) == 0 ? 0xFF : 0x00;
    // One intensity bit per cell, first cell in the top bit, and the characters follow. A count of
    // 10 takes 2 mask bytes, so the characters start at runOffset + 5.
    size_t mask = runOffset + 3, at = mask + size_t(n + 7) / 8;
    int i = 0;
    auto put = [&](uint8_t ch) {
        // Cell 9 reads mask byte 1 at bit 6. A set bit ORs in 0x08, so it can raise the run's
        // intensity but never clear it.
        uint8_t bit = ((r.u8(mask + size_t(i) / 8) ^ invert) >> (7 - i % 8)) & 1;
        buffer.setCell(cellIndex, makeCell(uint8_t(attribute | bit << 3), ch));
        ++i;
        cellIndex += step;
    };
    // The run ends when its count is reached or the resource runs out.
    while (i < n && r.has(at, 1)) {
        uint8_t ch = r.u8(at++);
        if (ch != 0) {
            put(ch);
        } else if (r.has(at, 1)) {
            // A blank run is drawn in full, even past the run's count.
            for (int k = r.u8(at++); k > 0; --k) put(kBlank);
        } else {
            // A 0 in the last byte has no blank count after it, so the run stops there.
            return;
        }
    }
}

void ScreenEngine::drawTextItem(CellBuffer buffer, size_t item, uint8_t originRow, uint8_t originColumn) const {
    // The run begins at the item's direction byte, 5 bytes in.
    DrawTextRun(buffer, item + kItemRun, itemCell(item, originRow, originColumn));
}

int ScreenEngine::itemCell(size_t item, uint8_t originRow, uint8_t originColumn) const {
    const ResourceBytes& r = res_.bytes();
    return CellBuffer::index(uint8_t(originRow + r.u8(item + kItemRow)),
                             uint8_t(originColumn + r.u8(item + kItemColumn)));
}

Popup ScreenEngine::OpenPopup(CellBuffer buffer, uint16_t screen, uint16_t window, uint8_t row,
                             uint8_t column) const {
    Popup p;
    p.row = row;
    p.column = column;
    FindPlacement(screen, window, p.row, p.column);
    // With no position the Popup keeps rows and columns 0, so shown() is false and ClosePopup does
    // nothing with it.
    if (p.row == 0) return p;
    WindowView w = res_.window(window);
    p.rows = w.rows();
    p.columns = w.columns();
    p.save.resize(WindowSaveSize(window) / 2);
    uint16_t fill = makeCell(AdjustAttr(w.attribute()), PopupFillChar);
    // Each cell is saved before it is filled, so the save holds what lay under the pop-up, not the
    // fill.
    forSaved(std::span<uint16_t>(p.save), p.row, p.column, p.rows, p.columns, [&](int i, uint16_t* slot) {
        if (slot) *slot = buffer.cell(i);
        buffer.setCell(i, fill);
    });
    // The window is drawn over the fill, so cells no item touches show the window's fill.
    DrawWindow(buffer, window, p.row, p.column);
    return p;
}

void ScreenEngine::ClosePopup(CellBuffer buffer, const Popup& popup) {
    // Each save holds what earlier pop-ups drew. Overlapping pop-ups come back right only when
    // closed in the reverse order of opening.
    if (!popup.shown()) return;
    forSaved(std::span<const uint16_t>(popup.save), popup.row, popup.column, popup.rows, popup.columns,
             [&](int i, const uint16_t* slot) {
                 if (slot) buffer.setCell(i, *slot);
             });
}

void ScreenEngine::ShowKeyedTexts(CellBuffer buffer, uint16_t screen, uint16_t window, uint8_t keyB, uint8_t keyA,
                                  uint8_t row, uint8_t column, bool show) const {
    FindPlacement(screen, window, row, column);
    if (row == 0) return;
    const ResourceBytes& r = res_.bytes();
    WindowView w = res_.window(window);
    uint8_t originRow = row - 1, originColumn = column - 1;
    // Hidden texts leave the plain window colour, whatever lies around.
    uint16_t blank = makeCell(w.attribute(), kBlank);
    // List 0 takes keyB and list 1 takes keyA.
    const uint8_t keys[2] = {keyB, keyA};
    for (int list : {0, 1}) {
        if (keys[list] == 0) continue;
        w.forEachText(list, [&](size_t item) {
            // Every text with the key is handled, not only the first.
            if (r.u8(item + kItemKey) != keys[list]) return true;
            if (show) {
                drawTextItem(buffer, item, originRow, originColumn);
            } else {
                // Hiding blanks count cells along the item's direction, starting at its first
                // cell.
                forRun(itemCell(item, originRow, originColumn), r.u8(item + kItemCount),
                       r.u8(item + kItemDirection) != 0 ? kRight : kDown, [&](int i) { buffer.setCell(i, blank); });
            }
            return true;
        });
    }
}

void ScreenEngine::RecolourText(CellBuffer buffer, uint16_t screen, uint16_t window, uint8_t mode, uint8_t key,
                                uint8_t itemId, uint8_t row, uint8_t column, uint8_t attribute, bool on) const {
    if (mode > kRecolourSecondary) return;
    FindPlacement(screen, window, row, column);
    if (row == 0) return;
    const ResourceBytes& r = res_.bytes();
    WindowView w = res_.window(window);
    // Mode 0 searches list 0, and modes 1 and 2 search list 1.
    int list = mode == kRecolourInDirection ? 0 : 1;
    if (!w.hasTextList(list)) return;
    uint8_t originRow = row - 1, originColumn = column - 1;
    attribute = AdjustAttr(attribute);
    // Each painter keeps its own copy of the attribute it was made with.
    auto paint = [&](uint8_t a) { return [&buffer, a](int i) { buffer.setAttribute(i, a); }; };
    w.forEachText(list, [&](size_t item) {
        // Both key and item id must match, and the false returned below stops at the first match.
        if (r.u8(item + kItemKey) != key || r.u8(item + kItemId) != itemId) return true;
        uint8_t n = r.u8(item + kItemCount);
        if (mode == kRecolourSecondary) {
            // The cells right after the text's own, counted by the descriptor
            // the direction byte points at; off gives them its attribute.
            size_t descriptor = item + r.u8(item + kItemDirection);
            if (!r.has(descriptor, 5)) return false;
            // The cells start just past the text: a text at column 10 with a count of 6 gives
            // column 16 onward, always rightward.
            int start = CellBuffer::index(uint8_t(originRow + r.u8(item + kItemRow)),
                                          uint8_t(originColumn + r.u8(item + kItemColumn) + n));
            // The descriptor's count sits at byte 0. Its off attribute at byte 4 is used as it
            // stands, while the on attribute has been through AdjustAttr.
            forRun(start, r.u8(descriptor), kRight, paint(on ? attribute : r.u8(descriptor + 4)));
        } else if (on) {
            // Only mode 0 follows a downward direction; mode 1 always paints rightward.
            bool down = mode == kRecolourInDirection && r.u8(item + kItemDirection) == 0;
            forRun(itemCell(item, originRow, originColumn), n, down ? kDown : kRight, paint(attribute));
        } else {
            // Redrawing from the run puts back the text's own attribute and intensity bits.
            drawTextItem(buffer, item, originRow, originColumn);
        }
        return false;
    });
}

bool ScreenEngine::HitWindow(uint8_t windowRow, uint8_t windowColumn, int touchRow, int touchColumn, ZoneHit& hit,
                             bool& found) const {
    found = false;
    if (!res_.isWindow(hit.window)) return false;
    const ResourceBytes& r = res_.bytes();
    WindowView w = res_.window(hit.window);
    int dr = touchRow - windowRow, dc = touchColumn - windowColumn;
    // The offsets are from the window's position: a window at row 5 and a touch at row 7 give dr
    // 2. A touch outside the window returns false with found false.
    if (dr < 0 || dr >= w.rows() || dc < 0 || dc >= w.columns()) return false;
    w.zones().forEach([&](size_t z) {
        int top = r.u8(z + 6), left = r.u8(z + 7);
        // Bytes 6..9 are the zone's top, left, height and width within the window. This hit
        // rectangle is separate from the highlight at bytes 10..13.
        if (dr < top || dr >= top + r.u8(z + 8) || dc < left || dc >= left + r.u8(z + 9)) return true;
        hit.kind = r.u8(z);
        hit.value = r.u8(z + 1);
        hit.extra = r.u8(z + 2);
        hit.zero[0] = hit.zero[1] = 0;
        hit.highlight = zoneHighlight(r, z, windowRow, windowColumn);
        found = true;
        return false;
    });
    // True means the touch lies inside the window, whether or not a zone held it.
    return true;
}

bool ScreenEngine::FindZone(uint16_t screen, int touchRow, int touchColumn, ZoneHit& hit) const {
    bool found = false;
    // A touch past the resource's row or column limit finds nothing.
    if (!res_.isScreen(screen) || touchRow > res_.touchRowLimit() || touchColumn > res_.touchColumnLimit())
        return false;
    res_.screen(screen).forEachPlacement([&](const Placement& p) {
        if (p.hidden) return true;
        // On a miss, hit.window keeps the last shown window visited.
        hit.window = p.window;
        HitWindow(p.row, p.column, touchRow, touchColumn, hit, found);
        // Only a zone hit ends the walk, so a window's area without a zone passes the touch on.
        return !found;
    });
    return found;
}

void ScreenEngine::FindZoneHighlight(uint16_t screen, uint16_t window, uint8_t row, uint8_t column, uint8_t kind,
                                     uint8_t value, HighlightRect& rect) const {
    // On a miss row and column are 0 and the other fields keep what they held.
    rect.row = rect.column = 0;
    FindPlacement(screen, window, row, column);
    if (row == 0) return;
    const ResourceBytes& r = res_.bytes();
    res_.window(window).zones().forEach([&](size_t z) {
        if (r.u8(z) != kind || r.u8(z + 1) != value) return true;
        rect = zoneHighlight(r, z, row, column);
        return false;
    });
}

void ScreenEngine::SaveAndHighlight(CellBuffer buffer, std::span<uint8_t> save, const HighlightRect& rect) {
    // An empty rectangle saves and paints nothing. The sum cannot overflow, since both bytes are
    // widened to int.
    if (rect.rows + rect.columns == 0) return;
    uint8_t attribute = AdjustAttr(rect.attribute);
    // Cells past the end of the save span are painted but not saved, so RestoreAttributes leaves
    // them highlighted.
    forSaved(save, rect.row, rect.column, rect.rows, rect.columns, [&](int i, uint8_t* slot) {
        if (slot) *slot = buffer.attribute(i);
        buffer.setAttribute(i, attribute);
    });
}

void ScreenEngine::RestoreAttributes(CellBuffer buffer, std::span<const uint8_t> save, const HighlightRect& rect) {
    if (rect.rows + rect.columns == 0) return;
    // The same rectangle as the save must be passed, or the slots land on other cells.
    forSaved(save, rect.row, rect.column, rect.rows, rect.columns, [&](int i, const uint8_t* slot) {
        if (slot) buffer.setAttribute(i, *slot);
    });
}

}  // namespace vt::vtshow
