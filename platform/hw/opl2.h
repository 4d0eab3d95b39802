// The Yamaha OPL2 (YM3812), the AdLib's FM chip and the Sound Blaster's:
// its ports, registers and bits as the data sheet names them, for the chip's
// model and the programs that drive it alike.
//
// The chip has two ports: the address (index) port, which reads as the
// status register, and the data port one above it. A register is written
// by its number to the address port, then its value to the data port.
//
// Detecting the chip by its timers: reset both timers (60h, then 80h to
// kTimerControl), the status shows no flag ((status & kStatusFlags) == 0);
// load timer 1 with FFh and start it alone (21h to kTimerControl), wait at
// least 80 us, and the status shows timer 1's flag and the IRQ bit
// ((status & kStatusFlags) == C0h); reset the timers again.
#pragma once

#include <cstdint>

namespace vt::opl {

// The AdLib's ports; a Sound Blaster decodes the chip at its own ports too
// (sound_blaster.h).
constexpr uint16_t kAdlibBase = 0x388;
constexpr uint16_t kIndex = 0, kData = 1;  // offsets: address/status, data

// Status register.
constexpr uint8_t kStatusIrq = 0x80;     // a timer flag is set
constexpr uint8_t kStatusTimer1 = 0x40;  // timer 1 overflowed
constexpr uint8_t kStatusTimer2 = 0x20;  // timer 2 overflowed
constexpr uint8_t kStatusFlags = kStatusIrq | kStatusTimer1 | kStatusTimer2;

// 01h: test register; bit 5 lets the operators' wave select registers work.
constexpr uint8_t kTest = 0x01;
constexpr uint8_t kWaveSelectEnable = 0x20;

// 02h, 03h: the timers' presets. A timer counts up from its preset and
// overflows at 256: timer 1 every 80 us, timer 2 every 320 us.
constexpr uint8_t kTimer1 = 0x02, kTimer2 = 0x03;
constexpr uint32_t kTimer1TickMicroseconds = 80, kTimer2TickMicroseconds = 320;

// 04h: timer control. With bit 7 set the write resets the flags (and the
// IRQ bit) and nothing else; otherwise it masks and starts the timers.
constexpr uint8_t kTimerControl = 0x04;
constexpr uint8_t kTimerIrqReset = 0x80;
constexpr uint8_t kMaskTimer1 = 0x40, kMaskTimer2 = 0x20;
constexpr uint8_t kStartTimer2 = 0x02, kStartTimer1 = 0x01;

// 08h: composite sine-wave speech mode (bit 7) and keyboard split (note
// select, bit 6).
constexpr uint8_t kCsmKeyboardSplit = 0x08;
constexpr uint8_t kCsm = 0x80, kKeyboardSplit = 0x40;

// Operator banks: the register of an operator is its bank plus its slot
// (operatorRegister).
constexpr uint8_t kCharacteristic = 0x20;  // tremolo, vibrato, sustain, KSR, multiple
constexpr uint8_t kLevels = 0x40;          // key scale level, total level
constexpr uint8_t kAttackDecay = 0x60;
constexpr uint8_t kSustainRelease = 0x80;
constexpr uint8_t kWaveSelect = 0xE0;
// Slots 00h-15h, with gaps (06h, 07h, 0Eh, 0Fh are none).
constexpr uint8_t kLastSlot = 0x15;

// Channel banks: the register of a channel is its bank plus the channel.
constexpr int kChannels = 9;
constexpr uint8_t kFrequencyLow = 0xA0;    // F-number bits 0-7
constexpr uint8_t kKeyOnBlock = 0xB0;      // key on, block (octave) in bits 2-4, F-number bits 8-9
constexpr uint8_t kKeyOn = 0x20;
constexpr uint8_t kFeedbackConnection = 0xC0;

// BDh: tremolo and vibrato depth, rhythm mode and its five drums.
constexpr uint8_t kRhythm = 0xBD;
constexpr uint8_t kTremoloDepth = 0x80, kVibratoDepth = 0x40, kRhythmOn = 0x20;
constexpr uint8_t kBassDrum = 0x10, kSnareDrum = 0x08, kTomTom = 0x04, kCymbal = 0x02, kHiHat = 0x01;
constexpr uint8_t kDrums = kBassDrum | kSnareDrum | kTomTom | kCymbal | kHiHat;

// The slot of a channel's modulator (its carrier's is three above).
constexpr uint8_t modulatorSlot(int channel) { return uint8_t(channel / 3 * 8 + channel % 3); }
constexpr uint8_t operatorRegister(uint8_t bank, int channel, bool carrier) {
    return uint8_t(bank + modulatorSlot(channel) + (carrier ? 3 : 0));
}

static_assert(operatorRegister(kCharacteristic, 0, true) == 0x23 && operatorRegister(kLevels, 5, false) == 0x4A &&
              operatorRegister(kWaveSelect, 8, true) == 0xE0 + kLastSlot);

}  // namespace vt::opl
