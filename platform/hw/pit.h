// The 8254 programmable interval timer and system control port B as a PC
// wires them: channel 0 drives IRQ 0 (the BIOS tick), channel 2 the speaker
// through the gate and data bits of port 61h.
#pragma once

#include <cstdint>

namespace vt::pit {

constexpr uint32_t kClockHz = 1193182;

constexpr uint16_t kChannel0 = 0x40, kChannel1 = 0x41, kChannel2 = 0x42;
constexpr uint16_t kControl = 0x43;

// Control words: channel in bits 7-6, access (low then high byte) in 5-4,
// mode in 3-1.
constexpr uint8_t kChannel0SquareWave = 0x36;  // the BIOS tick: mode 3, low then high
constexpr uint8_t kChannel2SquareWave = 0xB6;  // tones on the speaker

// System control port B.
constexpr uint16_t kPortB = 0x61;
constexpr uint8_t kPortBTimer2Gate = 0x01;
constexpr uint8_t kPortBSpeakerData = 0x02;
constexpr uint8_t kPortBSpeakerOn = kPortBTimer2Gate | kPortBSpeakerData;

}  // namespace vt::pit
