#include "mousepatch/menu_screen.h"

#include "platform/hw/bios_data.h"

namespace vt::miceoff {

namespace {

constexpr uint8_t kMonoAttribute = 0x07;
constexpr uint8_t kColorAttribute = 0x1F;  // bright white on blue
constexpr uint8_t kEscape = 27;
constexpr unsigned kShowMs = 100;
constexpr unsigned kRefusalHz = 900, kRefusalMs = 20;

}  // namespace

const char* const kTitle = "MICEOFF (1.5) - mouse driver patcher of the VT touch kit";

const char* const kMenuLines[11] = {
    "A - Microsoft version 6.03          K - Microsoft version 7.04",
    "B - Microsoft version 6.10          L - Microsoft version 8.00",
    "C - Microsoft version 6.10Z (Intl)  M - Microsoft version 8.20",
    "D - Microsoft version 6.11          N - Microsoft version 8.20A",
    "E - Microsoft version 6.13          O - Logitech  version 3.20",
    "F - Microsoft version 6.14          P - Logitech  version 3.41",
    "G - Microsoft version 6.24          Q - Logitech  version 3.42",
    "H - Microsoft version 6.24A         R - Genius    version 3.43",
    "I - Microsoft version 6.24B         S - Genius    version 8.02",
    "J - Microsoft version 7.00          T - IBM PS/2 (3/2/87 7:57am 12539)",
    "X - Abort program",
};

void MenuScreen::draw() {
    video_.DetectTextDisplay();
    console_.TextAttr = video_.CurrentTextMode == 7 ? kMonoAttribute : kColorAttribute;
    console_.Window(1, 1, 80, 25);
    console_.ClrScr();

    writeText(kTitleRow, kTitleColumn, kTitle);
    writeText(3, kTextColumn, "This program patches MOUSE.COM found in the current directory.");
    writeText(4, kTextColumn, "NOMOUSE.COM will be created which will load without a mouse connected.");
    for (int i = 0; i < 11; ++i) writeText(kMenuRow + i, kTextColumn, kMenuLines[i]);
    writeText(kPromptRow, kPromptColumn, "Enter MOUSE.COM version | |");
}

// Character by character through the BIOS, each at its own cell; a line
// feed starts the next row at the text's first column.
void MenuScreen::writeText(int row, int column, const std::string& text) {
    console_.GotoXY(column, row);
    for (char c : text) {
        if (c == '\n') {
            console_.GotoXY(column, ++row);
            continue;
        }
        console_.Write(c);
    }
}

uint8_t MenuScreen::readKeyWithoutEcho() {
    Regs r;
    r.ax = 0x0800;
    m_.intr(0x21, r);
    return r.al();
}

char MenuScreen::chooseVersion() {
    // Keys come one character at a time: the two halves of a function or
    // cursor key are each taken on their own.
    for (;;) {
        console_.GotoXY(kAnswerColumn, kPromptRow);
        uint8_t key = readKeyWithoutEcho();
        if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
        bool letter = key >= 'A' && key <= 'Z';
        if (letter) writeText(kPromptRow, kAnswerColumn, std::string(1, char(key)));
        console_.Delay(kShowMs);

        if (key == kEscape || key == 'X') return 0;
        if (key >= 'A' && key <= 'T') return char(key);

        console_.Sound(kRefusalHz);
        console_.Delay(kRefusalMs);
        console_.NoSound();
        writeText(kPromptRow, kAnswerColumn, " ");
    }
}

void MenuScreen::setMode(int mode) {
    Regs r;
    r.ax = uint16_t(mode & 0xFF);
    m_.intr(0x10, r);
}

bool MenuScreen::fontIs14Lines() {
    Regs r;
    r.ax = 0x1130;
    r.bx = 0x0000;  // BH 0: the font of INT 1Fh; CX returns the character height either way
    m_.intr(0x10, r);
    return r.cx == 14;
}

// An EGA in a colour text mode with its 8x14 font can come out of a mode set
// with the cursor emulation switched on and an underline cursor in the wrong
// place: switch emulation off, put the cursor at lines 11-13, move the
// underline row, and set the mode again.
void MenuScreen::repairEgaCursor() {
    Memory& mem = m_.mem();
    mem.wr8(bda::at(bda::kEgaControl), uint8_t(mem.rd8(bda::at(bda::kEgaControl)) & ~0x01));
    Regs r;
    r.ax = 0x0100;
    r.cx = 0x0B0D;
    m_.intr(0x10, r);
    uint16_t crtc = mem.rd16(bda::at(bda::kCrtcPort));
    m_.out8(crtc, 0x14);  // underline location
    m_.out8(uint16_t(crtc + 1), 0x0D);
    setMode(video_.CurrentTextMode);
}

void MenuScreen::restore() {
    setMode(video_.CurrentTextMode);
    bool colorText = video_.CurrentTextMode == 2 || video_.CurrentTextMode == 3;
    if (video_.AdapterClass == kAdapterEga && colorText && fontIs14Lines()) repairEgaCursor();
}

}  // namespace vt::miceoff
