// The VBE BIOS as programs use it: the controller and mode information
// blocks (4F00h, 4F01h), setting any mode with its read-back (the BIOS modes
// through INT 10h 00h, the VESA modes through 4F02h and 4F03h), which window
// a program reads and writes through, and moving the write window to a bank
// (4F05h). VTALIGN's screen layer and the picture unit share it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/machine/guest.h"

namespace vt {

// The VBE controller information (4F00h).
struct VbeInfo {
    uint16_t version = 0;  // major number in the high byte
    FarPtr oemString;
    uint8_t capabilities[4] = {};
    FarPtr modeList;
    uint16_t totalMemory = 0;  // 64 KB units
};

// MemoryModel values.
enum : uint8_t { kModelText = 0, kModelPlanar = 3, kModelPacked = 4, kModelDirect = 6 };

// Bytes of the mode information block 4F01h fills.
inline constexpr uint16_t kVbeModeInfoBytes = 256;
// The first mode number set through the VBE rather than INT 10h 00h.
inline constexpr uint16_t kFirstVbeSetMode = 0x14;

// The VBE mode information (4F01h), fields as the VBE standard names them.
struct VbeModeInfo {
    uint16_t ModeAttributes = 0;
    uint8_t WinAAttributes = 0, WinBAttributes = 0;
    uint16_t WinGranularity = 0, WinSize = 0;  // KB
    uint16_t WinASegment = 0, WinBSegment = 0;
    uint16_t BytesPerScanLine = 0;
    uint16_t XResolution = 0, YResolution = 0;
    uint8_t XCharSize = 0, YCharSize = 0;
    uint8_t NumberOfPlanes = 0, BitsPerPixel = 0, NumberOfBanks = 0, MemoryModel = 0, BankSize = 0;
    uint8_t NumberOfImagePages = 0;
    uint8_t RedMaskSize = 0, RedFieldPosition = 0, GreenMaskSize = 0, GreenFieldPosition = 0;
    uint8_t BlueMaskSize = 0, BlueFieldPosition = 0, RsvdMaskSize = 0, RsvdFieldPosition = 0;
    uint8_t DirectColorModeInfo = 0;

    // BitsPerPixel / 8 rounded up.
    int bytesPerPixel() const { return (BitsPerPixel + 7) / 8; }
};

VbeInfo readVbeInfo(Memory& mem, FarPtr block);
VbeModeInfo readVbeModeInfo(Memory& mem, FarPtr block);

// The window a program reads or writes through: 0 = A, 1 = B. Each is
// window A when A exists and allows the access, else B when B exists and
// allows it, else A.
struct VbeWindows {
    int read = 0, write = 0;
    uint16_t readSegment = 0, writeSegment = 0;
};
VbeWindows windowsOf(const VbeModeInfo& info);

// INT 10h as the caller reaches the video BIOS.
using VideoBios = std::function<void(Regs&)>;

// 4F01h for `mode` into the kVbeModeInfoBytes at `block`; nothing when the
// VBE refuses the mode.
std::optional<VbeModeInfo> getVbeModeInfo(Memory& mem, const VideoBios& video, uint16_t mode, FarPtr block);

// Sets `mode` and reads it back: below kFirstVbeSetMode INT 10h 00h and 0Fh,
// else 4F02h and 4F03h. True when the mode read back is `mode`.
bool setAnyMode(const VideoBios& video, uint16_t mode);

// 4F05h: window `window` (0 = A, 1 = B) to bank `bank`, a bank being one
// window size: bank × (WinSize ÷ WinGranularity) granules (64K in 64K
// granules when the block leaves them 0).
void setVbeBank(const VideoBios& video, const VbeModeInfo& info, int window, uint32_t bank);

}  // namespace vt
