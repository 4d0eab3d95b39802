/*
 * Holds a fixed table of 39 known BIOS and VBE modes plus a 40th proprietary slot, and builds a
 * menu from it. BuildMenuList walks the mode-number ranges the adapter class admits, looks each
 * number up in the catalogue, and keeps those the display can show. The menu list holds entry
 * numbers counted from 1, not mode numbers, so callers read them back through entry().
 * LoadColorScheme maps a mode number to index bytes or direct-colour components, starting from the
 * previous scheme, and modeHex formats numbers for the screens.
 */
#include "calib/mode_catalogue.h"

#include <cstdio>

#include "lib/textvideo/textvideo.h"

namespace vt::vtalign {

namespace {

// Entry n is kModes[n-1], so reordering rows changes every entry number; the order within the menu
// follows the scanned mode numbers, not this order.
const ModeRecord kModes[kCatalogueEntries - 1] = {
    {"CGA Text", 0x01, 40, 25, 1, 1, 4, " 16 Colors"},
    {"CGA Text", 0x03, 80, 25, 1, 1, 4, " 16 Colors"},
    {"CGA Graphics", 0x04, 320, 200, 8, 8, 2, "  4 Colors"},
    {"EGA Graphics", 0x06, 640, 200, 8, 8, 1, "  2 Grays "},
    {"Mono Text", 0x07, 80, 25, 1, 1, 1, "    B&W   "},
    {"EGA Graphics", 0x0D, 320, 200, 8, 8, 4, " 16 Colors"},
    {"EGA Graphics", 0x0E, 640, 200, 8, 8, 4, " 16 Colors"},
    {"EGA Graphics", 0x10, 640, 350, 8, 14, 4, " 16 Colors"},
    {"VGA Graphics", 0x11, 640, 480, 8, 16, 1, "  2 Colors"},
    {"VGA Graphics", 0x12, 640, 480, 8, 16, 4, " 16 Colors"},
    {"VGA Graphics", 0x13, 320, 200, 8, 8, 8, "256 Colors"},
    {"VESA Graphics", 0x100, 640, 400, 0, 0, 8, "256 Colors"},
    {"VESA Graphics", 0x101, 640, 480, 0, 0, 8, "256 Colors"},
    {"VESA Graphics", 0x102, 800, 600, 0, 0, 4, " 16 Colors"},
    {"VESA Graphics", 0x103, 800, 600, 0, 0, 8, "256 Colors"},
    {"VESA Graphics", 0x104, 1024, 768, 0, 0, 4, " 16 Colors"},
    {"VESA Graphics", 0x105, 1024, 768, 0, 0, 8, "256 Colors"},
    {"VESA Graphics", 0x106, 1280, 1024, 0, 0, 4, " 16 Colors"},
    {"VESA Graphics", 0x107, 1280, 1024, 0, 0, 8, "256 Colors"},
    {"VESA Text", 0x108, 80, 60, 1, 1, 4, " 16 Colors"},
    {"VESA Text", 0x109, 132, 25, 1, 1, 4, " 16 Colors"},
    {"VESA Text", 0x10A, 132, 43, 1, 1, 4, " 16 Colors"},
    {"VESA Text", 0x10B, 132, 50, 1, 1, 4, " 16 Colors"},
    {"VESA Text", 0x10C, 132, 60, 1, 1, 4, " 16 Colors"},
    {"VESA Graphics", 0x10D, 320, 200, 0, 0, 15, "32K Colors"},
    {"VESA Graphics", 0x10E, 320, 200, 0, 0, 16, "64K Colors"},
    {"VESA Graphics", 0x10F, 320, 200, 0, 0, 24, "17M Colors"},
    {"VESA Graphics", 0x110, 640, 480, 0, 0, 15, "32K Colors"},
    {"VESA Graphics", 0x111, 640, 480, 0, 0, 16, "64K Colors"},
    {"VESA Graphics", 0x112, 640, 480, 0, 0, 24, "17M Colors"},
    {"VESA Graphics", 0x113, 800, 600, 0, 0, 15, "32K Colors"},
    {"VESA Graphics", 0x114, 800, 600, 0, 0, 16, "64K Colors"},
    {"VESA Graphics", 0x115, 800, 600, 0, 0, 24, "17M Colors"},
    {"VESA Graphics", 0x116, 1024, 768, 0, 0, 15, "32K Colors"},
    {"VESA Graphics", 0x117, 1024, 768, 0, 0, 16, "64K Colors"},
    {"VESA Graphics", 0x118, 1024, 768, 0, 0, 24, "17M Colors"},
    {"VESA Graphics", 0x119, 1280, 1024, 0, 0, 15, "32K Colors"},
    {"VESA Graphics", 0x11A, 1280, 1024, 0, 0, 16, "64K Colors"},
    {"VESA Graphics", 0x11B, 1280, 1024, 0, 0, 24, "17M Colors"},
};

// Whether the display can show a mode of the scanned ranges.
bool offered(int mode, int displayType, const std::function<bool(uint16_t)>& vbeModeUsable) {
    const bool mono = displayType == kDisplayMono || displayType == kDisplayVgaMono;
    // Modes 0x00, 0x02, 0x05 and 0x0F are answered here but are not in the catalogue;
    // BuildMenuList drops them through findMode before this is called.
    switch (mode) {
        case 0x00: case 0x01: case 0x04: case 0x05: return !mono;
        case 0x02: case 0x03: return true;
        // Both monochrome display kinds count as mono for the CGA-type modes, but 0x06 and 0x07
        // tell the two kinds apart.
        case 0x06: return displayType != kDisplayMono;
        case 0x07: return displayType == kDisplayMono;
        case 0x0D: case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12: return displayType != kDisplayVgaMono;
        case 0x13: return displayType == kDisplayVgaColor;
        default: break;
    }
    // Every number without a case reaches here, including the VBE text modes; && stops before the
    // callback unless the number is a VBE one on a colour VGA display, so no other display ever
    // consults it.
    return mode >= kFirstVbeMode && displayType == kDisplayVgaColor && vbeModeUsable(uint16_t(mode));
}

}  // namespace

ModeCatalogue::ModeCatalogue() {
    // Copies the table into entries 1 to 39.
    for (int i = 0; i < kCatalogueEntries - 1; ++i) entries_[size_t(i)] = kModes[i];
    // The proprietary slot starts with mode 0 and a 1 x 1 cell, so once setProprietary stores
    // columns and rows as xRes and yRes, dividing by the cell gives those counts unchanged.
    entries_[kProprietaryEntry - 1] = ModeRecord{"Proprietary", 0, 0, 0, 1, 1, 4, " "};
}

int ModeCatalogue::findMode(int mode) const {
    // Stops before kProprietaryEntry, so entry 40 is never found; the first match wins and 0 means
    // none, which is why entry numbers start at 1. Example: 0x12 gives entry 10, 0x02 gives 0.
    for (int n = 1; n < kProprietaryEntry; ++n)
        if (entries_[size_t(n - 1)].mode == mode) return n;
    return 0;
}

void ModeCatalogue::setProprietary(uint16_t mode, uint16_t columns, uint16_t rows) {
    // Only mode and resolution change; name, cell, bits and colour text keep the constructor's
    // values.
    ModeRecord& p = entries_[kProprietaryEntry - 1];
    p.mode = mode;
    p.xRes = columns;
    p.yRes = rows;
}

std::vector<int> BuildMenuList(const ModeCatalogue& catalogue, int adapterClass, int displayType,
                               const std::function<bool(uint16_t)>& vbeModeUsable) {
    struct Range {
        int first, last;
        bool scanned;
    };
    // Scanned in this order, so the menu lists 0x07 first, then CGA, EGA and VGA numbers, then VBE
    // numbers; each >= test admits every class at or above the named one, and the VBE range is
    // scanned only for kAdapterVgaVbe.
    const Range ranges[] = {
        {0x07, 0x07, adapterClass == kAdapterHercules || adapterClass == kAdapterMda},
        {0x00, 0x05, adapterClass >= kAdapterCga},
        {0x06, 0x06, adapterClass >= kAdapterEga},
        {0x0D, 0x10, adapterClass >= kAdapterEga},
        {0x11, 0x13, adapterClass >= kAdapterVga},
        {0x100, 0x11B, adapterClass == kAdapterVgaVbe},
    };
    std::vector<int> list;
    for (const Range& r : ranges) {
        if (!r.scanned) continue;
        for (int mode = r.first; mode <= r.last; ++mode) {
            // findMode runs first, so offered, and with it the VBE callback, is reached only for
            // catalogued numbers. Example for an EGA with a colour display: 0x00 to 0x05 yield
            // entries for 0x01, 0x03 and 0x04, and 0x0F is skipped, as the tests expect.
            int n = catalogue.findMode(mode);
            if (n != 0 && offered(mode, displayType, vbeModeUsable)) list.push_back(n);
        }
    }
    return list;
}

ColorScheme LoadColorScheme(uint16_t mode, ColorScheme s) {
    // Sets only the five index bytes of the copy s; red, green and blue stay as passed in.
    auto indexes = [&s](uint8_t title, uint8_t info, uint8_t background, uint8_t highlight, uint8_t frame) {
        s.title.index = title;
        s.info.index = info;
        s.background.index = background;
        s.highlight.index = highlight;
        s.frame.index = frame;
    };
    switch (mode) {
        case 0x00: case 0x01: case 0x03:
        // VBE text modes 108h to 10Ch share the text-mode bytes.
        case 0x108: case 0x109: case 0x10A: case 0x10B: case 0x10C: indexes(0x71, 0x70, 0x07, 0x74, 0x71); break;
        case 0x04: indexes(0x81, 0x83, 0x03, 0x81, 0x83); break;
        case 0x06: indexes(0x81, 0x81, 0x01, 0x81, 0x81); break;
        case 0x07: indexes(0x02, 0x02, 0x00, 0x02, 0x02); break;
        case 0x0D: case 0x0E: case 0x10: case 0x12: indexes(0xF6, 0xF7, 0x07, 0xF3, 0xF7); break;
        case 0x11: indexes(0x01, 0x01, 0x01, 0x00, 0x01); break;
        case 0x13: indexes(0x01, 0x07, 0x07, 0x04, 0x07); break;
        case 0x100: case 0x101: case 0x103: case 0x105: case 0x107: indexes(0x01, 0x00, 0x07, 0x04, 0x00); break;
        case 0x102: case 0x104: case 0x106: indexes(0x71, 0x70, 0x07, 0x74, 0x70); break;
        default:
            // The catalogue's 15, 16 and 24-bit modes are 10Dh to 11Bh; here only the components
            // change and the index bytes keep the previous scheme's values. Any number with no
            // case outside this range, such as 0x0F, returns the scheme unchanged.
            if (mode >= 0x10D && mode <= 0x1FF) {
                auto rgb = [](ColorSpec& c, uint8_t r, uint8_t g, uint8_t b) {
                    c.red = r;
                    c.green = g;
                    c.blue = b;
                };
                rgb(s.title, 0, 0, 190);
                rgb(s.info, 0, 0, 0);
                rgb(s.background, 190, 190, 190);
                rgb(s.highlight, 190, 0, 0);
                rgb(s.frame, 0, 0, 0);
            }
            break;
    }
    return s;
}

std::string modeHex(int mode) {
    char text[8];
    // Masking to 16 bits keeps the text to at most four digits plus the terminator, within the
    // 8-byte buffer. Examples: 0x13 gives "13" and 0x101 gives "0101"; a negative value takes the
    // two-digit format but prints four digits, so -1 gives "FFFF".
    std::snprintf(text, sizeof text, mode < 0x100 ? "%02X" : "%04X", unsigned(mode) & 0xFFFF);
    return text;
}

}  // namespace vt::vtalign
