/*
 * Draws VTALIGN's screens in whatever video mode was last set. Each call chooses between BIOS
 * interrupts, direct writes to text memory and banked writes into VBE video memory, by mode number
 * and by the VBE memory model. SetVideoMode must come first: it records currentMode and, for
 * VBE-set modes, reloads modeInfo, the read and write windows and the font pointer that text
 * drawing copies glyphs from. It also forgets the cached bank, so banked writes through
 * selectWriteBank set a bank only when it differs from bank_. Planar drawing chooses planes
 * through VGA registers and restores them with planesDone afterwards.
 */
#include "calib/video_screen.h"

#include "lib/console/console.h"
#include "platform/hw/vga.h"

namespace vt::vtalign {

namespace {

// Colour text memory segment, written by directText for mode 0x03.
constexpr uint16_t kTextSegment = 0xB800;
constexpr uint8_t kSolidBlock = 0xDB;
// Pauses in milliseconds after a mode change and after the old-VBE notice, as passed to
// Console::Delay.
constexpr unsigned kModeSettleMs = 500;
constexpr unsigned kOldVbeNoticeMs = 1500;
// One bank step; offsets split into a bank number and a position within a 64 KB window.
constexpr uint32_t kBankBytes = 0x10000;

}  // namespace

bool VideoScreen::DetectVbe(const std::function<void(const std::string&)>& print) {
    Regs r;
    // AX 4F00h asks for the controller information block, written into the buffer at ES:DI.
    r.ax = 0x4F00;
    r.es = vbeInfoBlock().seg;
    r.di = vbeInfoBlock().off;
    g_.intr(0x10, r);
    // An AL of 4Fh is the VBE answer that the function is supported; anything else means no VBE,
    // and vbeInfo keeps its old contents.
    if (r.al() != 0x4F) return false;
    vbeInfo = readVbeInfo(g_.mem(), vbeInfoBlock());
    // A rejected version prints a notice and waits so it can be read, then reports no VBE.
    if (vbeInfo.version < 0x0100) {
        print("VESA BIOS Extension Version < 1.2, cannot use...");
        console_.Delay(kOldVbeNoticeMs);
        return false;
    }
    return true;
}

bool VideoScreen::GetVbeModeInfo(uint16_t mode) {
    auto info = getVbeModeInfo(g_.mem(), bios(), mode, modeInfoBlock());
    // On failure modeInfo, windows_ and font_ keep the previous mode's values.
    if (!info) return false;
    modeInfo = *info;
    windows_ = windowsOf(modeInfo);
    // The BIOS font of the mode's cell height: 8x8, 8x14 or 8x16.
    Regs r;
    r.ax = 0x1130;
    // Any cell height other than 8 or 14 asks for the 8x16 font; function 1130h returns the font
    // address in ES:BP.
    r.bx = modeInfo.YCharSize == 8 ? 0x0300 : modeInfo.YCharSize == 14 ? 0x0200 : 0x0600;
    g_.intr(0x10, r);
    font_ = FarPtr(r.es, r.bp);
    return true;
}

bool VideoScreen::SetVideoMode(uint16_t mode) {
    // On failure nothing is recorded, so currentMode still names the old mode.
    if (!setAnyMode(bios(), mode)) return false;
    // Drawing in these modes depends on modeInfo; the result of the call is not checked.
    if (mode >= kFirstVbeSetMode) GetVbeModeInfo(mode);
    console_.Delay(kModeSettleMs);
    currentMode = mode;
    // A mode change can alter the banks, so -1 forces the next banked write to set its bank.
    bank_ = -1;
    return true;
}

// Passing the current scheme means a mode with no scheme of its own keeps the last colours.
void VideoScreen::LoadColorScheme(uint16_t mode) { scheme = vtalign::LoadColorScheme(mode, scheme); }

void VideoScreen::ClearAndFrame(const ModeRecord& entry) {
    const std::string blocks40(40, char(kSolidBlock)), blocks80(80, char(kSolidBlock));
    // Clears by drawing rows of solid blocks in the background colour for the CGA-sized modes;
    // other numbers below 100h that are not listed, such as 0x07, get no clearing here.
    switch (currentMode) {
        case 0x01:
        case 0x04:
            for (int row = 1; row <= 25; ++row) PutText(1, row, blocks40, scheme.background);
            break;
        case 0x03:
        case 0x06:
            for (int row = 1; row <= 25; ++row) PutText(1, row, blocks80, scheme.background);
            break;
        case 0x0D: case 0x0E: case 0x10: case 0x11: case 0x12: case 0x13: {
            Regs r;
            r.ax = 0x0600;
            r.bx = uint16_t(scheme.background.index << 8);
            r.cx = 0;
            // INT 10h function 06h with AL 0 clears the window from row and column 0 to DH, DL,
            // using attribute BH. Example: mode 0x12 at 640 x 480 gives DH 60 and DL 80.
            r.dx = uint16_t(((entry.yRes / 8) << 8) | (entry.xRes / 8));
            g_.intr(0x10, r);
            break;
        }
        default:
            if (currentMode >= kFirstVbeMode) FillScreen(scheme.background);
            break;
    }

    int columns, rows;
    // Character cells across and down. Catalogue modes divide resolution by the cell, so 0x03
    // gives 80 x 25 and 0x12 gives 80 x 30. VBE text modes report cells directly, and VBE graphics
    // divide by the mode's cell, so 800 x 600 with 8 x 16 gives 100 x 37. A zero cell gives 0.
    if (currentMode < kFirstVbeMode) {
        columns = entry.cellWidth ? entry.xRes / entry.cellWidth : 0;
        rows = entry.cellHeight ? entry.yRes / entry.cellHeight : 0;
    } else if (modeInfo.MemoryModel == kModelText) {
        columns = modeInfo.XResolution;
        rows = modeInfo.YResolution;
    } else {
        columns = modeInfo.XCharSize ? modeInfo.XResolution / modeInfo.XCharSize : 0;
        rows = modeInfo.YCharSize ? modeInfo.YResolution / modeInfo.YCharSize : 0;
    }
    // Fewer than two cells in either direction leaves no room for both edges, so no frame is
    // drawn.
    if (columns < 2 || rows < 2) return;
    const ColorSpec& f = scheme.frame;
    // Top and bottom rows are an end character, columns - 2 line characters and another end
    // character; the side character goes in the first and last column of every row between them.
    const std::string line(size_t(columns - 2), char(0xC4));
    PutText(1, 1, std::string(1, char(0xDA)) + line + char(0xBF), f);
    PutText(1, rows, std::string(1, char(0xC0)) + line + char(0xD9), f);
    for (int row = 2; row < rows; ++row) {
        PutText(1, row, std::string(1, char(0xB3)), f);
        PutText(columns, row, std::string(1, char(0xB3)), f);
    }
}

void VideoScreen::PutText(int column, int row, const std::string& text, const ColorSpec& color, bool centred) {
    // Treats column as the centre: the start moves back by half the length, wraps to 0..255 and
    // becomes 1-based. Example: column 40 with ten characters starts at 36.
    if (centred) column = ((column - int(text.size()) / 2) & 0xFF) + 1;
    // Mode 0x03 writes straight to text memory, and other modes below kFirstVbeSetMode use the
    // BIOS. VBE-set modes pick by memory model, and the packed and direct models get the full
    // pixel value rather than the index.
    if (currentMode == 0x03) return directText(column, row, text, color.index);
    if (currentMode < kFirstVbeSetMode) return biosText(column, row, text, color.index);
    switch (modeInfo.MemoryModel) {
        case kModelText: return biosText(column, row, text, color.index);
        case kModelPlanar: return planarText(column, row, text, color.index);
        case kModelPacked:
        case kModelDirect: return packedText(column, row, text, pixelValue(color));
        // Other memory models draw nothing.
        default: return;
    }
}

void VideoScreen::PutPixel(int x, int y, const ColorSpec& color) {
    // Non-VBE numbers use INT 10h function 0Ch with the colour in AL and page 0 in BH; the bounds
    // test below applies only to VBE modes.
    if (currentMode < kFirstVbeMode) {
        Regs r;
        r.ax = uint16_t(0x0C00 | color.index);
        r.bx = 0;
        r.cx = uint16_t(x);
        r.dx = uint16_t(y);
        g_.intr(0x10, r);
        return;
    }
    if (x < 0 || y < 0 || x >= modeInfo.XResolution || y >= modeInfo.YResolution) return;
    if (modeInfo.MemoryModel == kModelPlanar) {
        // One bit per pixel in each plane. Example: with a 100-byte pitch, x 10 and y 2 lie at
        // byte 201, bit 0x20.
        uint32_t offset = uint32_t(y) * pitch() + uint32_t(x) / 8;
        uint8_t bit = uint8_t(0x80 >> (x % 8));
        int bank = int(offset / kBankBytes);
        // Both windows are set because the byte is read through the read window and written
        // through the write window; bank_ then records the bank for selectWriteBank.
        setBank(0, bank);
        setBank(1, bank);
        bank_ = bank;
        uint16_t within = uint16_t(offset % kBankBytes);
        for (int k = 0; k < 4; ++k) {
            selectPlane(k);
            uint8_t v = g_.mem().rd8(FarPtr(windows_.readSegment, within));
            // Plane k takes bit k of the index, setting or clearing only this pixel's bit in the
            // byte.
            v = (color.index >> k) & 1 ? uint8_t(v | bit) : uint8_t(v & ~bit);
            g_.mem().wr8(FarPtr(windows_.writeSegment, within), v);
        }
        planesDone();
    } else if (modeInfo.MemoryModel == kModelPacked || modeInfo.MemoryModel == kModelDirect) {
        // Packed and direct pixels are bytesPerPixel bytes at pitch times y plus x times that
        // size.
        writePixelBytes(uint32_t(y) * pitch() + uint32_t(x) * uint32_t(bytesPerPixel()), pixelValue(color));
    }
}

void VideoScreen::setBank(int window, int bank) { setVbeBank(bios(), modeInfo, window, uint32_t(bank)); }

// Skips the BIOS call when the bank has not changed; only the write window is set here.
void VideoScreen::selectWriteBank(uint32_t offset) {
    int bank = int(offset / kBankBytes);
    if (bank == bank_) return;
    setBank(windows_.write, bank);
    bank_ = bank;
}

// The plane number goes to the Graphics Controller's read map select and a one-bit mask to the
// sequencer's map mask, so reads and writes both reach the same plane.
void VideoScreen::selectPlane(int plane) {
    g_.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
    g_.out8(vga::kGcData, uint8_t(plane));
    g_.out8(vga::kSeqIndex, vga::seq::kMapMask);
    g_.out8(vga::kSeqData, uint8_t(1 << plane));
}

// The registers as the BIOS keeps them: every plane written, plane 0 read.
void VideoScreen::planesDone() {
    g_.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
    g_.out8(vga::kGcData, 0);
    g_.out8(vga::kSeqIndex, vga::seq::kMapMask);
    g_.out8(vga::kSeqData, vga::kAllPlanes);
}

uint32_t VideoScreen::pixelValue(const ColorSpec& c) const {
    switch (modeInfo.BitsPerPixel) {
        case 15:
        case 16: {
            auto field = [](uint8_t component, uint8_t size, uint8_t position) {
                // Keeps the component's low size bits and shifts them to the field position; a
                // field of 8 or more bits keeps the whole byte. Example: red 190 in a 5-bit field
                // at 10 gives 190 & 0x1F = 30, stored as 30 << 10.
                uint8_t mask = size >= 8 ? 0xFF : uint8_t(0xFF >> (8 - size));
                return uint32_t(component & mask) << position;
            };
            return field(c.red, modeInfo.RedMaskSize, modeInfo.RedFieldPosition) |
                   field(c.green, modeInfo.GreenMaskSize, modeInfo.GreenFieldPosition) |
                   field(c.blue, modeInfo.BlueMaskSize, modeInfo.BlueFieldPosition);
        }
        case 24:
        // Blue in the low byte, then green, then red; writePixelBytes stores the low byte first.
        case 32: return uint32_t(c.blue) | uint32_t(c.green) << 8 | uint32_t(c.red) << 16;
        // Other depths use the index byte itself.
        default: return c.index;
    }
}

uint32_t VideoScreen::pitch() const {
    // When the BIOS reports no scan-line length, planar modes use one bit per pixel, and other
    // models use resolution times bytes per pixel.
    if (modeInfo.BytesPerScanLine) return modeInfo.BytesPerScanLine;
    if (modeInfo.MemoryModel == kModelPlanar) return modeInfo.XResolution / 8u;
    return uint32_t(modeInfo.XResolution) * uint32_t(bytesPerPixel());
}

void VideoScreen::biosText(int column, int row, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        Regs r;
        r.ax = 0x0200;
        r.bx = 0;
        // The BIOS cursor position is 0-based, with the row in DH and the column in DL, each cut
        // to a byte.
        r.dx = uint16_t(((row - 1) & 0xFF) << 8 | ((column - 1 + int(i)) & 0xFF));
        g_.intr(0x10, r);
        // Fresh registers so nothing from the cursor call carries into the write call; function
        // 09h writes one character (CX 1) with attribute BL at the cursor.
        r = Regs{};
        r.ax = uint16_t(0x0900 | uint8_t(text[i]));
        r.bx = attribute;
        r.cx = 1;
        g_.intr(0x10, r);
    }
}

void VideoScreen::directText(int column, int row, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Two bytes per cell, character then attribute, 160 bytes per row. Example: row 2, column
        // 3 is offset 164.
        uint32_t offset = uint32_t((row - 1) * 160 + (column - 1 + int(i)) * 2);
        if (offset + 1 >= 4000) break;  // only the 80 x 25 page
        g_.mem().wr8(FarPtr(kTextSegment, uint16_t(offset)), uint8_t(text[i]));
        g_.mem().wr8(FarPtr(kTextSegment, uint16_t(offset + 1)), attribute);
    }
    g_.yield();
}

void VideoScreen::planarText(int column, int row, const std::string& text, uint8_t index) {
    if (row < 1 || column < 1) return;
    const uint32_t cellHeight = modeInfo.YCharSize, rowBytes = pitch();
    // Byte offset of the cell's top line. Example: row 2, column 3 with an 8 x 16 cell at 640 wide
    // gives (16*640 + 16)/8 = 1282.
    const uint32_t start = ((uint32_t(row) - 1) * cellHeight * modeInfo.XResolution +
                            (uint32_t(column) - 1) * modeInfo.XCharSize) / 8;
    for (int k = 0; k < 4; ++k) {
        selectPlane(k);
        // Bit k of the index is the foreground for plane k and bit k+4 the background. Both set
        // fills the byte, one alone gives the glyph or its inverse, and neither clears it.
        const bool fore = (index >> k) & 1, back = (index >> (k + 4)) & 1;
        for (size_t i = 0; i < text.size(); ++i) {
            // Each glyph is cellHeight bytes, so character c starts c times cellHeight past font_.
            FarPtr glyph = font_ + uint16_t(uint8_t(text[i]) * cellHeight);
            for (uint32_t line = 0; line < cellHeight; ++line) {
                uint8_t bits = g_.mem().rd8(glyph + uint16_t(line));
                uint8_t v = fore && back ? 0xFF : fore ? bits : back ? uint8_t(~bits) : 0x00;
                // One byte per glyph row: character i is byte i across, and each line down adds
                // one pitch.
                uint32_t offset = start + uint32_t(i) + line * rowBytes;
                selectWriteBank(offset);
                g_.mem().wr8(FarPtr(windows_.writeSegment, uint16_t(offset % kBankBytes)), v);
            }
        }
    }
    planesDone();
}

void VideoScreen::packedText(int column, int row, const std::string& text, uint32_t value) {
    if (row < 1 || column < 1) return;
    const uint32_t cellHeight = modeInfo.YCharSize, rowBytes = pitch(), bpp = uint32_t(bytesPerPixel());
    const uint32_t start = ((uint32_t(row) - 1) * cellHeight * modeInfo.XResolution +
                            (uint32_t(column) - 1) * modeInfo.XCharSize) * bpp;
    for (size_t i = 0; i < text.size(); ++i) {
        FarPtr glyph = font_ + uint16_t(uint8_t(text[i]) * cellHeight);
        for (uint32_t line = 0; line < cellHeight; ++line) {
            uint8_t bits = g_.mem().rd8(glyph + uint16_t(line));
            for (uint32_t bit = 0; bit < 8; ++bit)
                if (bits & (0x80 >> bit)) writePixelBytes(start + (uint32_t(i) * 8 + bit) * bpp + line * rowBytes, value);
        }
    }
    g_.yield();
}

void VideoScreen::writePixelBytes(uint32_t offset, uint32_t value) {
    for (int b = 0; b < bytesPerPixel(); ++b) {
        // The bank is chosen per byte, so a pixel that straddles a 64 KB boundary still lands
        // correctly.
        selectWriteBank(offset + uint32_t(b));
        g_.mem().wr8(FarPtr(windows_.writeSegment, uint16_t((offset + uint32_t(b)) % kBankBytes)),
                     uint8_t(value >> (8 * b)));
    }
}

void VideoScreen::FillScreen(const ColorSpec& color) {
    switch (modeInfo.MemoryModel) {
        case kModelText:
            // An 80-column text mode is filled 60 rows deep whatever YResolution says; any other
            // width is filled as two 66-character halves at columns 1 and 67.
            if (modeInfo.XResolution == 80) {
                for (int row = 1; row <= 60; ++row) PutText(1, row, std::string(80, char(kSolidBlock)), color);
            } else {
                for (int row = 1; row <= modeInfo.YResolution; ++row) {
                    PutText(1, row, std::string(66, char(kSolidBlock)), color);
                    PutText(67, row, std::string(66, char(kSolidBlock)), color);
                }
            }
            return;
        case kModelPlanar: {
            const uint32_t total = pitch() * modeInfo.YResolution;
            for (int k = 0; k < 4; ++k) {
                // Only planes whose index bit is set are filled with 0xFF; the others are not
                // written.
                if (!((color.index >> k) & 1)) continue;
                selectPlane(k);
                for (uint32_t offset = 0; offset < total; offset += kBankBytes) {
                    selectWriteBank(offset);
                    // The last step fills only the bytes that remain, total - offset.
                    g_.mem().fill(FarPtr(windows_.writeSegment, 0), std::min(kBankBytes, total - offset), 0xFF);
                }
            }
            planesDone();
            return;
        }
        case kModelPacked:
        case kModelDirect: {
            const uint32_t total = pitch() * modeInfo.YResolution, bpp = uint32_t(bytesPerPixel());
            const uint32_t value = pixelValue(color);
            for (uint32_t offset = 0; offset < total; offset += kBankBytes) {
                selectWriteBank(offset);
                uint32_t n = std::min(kBankBytes, total - offset);
                if (bpp == 1) {
                    // At one byte per pixel a whole bank is filled in one call.
                    g_.mem().fill(FarPtr(windows_.writeSegment, 0), n, uint8_t(value));
                    continue;
                }
                // The byte within a pixel comes from the absolute offset, not from i. This keeps
                // the pattern in step across banks even when 64 KB is not a multiple of the pixel
                // size, as with 3 bytes.
                for (uint32_t i = 0; i < n; ++i)
                    g_.mem().wr8(FarPtr(windows_.writeSegment, uint16_t(i)),
                                 uint8_t(value >> (8 * ((offset + i) % bpp))));
            }
            return;
        }
        default: return;
    }
}

}  // namespace vt::vtalign
