// [video]: the display adapter, the monitor and the VBE the video BIOS offers.
// The adapter, the video BIOS and the BIOS's equipment list read them as
// profile.module<VideoSettings>().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/settings.h"

namespace vt {

enum class Adapter { Hercules, MDA, CGA, EGA, VGA };

// The VESA modes 100h to 11Bh.
std::vector<uint16_t> allVbeModes();
// "all" or a list of modes and ranges from 100h-11Bh in hexadecimal
// ("101,103,110-112"). Returns "" or an error message.
std::string parseVbeModes(const std::string& text, std::vector<uint16_t>& modes);

struct VideoSettings {
    Adapter adapter = Adapter::VGA;
    bool colorDisplay = true;  // false: a monochrome monitor on an EGA/VGA
    bool vbe = true;
    // The VBE the card offers: its modes (from 100h-11Bh; all by default),
    // its version (major in the high byte) and its windows: one window A
    // for reading and writing, or A for reading and B for writing.
    std::vector<uint16_t> vbeModes = allVbeModes();
    uint16_t vbeVersion = 0x0200;
    bool vbeSplitWindows = false;
    bool operator==(const VideoSettings&) const = default;
};

const SettingsSection& videoSettingsSection();

}  // namespace vt
