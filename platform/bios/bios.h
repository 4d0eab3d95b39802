// The BIOS of the virtual PC: data area, ROM tables and fonts, and the
// interrupt services (08h, 09h, 10h, 11h, 12h, 13h, 15h, 16h, 1Ah, 1Ch), on top of
// the keyboard controller and the video adapter, which the PC owns and the
// BIOS uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/machine/machine.h"
#include "platform/machine/profile.h"

namespace vt {

class Keyboard;   // platform/devices/keyboard.h
class VideoCard;  // platform/devices/video.h

class Bios {
public:
    // `startTime`: the time of day at power-on, "HH:MM:SS", or "" for the
    // host's.
    Bios(Machine& m, const MachineProfile& profile, Keyboard& keyboard, VideoCard& video,
         const std::string& startTime);
    ~Bios();

    // Power-on: data area, vectors, ROM tables and fonts, timer and
    // interrupt controllers, devices, initial video mode (3 or 7).
    void install();
    // How many characters the video BIOS's teletype has put on the screen.
    uint64_t teletypes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vt
