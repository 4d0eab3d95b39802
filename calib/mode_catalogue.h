// VTALIGN's catalogue of the video modes it can show and calibrate, which of
// them this computer offers (the menu list), and each mode's colour scheme.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt::vtalign {

// One catalogue entry. Resolutions are pixels in graphics modes and
// character cells in text modes; VBE graphics modes have a cell of 0 x 0
// (the mode information supplies it).
struct ModeRecord {
    std::string name;
    uint16_t mode = 0;
    uint16_t xRes = 0, yRes = 0;
    uint8_t cellWidth = 0, cellHeight = 0;
    uint8_t bits = 0;
    std::string colors;
};

constexpr int kCatalogueEntries = 40;
// The proprietary entry (filled by -p); searches by mode number skip it.
constexpr int kProprietaryEntry = 40;
// AdapterClass 5: a VGA with a usable VBE BIOS.
constexpr int kAdapterVgaVbe = 5;
// Modes from here on are set through the VBE BIOS.
constexpr uint16_t kFirstVbeMode = 0x100;

class ModeCatalogue {
public:
    ModeCatalogue();
    // Entries count from 1.
    const ModeRecord& entry(int n) const { return entries_.at(size_t(n - 1)); }
    // The first of entries 1 to 39 with that mode number, or 0.
    int findMode(int mode) const;
    // -p: the proprietary entry's mode and resolution in character cells.
    void setProprietary(uint16_t mode, uint16_t columns, uint16_t rows);

private:
    std::array<ModeRecord, kCatalogueEntries> entries_;
};

// Catalogue entries this computer can show, in menu order. `vbeModeUsable`
// answers whether a VBE mode's attributes mark it supported; it is asked
// only for adapter class 5 with a colour VGA display.
std::vector<int> BuildMenuList(const ModeCatalogue& catalogue, int adapterClass, int displayType,
                               const std::function<bool(uint16_t)>& vbeModeUsable);

// A colour role: red, green and blue for direct-colour VBE modes, and the
// index byte (text attribute, BIOS colour, or 4-bit foreground/background,
// or palette index) for the others.
struct ColorSpec {
    uint8_t red = 0, green = 0, blue = 0;
    uint8_t index = 0;
};

struct ColorScheme {
    ColorSpec title, info, background, highlight, frame;
};

// The scheme for `mode`, starting from `previous` (a mode with no scheme of
// its own leaves it as it is; direct-colour modes change only the RGB bytes).
ColorScheme LoadColorScheme(uint16_t mode, ColorScheme previous);

// Mode numbers as the screens write them: two upper-case hex digits below
// 100h, else four.
std::string modeHex(int mode);

}  // namespace vt::vtalign
