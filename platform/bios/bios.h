// The BIOS of the virtual PC: data area, ROM tables and fonts, and the
// interrupt services (08h, 09h, 10h, 11h, 12h, 15h, 16h, 1Ah, 1Ch), on top of
// the keyboard controller and the video adapter devices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/profile.h"

namespace vt {

class Keyboard;   // platform/devices/keyboard.h
class VideoCard;  // platform/devices/video.h

// What a front end or a script sees of a text screen.
struct TextSnapshot {
    int mode = 3;
    int cols = 80, rows = 25;
    std::vector<uint16_t> cells;  // rows * cols, character in the low byte, attribute high
    int cursorRow = 0, cursorCol = 0;
    bool cursorVisible = true;
    bool blinkEnabled = true;     // attribute bit 7 blinks (else bright background)
    bool monochrome = false;
    uint8_t charAt(int col, int row) const { return uint8_t(cells[size_t(row * cols + col)]); }
    uint8_t attrAt(int col, int row) const { return uint8_t(cells[size_t(row * cols + col)] >> 8); }
    std::string rowText(int row) const;  // raw bytes of one row, trailing blanks kept
};

class Bios {
public:
    Bios(Machine& m, const MachineProfile& profile);
    ~Bios();

    // Power-on: data area, vectors, ROM tables and fonts, timer and
    // interrupt controllers, devices, initial video mode (3 or 7).
    void install();

    Keyboard& keyboard();
    VideoCard& video();

    TextSnapshot textSnapshot() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vt
