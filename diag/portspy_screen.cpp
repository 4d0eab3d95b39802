/*
 * Draws PORTSPY's text screen through Console windows. Each region is drawn by setting its window
 * and grey attribute and clearing it; labels are written in grey and values in white. drawHeader
 * ends by making rows 8 to 25 the current window, so the bytes from showByte land there until the
 * next header draw clears them.
 */
#include "diag/portspy_screen.h"

#include <cstdio>
#include <string>

#include "platform/hw/uart.h"

namespace vt::portspy {

namespace {

constexpr uint8_t kGrey = 0x07, kWhite = 0x0F;
constexpr char kDoubleLine = char(0xCD);
constexpr int kLineRow = 7, kHeaderLastRow = 6, kDumpFirstRow = 8;

std::string hex(unsigned value, int digits) {
    char s[8];
    // Writes upper-case hex padded with zeros to `digits`; the 8-byte buffer holds up to 7 digits.
    std::snprintf(s, sizeof s, "%0*X", digits, value);
    return s;
}

}  // namespace

void Screen::drawFrame() {
    clearAll();
    con_.GotoXY(1, kLineRow);
    // Fills row 7 with 80 double-line characters across the full-screen window that clearAll set.
    con_.Write(std::string(80, kDoubleLine));
}

void Screen::drawHeader(const HeaderInfo& h) {
    // Limiting the window to rows 1 to 6 keeps ClrScr off the line on row 7 and off the dump.
    con_.Window(1, 1, 80, kHeaderLastRow);
    con_.TextAttr = kGrey;
    con_.ClrScr();

    con_.GotoXY(1, 2);
    grey("Port: ");
    white("COM" + std::to_string(h.port));
    grey(" [" + hex(h.base, 4) + "] IRQ" + std::to_string(h.irq));

    con_.GotoXY(1, 3);
    grey("Baud: ");
    white(std::to_string(h.rate));

    con_.GotoXY(1, 4);
    grey("Mode: ");
    white(h.hexMode ? "Hex" : "ASCII");

    con_.GotoXY(1, 5);
    grey("Hshk: ");
    // DSR and CTS each appear when their modem-status bit is set; None appears only when neither
    // bit is set.
    bool dsr = h.modemStatus & uart::kMsrDsr, cts = h.modemStatus & uart::kMsrCts;
    if (dsr) white("DSR ");
    if (cts) white("CTS ");
    if (!dsr && !cts) white("None");

    con_.GotoXY(1, 6);
    grey("Type: ");
    white("[SPACE] ");
    grey("to change baud rate, ");
    white("M ");
    grey("to toggle Hex/ASCII, or ");
    white("[ESC] ");
    grey("to quit");

    con_.Window(1, kDumpFirstRow, 80, 25);
    con_.TextAttr = kGrey;
    con_.ClrScr();
}

void Screen::showByte(uint8_t byte, bool hexMode) {
    if (!hexMode) {
        // Character mode writes the received byte to the console as it is, with no filtering.
        con_.Write(char(byte));
        return;
    }
    grey("[");
    white(hex(byte, 2));
    grey("]");
}

void Screen::clearAll() {
    con_.Window(1, 1, 80, 25);
    con_.TextAttr = kGrey;
    con_.ClrScr();
}

void Screen::grey(std::string_view text) {
    con_.TextAttr = kGrey;
    con_.Write(text);
}

void Screen::white(std::string_view text) {
    con_.TextAttr = kWhite;
    con_.Write(text);
}

}  // namespace vt::portspy
