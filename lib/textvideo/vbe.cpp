/*
 * Turns the VBE blocks in guest memory into plain structs and drives mode and bank calls through a
 * caller-supplied VideoBios callback. getVbeModeInfo runs 4F01h and decodes the block with
 * readVbeModeInfo only on success; windowsOf then picks the read and write windows from that
 * struct, and setVbeBank turns a bank number into granules for 4F05h. setAnyMode confirms each
 * mode set by reading the current mode back.
 */
#include "lib/textvideo/vbe.h"

namespace vt {

namespace {
constexpr uint8_t kWinExists = 0x01, kWinReadable = 0x02, kWinWritable = 0x04;
constexpr uint16_t kVbeOk = 0x004F;
}

// Fields are taken at fixed byte offsets from the start of the block, which the 4F00h call must
// already have filled.
VbeInfo readVbeInfo(Memory& mem, FarPtr block) {
    RecordView v(mem, block);
    VbeInfo info;
    info.version = v.u16(0x04);
    info.oemString = v.far(0x06);
    for (int i = 0; i < 4; ++i) info.capabilities[i] = v.u8(uint16_t(0x0A + i));
    info.modeList = v.far(0x0E);
    info.totalMemory = v.u16(0x12);
    return info;
}

VbeModeInfo readVbeModeInfo(Memory& mem, FarPtr block) {
    RecordView v(mem, block);
    VbeModeInfo i;
    i.ModeAttributes = v.u16(0x00);
    i.WinAAttributes = v.u8(0x02);
    i.WinBAttributes = v.u8(0x03);
    i.WinGranularity = v.u16(0x04);
    i.WinSize = v.u16(0x06);
    i.WinASegment = v.u16(0x08);
    i.WinBSegment = v.u16(0x0A);
    i.BytesPerScanLine = v.u16(0x10);
    i.XResolution = v.u16(0x12);
    i.YResolution = v.u16(0x14);
    i.XCharSize = v.u8(0x16);
    i.YCharSize = v.u8(0x17);
    i.NumberOfPlanes = v.u8(0x18);
    i.BitsPerPixel = v.u8(0x19);
    i.NumberOfBanks = v.u8(0x1A);
    i.MemoryModel = v.u8(0x1B);
    i.BankSize = v.u8(0x1C);
    i.NumberOfImagePages = v.u8(0x1D);
    i.RedMaskSize = v.u8(0x1F);
    i.RedFieldPosition = v.u8(0x20);
    i.GreenMaskSize = v.u8(0x21);
    i.GreenFieldPosition = v.u8(0x22);
    i.BlueMaskSize = v.u8(0x23);
    i.BlueFieldPosition = v.u8(0x24);
    i.RsvdMaskSize = v.u8(0x25);
    i.RsvdFieldPosition = v.u8(0x26);
    i.DirectColorModeInfo = v.u8(0x27);
    return i;
}

VbeWindows windowsOf(const VbeModeInfo& info) {
    auto qualifies = [](uint8_t attributes, uint8_t access) {
        return (attributes & kWinExists) && (attributes & access);
    };
    VbeWindows w;
    // Window B when it can, else A when it can, else A anyway.
    w.read = qualifies(info.WinBAttributes, kWinReadable) && !qualifies(info.WinAAttributes, kWinReadable) ? 1 : 0;
    w.write = qualifies(info.WinBAttributes, kWinWritable) && !qualifies(info.WinAAttributes, kWinWritable) ? 1 : 0;
    w.readSegment = w.read == 1 ? info.WinBSegment : info.WinASegment;
    w.writeSegment = w.write == 1 ? info.WinBSegment : info.WinASegment;
    return w;
}

std::optional<VbeModeInfo> getVbeModeInfo(Memory& mem, const VideoBios& video, uint16_t mode, FarPtr block) {
    Regs r;
    r.ax = 0x4F01;
    r.cx = mode;
    r.es = block.seg;
    r.di = block.off;
    video(r);
    if (r.ax != kVbeOk) return std::nullopt;
    return readVbeModeInfo(mem, block);
}

bool setAnyMode(const VideoBios& video, uint16_t mode) {
    Regs r;
    if (mode >= kFirstVbeSetMode) {
        r.ax = 0x4F02;
        r.bx = mode;
        video(r);
        r = Regs{};
        r.ax = 0x4F03;
        video(r);
        // 4F03h returns the current mode in BX; the set counts only when that call succeeded and
        // the mode equals the one asked for.
        return r.ax == kVbeOk && r.bx == mode;
    }
    // Below kFirstVbeSetMode AH is 0, so AX = mode is the INT 10h 00h set call; 0Fh then returns
    // the current mode in AL.
    r.ax = mode;
    video(r);
    r = Regs{};
    r.ax = 0x0F00;
    video(r);
    return r.al() == mode;
}

void setVbeBank(const VideoBios& video, const VbeModeInfo& info, int window, uint32_t bank) {
    uint32_t granularity = info.WinGranularity ? info.WinGranularity : 64;
    uint32_t size = info.WinSize ? info.WinSize : 64;
    Regs r;
    r.ax = 0x4F05;
    r.bx = uint16_t(window);
    // With WinSize 64 and WinGranularity 4, bank 3 becomes 3 × (64 / 4) = 48 granules in DX.
    r.dx = uint16_t(bank * (size / granularity));
    video(r);
}

}  // namespace vt
