// What the VBE BIOS reports: the controller information block and the
// information block of one mode, read from the 4F00h and 4F01h answers.
#pragma once

#include <cstdint>

#include "platform/machine/guest.h"

namespace vt::vtalign {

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

// The VBE mode information (4F01h), fields as the VBE standard names them.
struct VbeModeInfo {
    uint16_t ModeAttributes = 0;
    uint8_t WinAAttributes = 0, WinBAttributes = 0;
    uint16_t WinGranularity = 0, WinSize = 0;
    uint16_t WinASegment = 0, WinBSegment = 0;
    uint16_t BytesPerScanLine = 0;
    uint16_t XResolution = 0, YResolution = 0;
    uint8_t XCharSize = 0, YCharSize = 0;
    uint8_t NumberOfPlanes = 0, BitsPerPixel = 0, NumberOfBanks = 0, MemoryModel = 0, BankSize = 0;
    uint8_t NumberOfImagePages = 0;
    uint8_t RedMaskSize = 0, RedFieldPosition = 0, GreenMaskSize = 0, GreenFieldPosition = 0;
    uint8_t BlueMaskSize = 0, BlueFieldPosition = 0, RsvdMaskSize = 0, RsvdFieldPosition = 0;
    uint8_t DirectColorModeInfo = 0;
};

VbeInfo readVbeInfo(Memory& mem, FarPtr block);
VbeModeInfo readVbeModeInfo(Memory& mem, FarPtr block);

// The window a program reads or writes through: 0 = A, 1 = B.
struct VbeWindows {
    int read = 0, write = 0;
    uint16_t readSegment = 0, writeSegment = 0;
};
VbeWindows windowsOf(const VbeModeInfo& info);

}  // namespace vt::vtalign
