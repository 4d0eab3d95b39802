// The VESA BIOS Extension, 4F00h-4F05h: controller and mode information,
// mode set and query, and the window (bank) positions through the function
// and through the far window function in the mode information; 04h, the
// state, is in video_bios_state.cpp. The profile chooses the modes offered,
// the version and the window arrangement: window A for reading and writing,
// or A for reading and B for writing, both at A000h, 64K in 64K granules.
// Version 1.1 and below offer only the modes VBE 1.1 knew (100h-10Ch).
#include <algorithm>
#include <string_view>

#include "platform/bios/video_bios.h"
#include "platform/devices/vbe_modes.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint16_t kVbeOk = 0x004F, kVbeFailed = 0x014F;
constexpr uint16_t kVbeWindowKiB = 64;
constexpr uint16_t kWindowSegment = 0xA000;
constexpr std::string_view kOemString = "vtkit virtual VGA";
// VBE 2.0: vendor, product and revision strings after the OEM string.
constexpr uint16_t kVendorOffset = 0x20, kProductOffset = 0x28, kRevisionOffset = 0x38;
constexpr std::string_view kVendor = "vtkit", kProduct = "Virtual VGA", kRevision = "1.0";
constexpr uint16_t kOemSoftwareRevision = 0x0100;
constexpr uint16_t kFirstVbe12Mode = 0x10D;
constexpr uint16_t kNoClear = 0x8000, kLinearFrameBuffer = 0x4000;
// Bits 9-13 of a mode number are reserved: a number with any of them set
// names no mode, for 02h as for 01h.
constexpr uint16_t kReservedModeBits = 0x3E00;

// Window attributes: exists, readable, writable.
constexpr uint8_t kWinExists = 0x01, kWinReadable = 0x02, kWinWritable = 0x04;
// Mode attributes: supported, extended information, BIOS output, colour,
// graphics.
constexpr uint16_t kModeSupported = 0x01, kModeExtendedInfo = 0x02, kModeBiosOutput = 0x04, kModeColor = 0x08,
                   kModeGraphics = 0x10;

struct Mask {
    uint8_t size, position;
};
struct DirectMasks {
    Mask red, green, blue, reserved;
};
DirectMasks masksOf(uint8_t bpp) {
    switch (bpp) {
        case 15: return {{5, 10}, {5, 5}, {5, 0}, {1, 15}};
        case 16: return {{5, 11}, {6, 5}, {5, 0}, {0, 0}};
        default: return {{8, 16}, {8, 8}, {8, 0}, {0, 0}};
    }
}

}  // namespace

bool VideoBios::vbeOffers(uint16_t mode) const {
    if (!card_.hasVbe()) return false;
    if (video_.vbeVersion < 0x0102 && mode >= kFirstVbe12Mode) return false;
    const auto& modes = video_.vbeModes;
    return std::find(modes.begin(), modes.end(), mode) != modes.end() && findVbeMode(mode).has_value() &&
           findVbeMode(mode)->memoryBytes() <= card_.memoryKiB() * 1024;
}

// The OEM string, the mode list and the far window function live in the
// video ROM, where the controller information points.
void VideoBios::placeVbeRom() {
    auto& mem = m_.mem();
    std::vector<uint8_t> bytes(kOemString.begin(), kOemString.end());
    bytes.push_back(0);
    mem.romWrite(kVbeOemString.linear(), bytes);
    const std::pair<uint16_t, std::string_view> strings[] = {
        {kVendorOffset, kVendor}, {kProductOffset, kProduct}, {kRevisionOffset, kRevision}};
    for (const auto& [offset, text] : strings) {
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
        mem.romWrite((kVbeOemString + offset).linear(), bytes);
    }
    bytes.clear();
    for (uint16_t mode : video_.vbeModes)
        if (vbeOffers(mode)) bytes.push_back(uint8_t(mode)), bytes.push_back(uint8_t(mode >> 8));
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    mem.romWrite(kVbeModeList.linear(), bytes);
    m_.registerRoutine(kVbeWindowFunction, [this](Regs& r) { vbeWindow(r); });
}

void VideoBios::vbeService(Regs& r) {
    if (!card_.hasVbe()) return;  // AX stays as given: no VBE
    switch (r.al()) {
        case 0x00: vbeControllerInfo(r); break;
        case 0x01: vbeModeInfo(r); break;
        case 0x02: vbeSetMode(r); break;
        case 0x03:
            r.bx = vbeMode_ ? vbeMode_ : mode();
            r.ax = kVbeOk;
            break;
        case 0x04: vbeState(r); break;
        case 0x05: vbeWindow(r); break;
        default: r.ax = kVbeFailed; break;
    }
}

// 00h: the 256-byte controller information at ES:DI ("VESA", version, OEM
// string, capabilities, mode list, memory in 64K units).
void VideoBios::vbeControllerInfo(Regs& r) {
    auto& mem = m_.mem();
    RecordView info(mem, FarPtr(r.es, r.di));
    mem.fill(info.base(), 256, 0);
    mem.write(info.base(), std::span(reinterpret_cast<const uint8_t*>("VESA"), 4));
    info.set16(0x04, video_.vbeVersion);
    info.setFar(0x06, kVbeOemString);
    info.set32(0x0A, 0);  // fixed 6-bit DAC, VGA compatible
    info.setFar(0x0E, kVbeModeList);
    info.set16(0x12, uint16_t(card_.memoryKiB() / 64));
    if (video_.vbeVersion >= 0x0200) {
        info.set16(0x14, kOemSoftwareRevision);
        info.setFar(0x16, kVbeOemString + kVendorOffset);
        info.setFar(0x1A, kVbeOemString + kProductOffset);
        info.setFar(0x1E, kVbeOemString + kRevisionOffset);
    }
    r.ax = kVbeOk;
}

// 01h: the 256-byte mode information of mode CX at ES:DI.
void VideoBios::vbeModeInfo(Regs& r) {
    if (!vbeOffers(r.cx)) {
        r.ax = kVbeFailed;
        return;
    }
    VbeModeGeometry g = *findVbeMode(r.cx);
    auto& mem = m_.mem();
    RecordView info(mem, FarPtr(r.es, r.di));
    mem.fill(info.base(), 256, 0);
    uint16_t attributes = kModeSupported | kModeExtendedInfo | kModeColor;
    if (!g.text()) attributes |= kModeGraphics;
    if (g.model != VbeModel::Direct) attributes |= kModeBiosOutput;  // the BIOS draws characters
    info.set16(0x00, attributes);
    bool split = video_.vbeSplitWindows;
    info.set8(0x02, uint8_t(kWinExists | kWinReadable | (split ? 0 : kWinWritable)));
    info.set8(0x03, split ? uint8_t(kWinExists | kWinWritable) : 0);
    info.set16(0x04, kVbeWindowKiB);  // granularity
    info.set16(0x06, kVbeWindowKiB);  // size
    uint16_t segment = g.text() ? 0xB800 : kWindowSegment;
    info.set16(0x08, segment);
    info.set16(0x0A, split ? segment : 0);
    info.setFar(0x0C, kVbeWindowFunction);
    info.set16(0x10, uint16_t(g.bytesPerLine()));
    info.set16(0x12, g.width);
    info.set16(0x14, g.height);
    info.set8(0x16, 8);
    info.set8(0x17, g.charHeight);
    info.set8(0x18, g.model == VbeModel::Planar ? 4 : 1);
    info.set8(0x19, g.bitsPerPixel);
    info.set8(0x1A, 1);  // banks
    info.set8(0x1B, uint8_t(g.model));
    info.set8(0x1C, 0);  // bank size
    uint32_t pages = (card_.memoryKiB() * 1024) / std::max<uint32_t>(g.memoryBytes(), 1);
    info.set8(0x1D, uint8_t(std::min<uint32_t>(pages, 256) - 1));
    info.set8(0x1E, 1);
    if (g.model == VbeModel::Direct && video_.vbeVersion >= 0x0102) {
        DirectMasks m = masksOf(g.bitsPerPixel);
        const Mask all[4] = {m.red, m.green, m.blue, m.reserved};
        for (int i = 0; i < 4; ++i) {
            info.set8(uint16_t(0x1F + 2 * i), all[i].size);
            info.set8(uint16_t(0x20 + 2 * i), all[i].position);
        }
        info.set8(0x27, 0);  // colour ramp fixed, reserved bits unusable
    }
    r.ax = kVbeOk;
}

// 02h: BX = mode (bit 15: keep memory). BIOS modes go through 00h; VESA
// modes program the extension registers (text modes the CRTC).
void VideoBios::vbeSetMode(Regs& r) {
    uint16_t number = r.bx & 0x01FF;
    bool keep = r.bx & kNoClear;
    if (r.bx & (kLinearFrameBuffer | kReservedModeBits)) {
        r.ax = kVbeFailed;
        return;
    }
    if (number < 0x100) {
        auto found = findVideoMode(uint8_t(number));
        if (!found || !canShow(card_, *found)) {
            r.ax = kVbeFailed;
            return;
        }
        applyMode(*found, keep);
        r.ax = kVbeOk;
        return;
    }
    if (!vbeOffers(number)) {
        r.ax = kVbeFailed;
        return;
    }
    VbeModeGeometry g = *findVbeMode(number);
    auto& mem = m_.mem();
    if (g.text()) {
        // 80/132 columns in the 8x8 or 8x16 font: a text mode of the VGA
        // with more characters a line.
        applyMode(*findVideoMode(3), keep);
        programEgaText(g.width, g.charHeight, false);
        programDisplayEnd(g.height * g.charHeight);
        loadRomFont(g.charHeight, 0);
        mem.wr16(bda::at(bda::kColumns), g.width);
        mem.wr8(bda::at(bda::kRowsMinus1), uint8_t(g.height - 1));
        mem.wr16(bda::at(bda::kCharHeight), g.charHeight);
        mem.wr16(bda::at(bda::kPageSize), textPageSize(g.width, g.height));
        setCursorShape(kColorCursor);
        if (!keep) clearTextBuffer(0xB800, uint32_t(g.width) * g.height * 2);
        syncCursorLocation();
        vbeMode_ = number;
        r.ax = kVbeOk;
        return;
    }
    // Graphics: the VGA's planar or packed register set under the extension
    // registers, which give the geometry.
    applyMode(*findVideoMode(g.model == VbeModel::Planar ? 0x12 : 0x13), true);
    recordMemoryKept(keep);  // cleared below, bank by bank, unless kept
    vbeMode_ = number;
    m_.setVector(kGraphicsFontVector, g.charHeight == 8 ? kRomFont8x8 : kRomFont8x16);
    mem.wr16(bda::at(bda::kColumns), uint16_t(g.width / 8));
    mem.wr8(bda::at(bda::kRowsMinus1), uint8_t(g.height / g.charHeight - 1));
    mem.wr16(bda::at(bda::kCharHeight), g.charHeight);
    extWrite(VideoCard::kExtWidth, g.width);
    extWrite(VideoCard::kExtHeight, g.height);
    extWrite(VideoCard::kExtBpp, g.bitsPerPixel);
    extWrite(VideoCard::kExtPitch, uint16_t(g.bytesPerLine()));
    extWrite(VideoCard::kExtBankA, 0);
    extWrite(VideoCard::kExtBankB, 0);
    extWrite(VideoCard::kExtStart, 0);
    extWrite(VideoCard::kExtEnable,
             uint16_t(VideoCard::kExtOn | (g.model == VbeModel::Planar ? VideoCard::kExtPlanar : 0) |
                      (video_.vbeSplitWindows ? VideoCard::kExtSplitWindows : 0)));
    if (!keep) {
        // Bank by bank through the write window (all planes at once).
        uint32_t bytes = g.model == VbeModel::Planar ? g.memoryBytes() / 4 : g.memoryBytes();
        uint16_t writeBank = video_.vbeSplitWindows ? VideoCard::kExtBankB : VideoCard::kExtBankA;
        for (uint32_t bank = 0; bank * VideoCard::kExtGranule < bytes; ++bank) {
            extWrite(writeBank, uint16_t(bank));
            mem.fill(FarPtr(kWindowSegment, 0), std::min<uint32_t>(bytes - bank * VideoCard::kExtGranule, 0x10000), 0);
        }
        extWrite(writeBank, 0);
    }
    r.ax = kVbeOk;
}

// 05h (and the far window function): BH = 0 sets window BL to granule DX,
// BH = 1 reads it back. A window the card lacks, or a position past its
// memory, fails and changes nothing.
void VideoBios::vbeWindow(Regs& r) {
    bool windowB = r.bl() == 1;
    if (!vbeMode_ || r.bl() > 1 || (windowB && !video_.vbeSplitWindows) || r.bh() > 1) {
        r.ax = kVbeFailed;
        return;
    }
    uint16_t reg = windowB ? VideoCard::kExtBankB : VideoCard::kExtBankA;
    if (r.bh() == 1) {
        m_.ports().out16(VideoCard::kExtIndexPort, reg);
        r.dx = m_.ports().in16(VideoCard::kExtDataPort);
        r.ax = kVbeOk;
        return;
    }
    if (uint64_t(r.dx) * VideoCard::kExtGranule >= uint64_t(card_.memoryKiB()) * 1024) {
        r.ax = kVbeFailed;
        return;
    }
    extWrite(reg, r.dx);
    r.ax = kVbeOk;
}

}  // namespace vt
