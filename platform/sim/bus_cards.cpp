/*
 * Turns the profile's [cards] entries into live bus devices. makeBusCards first has
 * parseCardSection check every entry, including port overlaps with the onboard devices' claims,
 * and returns no cards if one fails. It then creates one POS block on a Micro Channel machine and
 * hands it to each card that makeCard builds from its config. The returned vector owns every
 * device.
 */
#include "platform/sim/bus_cards.h"

#include "platform/sim/card_616.h"
#include "platform/sim/card_731.h"
#include "platform/sim/card_config.h"
#include "platform/sim/card_micro_channel.h"
#include "platform/sim/card_vireo_bus.h"
#include "platform/sim/micro_channel_pos.h"

namespace vt {

namespace {

// The POS registers as one of the things on the bus; the Micro Channel
// cards share them.
struct PosSetup final : BusCard {
    // Held by shared pointer so the registers stay alive while any Micro Channel card that was
    // given them still holds them.
    std::shared_ptr<MicroChannelPos> pos;
};

std::unique_ptr<BusCard> makeCard(const CardConfig& c, const DeviceContext& ctx, Glass& glass, const SimOptions& options,
                                  const std::shared_ptr<MicroChannelPos>& pos) {
    switch (c.kind) {
    case CardKind::TwoPort616:
        return std::make_unique<Card616>(ctx, glass, options, c.base, c.irq, c.eightBit, c.switchFault);
    case CardKind::TwoPort731:
        return std::make_unique<Card731>(ctx, glass, options, c.base, c.irq, Card731::modeOfSetting(c.mode), c.switchFault);
    case CardKind::VireoPcBus: return std::make_unique<VireoBusCard>(ctx, glass, options, c.model, c.base, c.irq);
    case CardKind::VireoMicroChannel:
        return std::make_unique<VireoMicroChannelCard>(ctx, glass, options, c.model, c.base, c.irq, pos, c.slot);
    }
    // Reached only for a kind outside the switch's cases.
    return nullptr;
}

}  // namespace

std::vector<std::unique_ptr<BusCard>> makeBusCards(const DeviceContext& ctx, Glass& glass, const MachineProfile& profile,
                                                  const SimOptions& options, std::string& error) {
    std::vector<CardConfig> configs;
    // Every entry is checked before any card is made, so a bad entry leaves no card claiming
    // ports.
    error = parseCardSection(profile.module<BusCardSettings>().cards, profile.bus, configs, onboardPortClaims(profile));
    if (!error.empty()) return {};
    std::vector<std::unique_ptr<BusCard>> cards;
    std::shared_ptr<MicroChannelPos> pos;
    if (profile.bus == Bus::MicroChannel) {
        auto setup = std::make_unique<PosSetup>();
        // The same pointer is passed to each card below; on a PC-bus machine it stays null.
        setup->pos = pos = std::make_shared<MicroChannelPos>(ctx.ports());
        cards.push_back(std::move(setup));
    }
    // Cards follow the order parseCardSection returned, which is the section map's key order.
    for (const CardConfig& c : configs) cards.push_back(makeCard(c, ctx, glass, options, pos));
    return cards;
}

}  // namespace vt
