// The [cards] section of the machine profile: which touch cards sit in the
// machine, at which I/O base and interrupt line.
//
//   card1 = 616,base=2A0,irq=5,bits=8     a PC-bus card (card1, card2, ...)
//   slot3 = 7702,base=3E0,irq=11          a Micro Channel card in slot 3 (1-8)
//
// base is hexadecimal, irq decimal (0: the card uses no interrupt line).
// Card settings: 616 bits=8|12 and switches=ok|wrong; 731 (7525, 7535)
// mode=0|1|2 and switches=ok|wrong.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/machine/profile.h"
#include "platform/sim/port_claims.h"

namespace vt {

enum class CardKind { TwoPort616, TwoPort731, VireoPcBus, VireoMicroChannel };

struct CardConfig {
    std::string key;  // "card1", "slot3"
    int model = 0;    // the number as given: 616, 7525, 7702, ...
    CardKind kind = CardKind::TwoPort616;
    uint16_t base = 0;
    int irq = 0;
    int slot = 0;  // Micro Channel slot 1-8; 0 for PC-bus cards
    bool eightBit = false;     // 616: bits=8
    bool switchFault = false;  // 616, 731: switches=wrong
    int mode = 0;              // 731: the mode at power-on
};

uint16_t cardPortCount(CardKind kind);

// Reads the section for a machine with `bus`; "" or an error naming the key.
// A card may not take ports of another card or of the devices in `occupied`
// (the COM ports' UARTs).
std::string parseCardSection(const std::map<std::string, std::string>& section, Bus bus,
                             std::vector<CardConfig>& cards, std::vector<PortClaim> occupied = {});

}  // namespace vt
