// What VTSHOW's command line sets, read by every part of the program.
#pragma once

#include <cstdint>
#include <string>

#include "demo/framework/sound/sound.h"

namespace vt::vtshow {

inline constexpr const char kDefaultCompanyName[] = "Vantor";
inline constexpr size_t kMaxCompanyName = 18;

struct Settings {
    std::string CompanyName = kDefaultCompanyName;
    std::string CompanyNameUpper;  // for the titles of the text sections
    SoundCard Sound;
    bool MenuTimeout = true;       // the menu's idle timeout ends the program (-x clears)
    bool SectionTimeout = true;    // the idle timeout at all, menu and sections (-t clears)
    bool MenuScreensaver = false;  // at the menu the timeout starts the screensaver (-s)
    uint8_t DriverVector = 0;      // 0: search for the driver (-i)
};

}  // namespace vt::vtshow
