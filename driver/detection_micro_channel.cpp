// The system configuration check and the Micro Channel slot scan for the
// Vireo card (its base and interrupt line come from its POS bytes).
#include "driver/detection_session.h"

namespace vt::vtdrvr::detection {

namespace {

// The Vireo Micro Channel card's adapter identification (POS bytes 0-1) and
// signature (POS bytes 6-7), both low byte first. The card carries these
// fixed values; the card simulator uses the same ones.
constexpr uint16_t kVireoAdapterId = 0x7A02;
constexpr uint16_t kVireoSignature = 0x5654;

constexpr uint8_t kFeatureMicroChannel = 0x02;
constexpr int kSlots = 8;

Regs systemService(Guest& m, uint16_t ax, uint8_t bl = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bl;
    m.intr(0x15, r);
    return r;
}

}  // namespace

bool isMicroChannel(Guest& m) {
    Regs r = systemService(m, 0xC000);
    if (r.cf()) return false;
    return (m.mem().rd8(FarPtr(r.es, uint16_t(r.bx + 5))) & kFeatureMicroChannel) != 0;
}

bool findMicroChannelCard(Session& s) {
    if (!isMicroChannel(s.m)) return s.fail(kNoMicroChannel);
    uint16_t posBase = systemService(s.m, 0xC400).dx;
    for (int slot = 1; slot <= kSlots; ++slot) {
        systemService(s.m, 0xC401, uint8_t(slot));
        std::array<uint8_t, 8> pos{};
        for (int i = 0; i < 8; ++i) pos[size_t(i)] = s.m.in8(uint16_t(posBase + i));
        systemService(s.m, 0xC402);
        uint16_t id = uint16_t(pos[0] | pos[1] << 8);
        uint16_t signature = uint16_t(pos[6] | pos[7] << 8);
        if (id == kVireoAdapterId && signature == kVireoSignature) {
            s.base = uint16_t(pos[4] << 8 | pos[3]);
            s.irq = pos[5] & 0x0F;
            return true;
        }
    }
    return s.fail(kNotDetected);
}

}  // namespace vt::vtdrvr::detection
