/*
 * Builds the eight POS bytes from the identification, base and line, and holds the card in its
 * slot until destruction.
 */
#include "platform/sim/card_micro_channel.h"

namespace vt {

VireoMicroChannelCard::VireoMicroChannelCard(const DeviceContext& ctx, Glass& glass, const SimOptions& options, int model,
                                             uint16_t base, int irq, std::shared_ptr<MicroChannelPos> pos, int slot)
    : VireoBusCard(ctx, glass, options, model, base, irq), pos_(std::move(pos)), slot_(slot),
      posBytes_{uint8_t(kVireoAdapterId), uint8_t(kVireoAdapterId >> 8), kCardEnable, uint8_t(base),
                uint8_t(base >> 8), uint8_t(irq & 0x0F), uint8_t(kVireoSignature), uint8_t(kVireoSignature >> 8)} {
    pos_->plug(slot_, this);
}

VireoMicroChannelCard::~VireoMicroChannelCard() { pos_->unplug(slot_); }

void VireoMicroChannelCard::interruptLineChanged(int irq) {
    posBytes_[5] = uint8_t((posBytes_[5] & 0xF0) | (irq & 0x0F));
}

}  // namespace vt
