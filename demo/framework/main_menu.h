// The main menu: a 640x480 picture of fourteen tiles, one driver window of
// sixteen zones over it (the tiles, the exit corner and the corner that
// arms it), tiles animated a pair at a time, the logo or the company's
// name plate, and the idle timeout. A tile runs its section; the menu is
// built again from nothing when the section returns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "demo/framework/framework.h"
#include "demo/framework/menu_layout.h"
#include "demo/framework/zone_windows.h"

namespace vt::vtshow {

// `MenuValue`s with a meaning of their own beside the zones' values.
inline constexpr int kNoValue = -1;  // nothing happened
using menu::kArmExitValue;
using menu::kExitValue;

// A section: runs until it ends, owning screen, driver mode and calibration.
using Section = std::function<void(Framework&)>;
// Indexed by `MenuValue` - 1 (values 1..16); an empty entry returns at once.
using SectionTable = std::array<Section, 16>;

// The menu's window: one unbounded window over the 640x480 picture.
inline constexpr WindowSpec kMenuWindow[] = {{.range = kPixels640x480, .zones = menu::kZones}};
inline constexpr uint16_t kMenuWindowBytes = windowListBytes(kMenuWindow);

class MainMenu {
public:
    // `window`: kMenuWindowBytes of the program's memory.
    MainMenu(Framework& fw, FarPtr window, const SectionTable& sections);

    // Runs until the exit zone, Esc or the idle timeout.
    void RunMainMenu();

    // The steps, for tests.
    bool ShowMenuScreen();
    int PollMenu();
    void AnimateMenu();
    bool ExitArmed = false;
    int F = 1, C = 0;

private:
    void LeaveMenu();

    Framework& fw_;
    ZoneWindows window_;
    const SectionTable& sections_;
    uint32_t animationClock_ = 0;
};

}  // namespace vt::vtshow
