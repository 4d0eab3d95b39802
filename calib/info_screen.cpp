/*
 * Draws the information screen: the option ROM's text lines at the top and, for a VBE mode under
 * the menu cursor, the VBE BIOS's general data and that mode's parameters. optionRomLines scans
 * ROM memory for text, while InfoScreen reads the VBE data through the screen's GetVbeModeInfo and
 * waits for Esc before going back to the menu loop.
 */
#include "calib/info_screen.h"

#include "calib/calibration.h"

namespace vt::vtalign {

namespace {

constexpr FarPtr kOptionRom{0xC000, 0};
constexpr int kRomScanBytes = 512, kMaxRomLines = 5, kSecondColumn = 43;
constexpr char kEscape = 27;

std::string dec(int v) { return std::to_string(v); }
std::string hexByte(int v) { return modeHex(v & 0xFF); }
std::string sizeAndPosition(uint8_t size, uint8_t position) { return dec(size) + " / " + dec(position); }

}  // namespace

std::vector<std::string> optionRomLines(Memory& mem, FarPtr rom) {
    std::vector<std::string> lines;
    // Without the 55h AAh signature there is no ROM to read.
    if (mem.rd8(rom) != 0x55 || mem.rd8(rom + 1) != 0xAA) return lines;
    std::string line;
    // Scanning starts past the signature and the next three bytes, and stops after 512 bytes or
    // five lines; a run still open at the end is lost.
    for (int i = 0; i < kRomScanBytes && lines.size() < kMaxRomLines; ++i) {
        uint8_t b = mem.rd8(rom + uint16_t(5 + i));
        if (b >= 0x20 && b <= 0x7F) {
            line += char(b);
            continue;
        }
        // Only runs longer than three characters ended by 00h or 0Dh are kept; e.g. abc followed
        // by 00h is dropped, and any other byte discards the run.
        if (line.size() > 3 && (b == 0x00 || b == 0x0D)) lines.push_back(line);
        line.clear();
    }
    return lines;
}

void InfoScreen(RunContext& run, const MenuState& menu) {
    VideoScreen& s = run.screen;
    s.SetVideoMode(uint16_t(menuTextMode(run)));
    s.LoadColorScheme(0x03);
    s.ClearAndFrame(run.catalogue.entry(run.catalogue.findMode(0x03)));
    const ColorScheme& c = s.scheme;

    Memory& mem = run.guest.mem();
    if (mem.rd8(kOptionRom) == 0x55 && mem.rd8(kOptionRom + 1) == 0xAA) {
        s.PutText(2, 1, "Video BIOS info:", c.background);
        int row = 2;
        for (const std::string& line : optionRomLines(mem, kOptionRom)) s.PutText(3, row++, line, c.title);
    }

    // With an empty menu the cursor has no entry, mode is 0 and only the ROM part shows.
    const int entry = menuEntry(menu, menu.cursor);
    const int mode = entry ? run.catalogue.entry(entry).mode : 0;
    // Modes above 13h are VBE modes, the only ones with mode data to show.
    if (mode > 0x13) {
        s.GetVbeModeInfo(uint16_t(mode));
        const VbeInfo& v = s.vbeInfo;
        const VbeModeInfo& i = s.modeInfo;
        auto left = [&](int row, const std::string& text) { s.PutText(4, row, text, c.title); };
        auto right = [&](int row, const std::string& text) { s.PutText(kSecondColumn, row, text, c.title); };
        s.PutText(2, 7, "VESA general information:", c.info);
        // The version word keeps the major number in the high byte: 0102h shows as 1.2.
        left(8, "VESA version:             " + dec(v.version >> 8) + "." + dec(v.version & 0xFF));
        left(9, "OEM string:               " + (v.oemString.isNull() ? std::string() : mem.readAsciiz(v.oemString, 80)));
        std::string caps;
        for (uint8_t b : v.capabilities) caps += "$" + hexByte(b) + " ";
        left(10, "Capabilities:             " + caps);
        // The memory count is in 64K blocks: 16 shows as 1024K.
        left(11, "Total video memory:       " + dec(v.totalMemory * 64) + "K");
        s.PutText(2, 12, "VESA mode " + dec(mode) + " (" + modeHex(mode) + "h) parameters:", c.info);
        left(13, "Mode attributes:          " + modeHex(i.ModeAttributes) + "h");
        left(14, "Window A/B attributes:    " + hexByte(i.WinAAttributes) + "h / " + hexByte(i.WinBAttributes) + "h");
        left(15, "Window size/granularity:  " + dec(i.WinSize) + "K / " + dec(i.WinGranularity) + "K");
        left(16, "Window A/B segments:      " + modeHex(i.WinASegment) + "h / " + modeHex(i.WinBSegment) + "h");
        left(17, "Bytes per scan line:      " + dec(i.BytesPerScanLine));
        left(18, "Resolution (X/Y):         " + dec(i.XResolution) + " by " + dec(i.YResolution));
        right(18, "Character size (X/Y):     " + dec(i.XCharSize) + " by " + dec(i.YCharSize));
        left(19, "Number of planes:         " + dec(i.NumberOfPlanes));
        right(19, "Bits per pixel:           " + dec(i.BitsPerPixel));
        left(20, "Number of banks/bank size:" + dec(i.NumberOfBanks) + " / " + dec(i.BankSize));
        right(20, "Number of pages:          " + dec(i.NumberOfImagePages));
        left(21, "Memory model:             " + hexByte(i.MemoryModel) + "h");
        left(22, "Red mask size/position:   " + sizeAndPosition(i.RedMaskSize, i.RedFieldPosition));
        right(22, "Green mask size/position: " + sizeAndPosition(i.GreenMaskSize, i.GreenFieldPosition));
        left(23, "Blue mask size/position:  " + sizeAndPosition(i.BlueMaskSize, i.BlueFieldPosition));
        right(23, "Rsvd mask size/position:  " + sizeAndPosition(i.RsvdMaskSize, i.RsvdFieldPosition));
        left(24, "Direct color info:        " + dec(i.DirectColorModeInfo));
    }
    s.PutText(21, 25, "Press [Esc] to get back to the main menu", c.highlight);
    // Every key but Esc is ignored.
    while (ReadMenuKey(run.console) != kEscape) {
    }
}

}  // namespace vt::vtalign
