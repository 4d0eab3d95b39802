/*
 * Holds a fixed table of fifteen BIOS video modes and answers questions about them: finding a mode
 * by number, whether an adapter and its attached display can show it, character heights, and how
 * many display pages fit. No function keeps state. findVideoMode returns a copy of a table entry,
 * which callers then hand to canShow and displayPageCount.
 */
#include "platform/bios/video_modes.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

// Mode control values of the IBM BIOS table: 40/80 columns (bit 0),
// graphics (bit 1), colour burst off (bit 2), video on (bit 3), 640 dots
// (bit 4), blink (bit 5).
constexpr std::array<VideoMode, 15> kModes{{
    {0x00, ModeKind::Text, 40, 25, false, 0x2C, 0x0800, false, false},
    {0x01, ModeKind::Text, 40, 25, false, 0x28, 0x0800, false, false},
    {0x02, ModeKind::Text, 80, 25, false, 0x2D, 0x1000, false, false},
    {0x03, ModeKind::Text, 80, 25, false, 0x29, 0x1000, false, false},
    {0x04, ModeKind::Cga4, 320, 200, false, 0x2A, 0x4000, false, false},
    {0x05, ModeKind::Cga4, 320, 200, false, 0x2E, 0x4000, false, false},
    {0x06, ModeKind::Cga2, 640, 200, false, 0x1E, 0x4000, false, false},
    {0x07, ModeKind::Text, 80, 25, true, 0x29, 0x1000, false, false},
    {0x0D, ModeKind::Planar, 320, 200, false, 0x29, 0x2000, false, true},
    {0x0E, ModeKind::Planar, 640, 200, false, 0x29, 0x4000, false, true},
    {0x0F, ModeKind::Planar, 640, 350, true, 0x29, 0x8000, false, true},
    {0x10, ModeKind::Planar, 640, 350, false, 0x29, 0x8000, false, true},
    {0x11, ModeKind::Planar, 640, 480, false, 0x29, 0xA000, true, true},
    {0x12, ModeKind::Planar, 640, 480, false, 0x29, 0xA000, true, true},
    {0x13, ModeKind::Packed256, 320, 200, false, 0x29, 0x2000, true, true},
}};

}  // namespace

std::optional<VideoMode> findVideoMode(uint8_t number) {
    // Linear search. Numbers not in the table give nullopt, for example 08h-0Ch, or a number that
    // still has bit 7 set.
    for (const auto& m : kModes)
        if (m.number == number) return m;
    return std::nullopt;
}

bool canShow(const VideoCard& card, const VideoMode& mode) {
    // A display mismatch rejects the mode before the adapter is checked. So a CGA on a monochrome
    // display can show nothing, because modes 0-6 are all colour.
    if (mode.monochrome != card.monoDisplay()) return false;
    switch (card.adapter()) {
        case Adapter::MDA:
        case Adapter::Hercules: return mode.number == 7;
        case Adapter::CGA: return mode.number <= 6;
        // Everything except the vgaOnly modes 11h-13h, which leaves the monochrome 0Fh allowed.
        case Adapter::EGA: return !mode.vgaOnly;
        case Adapter::VGA: return true;
    }
    return false;
}

int textScanLines(Adapter adapter) {
    switch (adapter) {
        case Adapter::CGA: return 200;
        case Adapter::VGA: return 400;
        default: return 350;
    }
}

uint8_t defaultCharHeight(Adapter adapter) {
    switch (adapter) {
        case Adapter::CGA: return 8;
        case Adapter::VGA: return 16;
        default: return 14;
    }
}

uint8_t graphicsCharHeight(const VideoMode& mode) {
    if (mode.height >= 480) return 16;
    if (mode.height >= 350) return 14;
    return 8;
}

int textPageCount(const VideoCard& card, uint16_t pageSize) {
    // Guards the divisions below against a zero page size.
    if (pageSize == 0) return 1;
    switch (card.adapter()) {
        case Adapter::MDA:
        case Adapter::Hercules: return 1;
        // There is no upper cap: 80x25 pages of 1000h give 4, and 40x25 pages of 800h give 8.
        case Adapter::CGA: return std::max(1, 0x4000 / pageSize);
        // For example, 80x43 has textPageSize 1B00h, and 8000h/1B00h gives 4. 40x25 gives 16,
        // which is clamped to 8.
        default: return std::clamp(0x8000 / pageSize, 1, 8);
    }
}

int displayPageCount(const VideoCard& card, const VideoMode& mode, uint16_t pageSize) {
    switch (mode.kind) {
        case ModeKind::Text: return textPageCount(card, pageSize);
        // For example, 0Dh's 2000h gives 8 and 11h's A000h gives 1.
        case ModeKind::Planar: return mode.banked || pageSize == 0 ? 1 : std::clamp(0x10000 / pageSize, 1, 8);
        default: return 1;  // the CGA modes and mode 13h fill their memory with one page
    }
}

}  // namespace vt
