// The 8237A DMA controller of the PC's 8-bit channels 0-3 (ports 00h-0Fh)
// and the page registers that give each channel address bits 16-23. For the
// controller model and the programs that set a channel up alike.
//
// Channel 0-3 address and count registers sit at 2n and 2n+1; each takes
// or gives its low byte then its high byte, as the byte-pointer flip-flop
// says (cleared by a write to kClearFlipFlop). A transfer of N bytes is
// programmed with the count N - 1.
#pragma once

#include <cstdint>

namespace vt::dma {

constexpr int kChannels = 4;
constexpr uint16_t addressPort(int channel) { return uint16_t(2 * channel); }
constexpr uint16_t countPort(int channel) { return uint16_t(2 * channel + 1); }
// Page register of channel 0-3 (the PC's wiring: not in channel order).
constexpr uint16_t kPage[kChannels] = {0x87, 0x83, 0x81, 0x82};

constexpr uint16_t kStatus = 0x08;         // read
constexpr uint16_t kCommand = 0x08;        // write
constexpr uint16_t kRequest = 0x09;        // write
constexpr uint16_t kSingleMask = 0x0A;     // write
constexpr uint16_t kMode = 0x0B;           // write
constexpr uint16_t kClearFlipFlop = 0x0C;  // write, any value
constexpr uint16_t kMasterClear = 0x0D;    // write, any value (read: the temporary register)
constexpr uint16_t kClearMasks = 0x0E;     // write, any value
constexpr uint16_t kAllMasks = 0x0F;       // write all four mask bits (bits 0-3)

// Channel number in the low two bits of the single mask, mode and request
// registers.
constexpr uint8_t kChannelBits = 0x03;

// Single mask register: bit 2 masks the channel, clear unmasks it.
constexpr uint8_t kMaskSet = 0x04;

// Mode register: transfer type in bits 2-3 (a read transfer reads memory
// and writes the device), auto-initialisation in bit 4, address decrement
// in bit 5, transfer mode in bits 6-7.
constexpr uint8_t kModeTransferBits = 0x0C;
constexpr uint8_t kModeVerify = 0x00, kModeWrite = 0x04, kModeRead = 0x08;
constexpr uint8_t kModeAutoInit = 0x10;
constexpr uint8_t kModeDecrement = 0x20;
constexpr uint8_t kModeModeBits = 0xC0;
constexpr uint8_t kModeDemand = 0x00, kModeSingle = 0x40, kModeBlock = 0x80, kModeCascade = 0xC0;

// Command register: bit 2 disables the whole controller.
constexpr uint8_t kCommandDisable = 0x04;

// Status register: terminal count reached (bits 0-3, cleared by reading
// the status) and request pending (bits 4-7), one bit a channel.
constexpr uint8_t statusTerminalCount(int channel) { return uint8_t(0x01 << channel); }
constexpr uint8_t statusRequest(int channel) { return uint8_t(0x10 << channel); }
constexpr uint8_t kStatusTerminalCounts = 0x0F;

static_assert(addressPort(1) == 0x02 && countPort(3) == 0x07);
static_assert(statusTerminalCount(1) == 0x02 && statusRequest(3) == 0x80);

}  // namespace vt::dma
