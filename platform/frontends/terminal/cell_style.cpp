/*
 * Turns a PC text attribute byte into an SGR sequence: styleForAttribute picks the colour or
 * monochrome mapping, and both start with the reset parameter 0 so no earlier style carries over.
 */
#include "platform/frontends/terminal/cell_style.h"

namespace vt {
namespace {

// The PC orders its colours blue, green, red by bit; ANSI orders them red,
// green, blue.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

CellStyle colourStyle(uint8_t attribute, bool blinkEnabled) {
    int fg = kAnsiColour[attribute & 7] + ((attribute & 0x08) ? 90 : 30);
    bool bit7 = (attribute & 0x80) != 0;
    // Bit 7 without blinking picks the bright backgrounds 100-107, so 0x9E with blinking off gives
    // foreground 93 and background 104.
    int bg = kAnsiColour[(attribute >> 4) & 7] + ((bit7 && !blinkEnabled) ? 100 : 40);
    std::string sgr = "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg);
    if (bit7 && blinkEnabled) sgr += ";5";
    return {sgr + "m", false};
}

CellStyle monochromeStyle(uint8_t attribute, bool blinkEnabled) {
    const uint8_t pattern = attribute & 0x77;  // foreground and background without intensity/blink
    if (pattern == 0x00) return {"\x1b[0m", true};
    std::string sgr = "\x1b[0";
    if (attribute & 0x08) sgr += ";1";
    // Only pattern 70h reverses; any other pattern with foreground 1 underlines, so 0x09 gives ESC
    // [ 0;1;4 m.
    if (pattern == 0x70)
        sgr += ";7";
    else if ((attribute & 0x07) == 0x01)
        sgr += ";4";
    if ((attribute & 0x80) && blinkEnabled) sgr += ";5";
    return {sgr + "m", false};
}

}  // namespace

CellStyle styleForAttribute(uint8_t attribute, bool blinkEnabled, bool monochrome) {
    return monochrome ? monochromeStyle(attribute, blinkEnabled) : colourStyle(attribute, blinkEnabled);
}

}  // namespace vt
