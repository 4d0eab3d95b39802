// The Micro Channel Vireo card (7702, 7202): the Vireo bus card behind a
// Micro Channel slot, with the POS registers the set-up reads.
//
// POS registers:
//   0-1  adapter identification kVireoAdapterId (low byte first)
//   2    bit 0: card enabled (set: the set-up program has configured it)
//   3-4  I/O base (low byte first)
//   5    bits 3-0: interrupt line
//   6-7  signature kVireoSignature (low byte first)
// The configuration comes from the profile, as the reference diskette
// would have stored it; the registers are read-only here, but byte 5
// follows a "P" command that moves the card to another line.
#pragma once

#include <array>
#include <memory>

#include "platform/sim/card_vireo_bus.h"
#include "platform/sim/micro_channel_pos.h"

namespace vt {

constexpr uint16_t kVireoAdapterId = 0x7A02;
constexpr uint16_t kVireoSignature = 0x5654;  // "TV" in memory order: 54h 56h

class VireoMicroChannelCard final : public VireoBusCard, public PosAdapter {
public:
    static constexpr uint8_t kCardEnable = 0x01;

    VireoMicroChannelCard(const DeviceContext& ctx, Glass& glass, const SimOptions& options, int model, uint16_t base, int irq,
                          std::shared_ptr<MicroChannelPos> pos, int slot);
    ~VireoMicroChannelCard() override;

    uint8_t readPos(int index) override { return posBytes_.at(size_t(index)); }
    void writePos(int, uint8_t) override {}

protected:
    void interruptLineChanged(int irq) override;

private:
    std::shared_ptr<MicroChannelPos> pos_;  // kept alive while the card sits in it
    int slot_;
    std::array<uint8_t, 8> posBytes_;
};

}  // namespace vt
