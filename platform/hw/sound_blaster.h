// The Sound Blaster's ports, as offsets from the card's base (220h by
// default), its DSP's commands and replies and its mixer's registers: for
// the card's model and the programs that drive it alike.
//
// A DSP is reset by writing 1 then 0 to kReset; within about 100 us it puts
// kReady (AAh) in its read buffer. A byte waits there while bit 7 of
// kReadStatus is set and is read from kReadData; the DSP takes a command or
// an argument at kWrite once bit 7 of the same port reads clear.
#pragma once

#include <cstdint>

namespace vt::sb {

// Offsets from the base port. A Pro-class card decodes its FM chip at
// base+0..3 (on the first Pro the left and the right chip) and at base+8/9
// (both at once), besides 388h/389h (see opl2.h).
constexpr uint16_t kFmLeftIndex = 0x0, kFmLeftData = 0x1;
constexpr uint16_t kFmRightIndex = 0x2, kFmRightData = 0x3;
constexpr uint16_t kMixerIndex = 0x4, kMixerData = 0x5;
constexpr uint16_t kReset = 0x6;
constexpr uint16_t kFmIndex = 0x8, kFmData = 0x9;
constexpr uint16_t kReadData = 0xA;
constexpr uint16_t kWrite = 0xC;       // write: command or argument; read: write status
constexpr uint16_t kReadStatus = 0xE;  // read-buffer status; reading it acknowledges the 8-bit IRQ

// Bit 7 of the status ports.
constexpr uint8_t kWriteBusy = 0x80;      // kWrite: the DSP cannot take a byte yet
constexpr uint8_t kDataAvailable = 0x80;  // kReadStatus: a byte waits at kReadData

// What the DSP reads back after a reset.
constexpr uint8_t kReady = 0xAA;

// DSP commands (arguments follow at kWrite).
constexpr uint8_t kDirectOutput8 = 0x10;  // one sample byte, played at once
constexpr uint8_t kSingleCycle8 = 0x14;   // 8-bit DMA output of length - 1 (low, high byte)
constexpr uint8_t kTimeConstant = 0x40;   // the time constant byte (timeConstantFor)
constexpr uint8_t kHaltDma = 0xD0;
constexpr uint8_t kSpeakerOn = 0xD1, kSpeakerOff = 0xD3;
constexpr uint8_t kContinueDma = 0xD4;
constexpr uint8_t kSpeakerStatus = 0xD8;  // replies kSpeakerStatusOn or kSpeakerStatusOff
constexpr uint8_t kVersion = 0xE1;        // replies the major, then the minor version
constexpr uint8_t kTriggerIrq = 0xF2;     // raises the 8-bit interrupt

constexpr uint8_t kSpeakerStatusOn = 0xFF, kSpeakerStatusOff = 0x00;

// The time constant gives the sample period in microseconds as 256 - TC.
constexpr uint32_t kTimeConstantClock = 1000000;
constexpr uint8_t timeConstantFor(uint32_t hz) { return uint8_t(256 - kTimeConstantClock / hz); }

// Mixer registers (at kMixerIndex, their value at kMixerData). The volumes
// hold a left level in the high and a right level in the low nibble.
constexpr uint8_t kMixerReset = 0x00;
constexpr uint8_t kVoiceVolume = 0x04;
constexpr uint8_t kMasterVolume = 0x22;
constexpr uint8_t kFmVolume = 0x26;

static_assert(timeConstantFor(11111) == 166 && timeConstantFor(22222) == 211);

}  // namespace vt::sb
