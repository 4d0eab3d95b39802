#include "platform/bios/video_modes.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

// Mode control values of the IBM BIOS table: 40/80 columns (bit 0), colour
// burst off (bit 2), video on (bit 3), blink (bit 5).
constexpr std::array<TextMode, 5> kTextModes{{
    {0, 40, false, 0x2C},
    {1, 40, false, 0x28},
    {2, 80, false, 0x2D},
    {3, 80, false, 0x29},
    {7, 80, true, 0x29},
}};

}  // namespace

std::optional<TextMode> findTextMode(uint8_t number) {
    for (const auto& m : kTextModes)
        if (m.number == number) return m;
    return std::nullopt;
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

int textPageCount(const VideoCard& card, uint16_t pageSize) {
    switch (card.adapter()) {
        case Adapter::MDA:
        case Adapter::Hercules: return 1;
        case Adapter::CGA: return 0x4000 / pageSize;
        default: return std::min(8, 0x8000 / pageSize);
    }
}

}  // namespace vt
