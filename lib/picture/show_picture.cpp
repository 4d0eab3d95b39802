/*
 * Shows a picture file on the guest screen. It reads the header into guest memory, derives the
 * data layout and checks that the file is long enough. It then sets the mode and colours through
 * INT 10h or the option hooks, and reads each data block straight into video memory. show() keeps
 * a pointer to the options only for the length of the call, and the helpers use header_ and
 * options_, so they run only inside show(). Planar data is loaded one plane at a time through the
 * map mask, and VESA data bank by bank through the write window.
 */
#include "lib/picture/show_picture.h"

#include <algorithm>
#include <array>

#include "platform/hw/bios_data.h"
#include "platform/hw/vga.h"

namespace vt::picture {

namespace {

// 720x348 graphics: the CRTC's horizontal and vertical timing for the
// Hercules card's graphics page.
constexpr std::array<uint8_t, 12> kHerculesGraphicsCrtc = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                           0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
// The card goes into graphics with video off while the page is filled; the second value turns
// video on once the data is in.
constexpr uint8_t kHerculesGraphicsMode = vga::kModeControlGraphics;
constexpr uint8_t kHerculesGraphicsOn = vga::kModeControlGraphics | vga::kModeControlVideoOn;

// This delay is waited after a mode set when the caller asks for it, and always after a VESA mode
// set.
constexpr Nanos kModeSettleDelay = 500 * kMillisecond;
constexpr int kPlainTextRows = 25;

// The VESA windows lie in the adapter's memory window, A000h-BFFFh.
constexpr uint16_t kVideoWindowSegment = 0xA000;
// This is the end of A000h-BFFFh as a linear address; a VESA write window must end at or before
// it.
constexpr uint32_t kVideoWindowEnd = 0xC0000;
// A VESA picture's pieces when the window is 64 KB.
constexpr uint32_t kVesaPieceKb = 32;

}  // namespace

void PictureShow::video(Regs& r) {
    // A videoBios hook, when given, takes every INT 10h call made here; otherwise the machine's
    // interrupt runs.
    if (options_ && options_->videoBios)
        options_->videoBios(r);
    else
        m_.intr(0x10, r);
}

std::optional<PictureHeader> PictureShow::readHeader(uint16_t handle) {
    auto got = dos_.read(handle, headerAt(), kHeaderBytes);
    // A read error or fewer than 128 bytes means there is no header.
    if (!got || *got < kHeaderBytes) return std::nullopt;
    PictureHeader h;
    // The header stays in guest memory because the BIOS palette and DAC calls take their tables
    // from there; this copy gives the C++ side its fields.
    m_.mem().read(headerAt(), h.bytes());
    return h;
}

// Sets `mode` unless the BIOS already has it. A 25-line text picture also
// sets it again over a screen of more lines.
void PictureShow::setMode(uint8_t mode, bool wait) {
    Regs r;
    r.ax = 0x0F00;
    video(r);
    // Function 0Fh returns the current mode in AL, and bit 7 is masked off before comparing.
    bool current = (r.al() & 0x7F) == mode;
    // For example, if mode 3 is current but the BIOS data area says 50 rows (49 + 1), a 25-row
    // picture sets mode 3 again to get 25 lines back.
    if (current && (mode == 2 || mode == 3) && header_.textRows() <= kPlainTextRows)
        current = m_.mem().rd8(bda::at(bda::kRowsMinus1)) + 1 == kPlainTextRows;
    if (current) return;
    // A setMode hook replaces both the BIOS call and the settle delay.
    if (options_->setMode) {
        options_->setMode(mode, wait);
        return;
    }
    Regs s;
    s.ax = mode;
    video(s);
    if (wait) m_.delay(kModeSettleDelay);
}

// All 16 palette registers and the overscan (INT 10h 1002h): the header's
// or all zero.
void PictureShow::setPaletteRegisters(bool fromHeader) {
    // The BIOS reads either table from guest memory: the header's 17 bytes at offset 15, or an
    // area zeroed here.
    FarPtr table = fromHeader ? headerAt() + kPalette : zeroPaletteAt();
    if (!fromHeader) m_.mem().fill(table, kPaletteBytes, 0);
    Regs r;
    r.ax = 0x1002;
    r.es = table.seg;
    r.dx = table.off;
    video(r);
}

void PictureShow::setDacFromHeader() {
    if (!options_->loadDac || header_.dacEmpty()) return;
    Regs paging;
    paging.ax = 0x1013;
    paging.bx = uint16_t(header_.dacPaged() ? 0x0100 : 0x0000);  // BL 0: paging mode BH
    video(paging);
    // A paged header loads DAC registers 0-15 from the header in one 1012h call. Otherwise, colour
    // i goes to the DAC register that palette register i names.
    if (header_.dacPaged()) {
        FarPtr colours = headerAt() + kDac;
        Regs r;
        r.ax = 0x1012;
        r.bx = 0;
        r.cx = 16;
        r.es = colours.seg;
        r.dx = colours.off;
        video(r);
        return;
    }
    const auto& b = header_.bytes();
    for (int i = 0; i < 16; ++i) {
        Regs r;
        r.ax = 0x1010;
        r.bx = b[size_t(kPalette + i)];
        r.setDh(b[size_t(kDac + 3 * i)]);
        r.setCh(b[size_t(kDac + 3 * i + 1)]);
        r.setCl(b[size_t(kDac + 3 * i + 2)]);
        video(r);
    }
}

// The colour select register (background/border and palette through the
// BIOS, then the register itself) and, with `modeControl`, the mode control
// register when the header holds one.
void PictureShow::setCgaRegisters(bool modeControl) {
    uint8_t select = header_.cgaColorSelect();
    Regs colour;
    colour.ax = 0x0B00;
    // The low five bits give the background or border colour with BH 0, and bits 5-7 give the
    // palette with BH 1.
    colour.bx = uint16_t(select & 0x1F);
    video(colour);
    Regs palette;
    palette.ax = 0x0B00;
    palette.bx = uint16_t(0x0100 | ((select >> 5) & 7));
    video(palette);
    // The CRTC port stored in the BIOS data area gives the base of the adapter's register block.
    uint16_t base = vga::baseOfCrtc(m_.mem().rd16(bda::at(bda::kCrtcPort)));
    m_.out8(uint16_t(base + vga::kColorSelectOffset), select);
    if (!modeControl) return;
    // A zero mode control byte counts as absent. Otherwise it goes to the port and is mirrored in
    // the BIOS data area, so the BIOS sees the same value.
    if (uint8_t control = header_.cgaModeControl()) {
        m_.out8(uint16_t(base + vga::kModeControlOffset), control);
        m_.mem().wr8(bda::at(bda::kModeSelect), control);
    }
}

void PictureShow::setCursor() {
    Regs shape;
    shape.ax = 0x0100;
    shape.cx = header_.cursorShape();
    video(shape);
    Regs pos;
    pos.ax = 0x0200;
    pos.bx = 0;
    pos.dx = header_.cursorPosition();
    video(pos);
}

void PictureShow::screenRefresh(bool on) {
    Regs r;
    // Function 12h with BL 36h enables refresh with AL 0 and disables it with AL 1.
    r.ax = uint16_t(0x1200 | (on ? 0 : 1));
    r.bx = 0x36;
    video(r);
}

void PictureShow::hercules720x348() {
    m_.out8(vga::kHerculesConfig, vga::kHerculesAllowGraphics);
    m_.out8(vga::kMonoModeControl, kHerculesGraphicsMode);
    // Each CRTC register is written as index then data, from register 0 up.
    for (size_t i = 0; i < kHerculesGraphicsCrtc.size(); ++i) {
        m_.out8(vga::kMonoCrtcIndex, uint8_t(i));
        m_.out8(vga::kMonoCrtcData, kHerculesGraphicsCrtc[i]);
    }
}

void PictureShow::selectPlane(uint8_t mask) {
    m_.out8(vga::kSeqIndex, vga::seq::kMapMask);
    m_.out8(vga::kSeqData, mask);
}

// `bytes` from the file to `dest`: through a temporary buffer from the
// heap when one holds them, else straight in.
bool PictureShow::readInto(uint16_t handle, FarPtr dest, uint32_t bytes) {
    std::optional<uint32_t> got;
    GuestHeap* heap = options_->stagingHeap;
    std::optional<FarPtr> buffer;
    // The buffer is used only when the heap's largest free block holds all the bytes. If alloc
    // still fails, the read goes straight to the destination.
    if (heap && heap->largestFree() >= bytes) buffer = heap->alloc(bytes);
    if (buffer) {
        got = dos_.read(handle, *buffer, bytes);
        // Only the bytes actually read are copied, and the buffer is freed whether the read
        // succeeded or not.
        if (got) m_.mem().copy(dest, *buffer, *got);
        heap->free(*buffer);
    } else {
        got = dos_.read(handle, dest, bytes);
    }
    // A short read counts as a failure.
    return got && *got == bytes;
}

// The 256 DAC colours, loaded in one call.
bool PictureShow::readDac(uint16_t handle) {
    auto got = dos_.read(handle, dacAt(), kDacTableBytes);
    if (!got || *got < kDacTableBytes) return false;
    Regs r;
    r.ax = 0x1012;
    r.bx = 0;
    r.cx = 256;
    r.es = dacAt().seg;
    r.dx = dacAt().off;
    video(r);
    return true;
}

bool PictureShow::readBlock(uint16_t handle, const DataBlock& block) {
    if (block.dac) return readDac(handle);
    // The block holds a plane number, but the map mask wants a bit, so plane 2 becomes 04h.
    if (block.plane) selectPlane(uint8_t(1u << *block.plane));
    return readInto(handle, FarPtr(block.segment, 0), block.bytes);
}

std::optional<VbeModeInfo> PictureShow::vesaMode() {
    auto info = getVbeModeInfo(m_.mem(), [this](Regs& r) { video(r); }, header_.vesaMode(), modeInfoAt());
    if (!info || !vesaDataBytes(*info)) return std::nullopt;
    // A window the banks can be read into: 1-64 KB inside the adapter's
    // memory window, moved in steps that divide it.
    const uint16_t size = info->WinSize, granularity = info->WinGranularity;
    // Window size and granularity are in KB. A size of 0 or over 64 KB, or a granularity larger
    // than the window, is refused.
    if (size == 0 || size > 64 || granularity == 0 || granularity > size) return std::nullopt;
    const uint32_t start = uint32_t(windowsOf(*info).writeSegment) << 4;
    // The write window must start at or above A0000h and end by C0000h; a 64 KB window at A000h
    // ends exactly there.
    if (start < (uint32_t(kVideoWindowSegment) << 4) || start + size * 1024u > kVideoWindowEnd) return std::nullopt;
    return info;
}

// `sizeKb` KB from the file into the write window, a window size a bank
// from bank 0 on, in pieces of 32 KB (of the window size when it is
// smaller than 64 KB).
bool PictureShow::readBanks(uint16_t handle, const VbeModeInfo& info, uint32_t sizeKb) {
    const VbeWindows windows = windowsOf(info);
    const uint32_t windowKb = info.WinSize;
    // A 64 KB window is read in two 32 KB pieces, at offsets 0 and 8000h; a smaller window is read
    // whole.
    const uint32_t pieceKb = windowKb >= 64 ? kVesaPieceKb : windowKb;
    auto bios = [this](Regs& r) { video(r); };
    // For example, 150 KB through a 64 KB window reads bank 0 (64 KB), bank 1 (64 KB) and then 22
    // KB of bank 2.
    for (uint32_t bank = 0; sizeKb > 0; ++bank) {
        setVbeBank(bios, info, windows.write, bank);
        const uint32_t bankKb = std::min(sizeKb, windowKb);
        for (uint32_t at = 0; at < bankKb; at += pieceKb) {
            const uint32_t kb = std::min(pieceKb, bankKb - at);
            if (!readInto(handle, FarPtr(windows.writeSegment, uint16_t(at * 1024)), kb * 1024)) return false;
        }
        sizeKb -= bankKb;
    }
    return true;
}

bool PictureShow::showVesa(uint16_t handle, const VbeModeInfo& info) {
    // A failed mode set stops here, and show() reports TooShort.
    if (!setAnyMode([this](Regs& r) { video(r); }, header_.vesaMode())) return false;
    m_.delay(kModeSettleDelay);
    const uint32_t size = vesaSizeKb(info);
    screenRefresh(false);
    bool read = true;
    switch (info.MemoryModel) {
        case kModelPlanar:
            setPaletteRegisters(false);
            // Each plane is its own run of banks from bank 0, (size + 3) / 4 KB long, as
            // vesaDataBytes counts it. Reading stops at the first failure.
            for (uint8_t plane = 0; plane < 4 && read; ++plane) {
                selectPlane(uint8_t(1u << plane));
                read = readBanks(handle, info, (size + 3) / 4);
            }
            selectPlane(vga::kAllPlanes);
            setDacFromHeader();
            setPaletteRegisters(true);
            break;
        // Packed data starts with the 768 DAC bytes, and the pixels are read only if the DAC read
        // succeeded.
        case kModelPacked: read = readDac(handle) && readBanks(handle, info, size); break;
        case kModelDirect: read = readBanks(handle, info, size); break;
        default: break;
    }
    screenRefresh(true);
    return read;
}

ShowResult PictureShow::show(uint16_t handle, const ShowOptions& options) {
    options_ = &options;
    // Clears options_ on every return path, so no helper keeps a pointer to the caller's options
    // after show() returns.
    struct Done {
        const ShowOptions*& options;
        ~Done() { options = nullptr; }
    } done{options_};

    // length() leaves the file at its start, where the header is.
    auto length = dos_.length(handle);
    // A failed length query and a failed header read both count as too short.
    auto header = length ? readHeader(handle) : std::nullopt;
    if (!header) return ShowResult::TooShort;
    header_ = *header;
    std::optional<VbeModeInfo> vesa;
    std::optional<std::vector<DataBlock>> blocks;
    std::optional<uint32_t> data;
    if (header_.mode() == kVesaPicture) {
        vesa = vesaMode();
        if (vesa) data = vesaDataBytes(*vesa);
    } else {
        blocks = dataBlocks(header_, options.adapterClass);
        data = dataBytes(header_, options.adapterClass);
    }
    if (!data) return ShowResult::NotShowable;
    // This check runs before any mode is set, so a truncated file leaves the screen as it was.
    if (*length < kHeaderBytes + *data) return ShowResult::TooShort;
    if (vesa) return showVesa(handle, *vesa) ? ShowResult::Shown : ShowResult::TooShort;

    const uint8_t mode = header_.mode();
    // In text modes only adapter class 2 gets the CGA registers, while modes 4 and 5 set the
    // colour select register on any class.
    const bool cga = options.adapterClass == 2;
    auto readAll = [&] {
        for (auto& b : *blocks)
            if (!readBlock(handle, b)) return false;
        return true;
    };
    bool read = true;
    bool planar = false;
    switch (mode) {
        case 0:
        case 1:
        case 2:
        case 3:
            setMode(mode, true);
            // More than 25 rows in modes 2 and 3 loads the 8x8 font after the mode set.
            if (mode >= 2 && header_.textRows() > kPlainTextRows) {
                Regs font;
                font.ax = 0x1112;  // the ROM's 8x8 font: 43 or 50 lines
                font.bx = 0;
                video(font);
            }
            if (cga) setCgaRegisters(true);
            setDacFromHeader();
            setCursor();
            read = readAll();
            break;
        case 4:
        case 5:
        case 6:
            setMode(mode, true);
            if (mode != 6) setCgaRegisters(false);
            setDacFromHeader();
            read = readAll();
            break;
        case 7:
            // Class 0 or 1 sets mode 7; any other class shows the monochrome text in mode 3,
            // matching the B800h block dataBlocks chose.
            setMode(options.adapterClass <= 1 ? 7 : 3, true);
            setCursor();
            read = readAll();
            break;
        case 8:
            // The card is switched to graphics with video off, the page is filled, and then video
            // is turned on.
            hercules720x348();
            read = readAll();
            m_.out8(vga::kMonoModeControl, kHerculesGraphicsOn);
            break;
        case 13:
        case 14:
        case 15:
        case 16:
            planar = true;
            setMode(mode, false);
            setPaletteRegisters(false);  // nothing shows while the planes arrive
            read = readAll();
            // The DAC and palette registers are loaded only after all planes are in, so the
            // picture appears at once.
            setDacFromHeader();
            setPaletteRegisters(true);
            break;
        case 17:
        case 18:
            planar = true;
            setMode(mode, false);
            // Mode 17 keeps the mode's own palette, while mode 18 takes the header's palette
            // registers.
            if (mode == 18) setPaletteRegisters(true);
            // Refresh stays off while the planes load and comes back on afterwards, even if a read
            // failed.
            screenRefresh(false);
            setDacFromHeader();
            read = readAll();
            screenRefresh(true);
            break;
        case 19:
            setMode(mode, false);
            screenRefresh(false);
            read = readAll();
            screenRefresh(true);
            break;
        default: break;
    }
    // The BIOS writes to every plane again.
    if (planar) selectPlane(vga::kAllPlanes);
    // Any read failure, including a short block, is reported as TooShort.
    return read ? ShowResult::Shown : ShowResult::TooShort;
}

std::optional<ShowResult> PictureShow::showFile(const std::string& name, const ShowOptions& options) {
    auto handle = dos_.openForReading(name);
    if (!handle) return std::nullopt;
    ShowResult shown = show(*handle, options);
    // The file is closed whatever show() returned; only a failed open gives no result.
    dos_.close(*handle);
    return shown;
}

}  // namespace vt::picture
