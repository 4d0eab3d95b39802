// The settings TAPSTER's commands change, with the values installation,
// `disable` and `en` give them.
#pragma once

#include <cstdint>

namespace vt::tapster {

// Mode letters of "set mode to ": the driver mode word without the valid bit.
constexpr uint16_t kModeLetterC = 0x9C, kModeLetterE = 0x98, kModeLetterT = 0xDC, kModeLetterU = 0x9E;
constexpr uint16_t kValidBit = 0x20;
constexpr int16_t kNoScreen = 9999;

struct Settings {
    bool beep = true;
    uint16_t beepFrequency = 900;
    uint16_t beepDuration = 20;
    bool flash = true;
    uint16_t flashTime = 50;
    bool keyboard = false;
    bool character = false;
    bool valid = true;
    bool empty = false;
    bool linefeed = false;
    bool carriageReturn = true;
    uint16_t mode = kValidBit | kModeLetterE;
    int16_t lastScreen = kNoScreen;
};

}  // namespace vt::tapster
