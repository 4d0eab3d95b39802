// The main menu: a 640x480 picture of fourteen tiles, one driver window of
// sixteen zones over it (the tiles, the exit corner and the corner that
// arms it), tiles animated a pair at a time, the logo or the company's
// name plate, and the idle timeout. A tile runs its section; the menu is
// built again from nothing when the section returns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "demo/framework.h"

namespace vt::vtshow {

// `MenuValue`s with a meaning of their own.
inline constexpr int kNoValue = -1;      // nothing happened
inline constexpr int kExitValue = 98;    // the top right corner, or Esc
inline constexpr int kArmExitValue = 99; // the bottom left corner

// A section: runs until it ends, owning screen, driver mode and calibration.
using Section = std::function<void(Framework&)>;
// Indexed by `MenuValue` - 1 (values 1..16); an empty entry returns at once.
using SectionTable = std::array<Section, 16>;

struct MenuZone {
    int16_t x1, x2, y1, y2;
    uint8_t value;
};
extern const std::array<MenuZone, 16> kMenuZones;

struct MenuTile {
    int16_t x, y;
    uint8_t firstImage;  // 0: no tile
};
extern const std::array<MenuTile, 16> kMenuTiles;
extern const std::array<uint8_t, 8> kFirstSequence, kSecondSequence;

// Bytes of the menu's window record: the header and sixteen zones.
inline constexpr uint16_t kMenuWindowBytes = 42 + 16 * 40;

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
    void buildWindow();
    void LeaveMenu();

    Framework& fw_;
    FarPtr window_;
    const SectionTable& sections_;
    uint32_t animationClock_ = 0;
};

}  // namespace vt::vtshow
