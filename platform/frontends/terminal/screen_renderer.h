// Draws the PC's text screen on an ANSI terminal. Keeps the last frame it
// drew and sends only the cells that changed since, so a busy screen costs
// little over ssh; the first frame, a new screen geometry and a resized
// terminal get a full redraw. The screen sits at the terminal's top left
// corner; what does not fit is left out (never scrolled).
#pragma once

#include <optional>
#include <string>

#include "platform/devices/text_snapshot.h"

namespace vt {

class ScreenRenderer {
public:
    // The terminal's size in cells; unknown (unlimited) until set.
    void setTerminalSize(int cols, int rows);
    // Forget what the terminal shows, e.g. after something else wrote to it.
    void invalidate() { previous_.reset(); }

    // The bytes that bring the terminal from the previous frame to `screen`;
    // "" when nothing changed.
    std::string render(const TextSnapshot& screen);

private:
    bool needsFullRedraw(const TextSnapshot& screen) const;
    std::string drawCells(const TextSnapshot& screen, bool full) const;
    std::string placeCursor(const TextSnapshot& screen, bool redrew) const;
    bool cursorShown(const TextSnapshot& screen) const;

    int termCols_ = -1, termRows_ = -1;
    std::optional<TextSnapshot> previous_;
    bool cursorWasShown_ = false;
};

}  // namespace vt
