/*
 * Reads the profile's [cards] section into CardConfig values. parseCardSection takes the entries
 * in map order, checks each key with parseKey, and has CardLine read the model and name=value
 * settings. It then adds the card's port range to a copy of the occupied claims, so each card is
 * checked against the onboard devices and every earlier card. Every failure returns a message
 * prefixed with "[cards]" and the key. The caller's list changes only when all entries pass.
 */
#include "platform/sim/card_config.h"

#include "platform/sim/card_device.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vt {
namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    // All-blank text gives "", since find_first_not_of returns npos.
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool parseNumber(const std::string& text, int radix, long max, long& out) {
    // The length cap stops oversized text before stol. Requiring used to equal the length refuses
    // trailing characters: in hex, "2G0" stops after "2" with used 1.
    if (text.empty() || text.size() > 6) return false;
    size_t used = 0;
    try {
        out = std::stol(text, &used, radix);
    } catch (...) {
        return false;
    }
    return used == text.size() && out >= 0 && out <= max;
}

// Several model numbers share one kind; the number itself is kept separately in card_.model.
bool kindOf(int model, CardKind& kind) {
    switch (model) {
    case 616: kind = CardKind::TwoPort616; return true;
    case 731:
    case 7525:
    case 7535: kind = CardKind::TwoPort731; return true;
    case 7601:
    case 7201: kind = CardKind::VireoPcBus; return true;
    case 7702:
    case 7202: kind = CardKind::VireoMicroChannel; return true;
    default: return false;
    }
}


// "card<N>" or "slot<1-8>".
bool parseKey(const std::string& key, bool& microChannel, int& slot) {
    long n = 0;
    // rfind at position 0 is a prefix test. A bare "card" leaves empty text, which parseNumber
    // refuses. "card0" is refused by n >= 1.
    if (key.rfind("card", 0) == 0 && parseNumber(key.substr(4), 10, 99, n) && n >= 1) {
        microChannel = false;
        slot = 0;
        return true;
    }
    if (key.rfind("slot", 0) == 0 && parseNumber(key.substr(4), 10, 8, n) && n >= 1) {
        microChannel = true;
        slot = int(n);
        return true;
    }
    return false;
}

// Parses one entry's value into the CardConfig it was given, which it fills in place. Each failure
// returns the key-prefixed message from fail.
class CardLine {
public:
    CardLine(const std::string& key, CardConfig& card) : key_(key), card_(card) {}

    std::string parse(const std::string& value, Bus bus, bool inSlot) {
        std::vector<std::string> items;
        std::stringstream ss(value);
        // An empty value yields no items, which gives the "unknown card model \"\"" message.
        for (std::string item; std::getline(ss, item, ',');) items.push_back(trim(item));
        long model = 0;
        if (items.empty() || !parseNumber(items[0], 10, 99999, model) || !kindOf(int(model), card_.kind))
            return fail("unknown card model \"" + (items.empty() ? "" : items[0]) + "\"");
        card_.model = int(model);
        bool microChannelCard = card_.kind == CardKind::VireoMicroChannel;
        // The key form must match the card kind before the bus is checked; for example, card1 =
        // 7702 is told to use a slot key even on a Micro Channel machine.
        if (microChannelCard != inSlot)
            return fail(items[0] + (microChannelCard ? " is a Micro Channel card; name it slot1 to slot8"
                                                     : " is a PC-bus card; name it card1, card2, ..."));
        if (microChannelCard && bus != Bus::MicroChannel)
            return fail(items[0] + " is a Micro Channel card, but this machine has a PC bus");
        if (!microChannelCard && bus == Bus::MicroChannel)
            return fail(items[0] + " is a PC-bus card, but this machine has a Micro Channel bus");

        // A setting given twice keeps its later value; only base and irq must appear.
        bool haveBase = false, haveIrq = false;
        for (size_t i = 1; i < items.size(); ++i) {
            size_t eq = items[i].find('=');
            if (eq == std::string::npos) return fail("\"" + items[i] + "\" is not name=value");
            std::string name = lower(trim(items[i].substr(0, eq))), v = trim(items[i].substr(eq + 1));
            std::string error = setting(name, v, haveBase, haveIrq);
            if (!error.empty()) return fail(error);
        }
        if (!haveBase) return fail("base= is missing");
        if (!haveIrq) return fail("irq= is missing");
        return "";
    }

private:
    // Returns "" or an error without the key prefix; parse adds that prefix. A name that is valid
    // only for another kind falls to the last branch. For example, mode= on a 616 gets "has no
    // setting".
    std::string setting(const std::string& name, const std::string& v, bool& haveBase, bool& haveIrq) {
        long n = 0;
        if (name == "base") {
            uint16_t ports = cardPortCount(card_.kind);
            bool isa = card_.kind != CardKind::VireoMicroChannel;
            // The whole port range must fit below the bus limit. For a 7601 (8 ports) on a PC bus,
            // bases run from 100h to 400h-8 = 3F8h. Micro Channel bases start at 108h, past the
            // POS ports 100h-107h.
            long low = isa ? 0x100 : 0x108, high = (isa ? 0x400 : 0x10000) - ports;
            if (!parseNumber(v, 16, high, n) || n < low) return "base=" + v + " is not a port from " + hex(low) +
                                                               " to " + hex(high) + " (hexadecimal)";
            card_.base = uint16_t(n);
            haveBase = true;
        } else if (name == "irq") {
            if (!parseNumber(v, 10, 15, n) || (n != 0 && !isBusInterruptLine(int(n))))
                return "irq=" + v + " is not 0 or a bus interrupt line (2-7, 9-12, 14, 15)";
            card_.irq = int(n);
            haveIrq = true;
        } else if (name == "switches" && isTwoPort()) {
            if (v != "ok" && v != "wrong") return "switches=" + v + " is not ok or wrong";
            card_.switchFault = v == "wrong";
        } else if (name == "bits" && card_.kind == CardKind::TwoPort616) {
            if (v != "8" && v != "12") return "bits=" + v + " is not 8 or 12";
            card_.eightBit = v == "8";
        } else if (name == "mode" && card_.kind == CardKind::TwoPort731) {
            // Only the profile's setting 0, 1 or 2 is stored here; Card731::modeOfSetting turns it
            // into a mode.
            if (!parseNumber(v, 10, 2, n)) return "mode=" + v + " is not 0, 1 or 2";
            card_.mode = int(n);
        } else {
            return "the " + std::to_string(card_.model) + " card has no setting \"" + name + "\"";
        }
        return "";
    }

    bool isTwoPort() const { return card_.kind == CardKind::TwoPort616 || card_.kind == CardKind::TwoPort731; }
    static std::string hex(long n) {
        std::ostringstream os;
        os << std::uppercase << std::hex << n;
        return os.str();
    }
    // Every error from a line carries "[cards] key: ", the form the tests match.
    std::string fail(const std::string& what) const { return "[cards] " + key_ + ": " + what; }

    // A reference, so the key passed in must outlive this CardLine; parseCardSection uses each
    // CardLine within one statement.
    const std::string& key_;
    CardConfig& card_;
};

}  // namespace

uint16_t cardPortCount(CardKind kind) {
    switch (kind) {
    case CardKind::TwoPort616: return 3;
    case CardKind::TwoPort731: return 4;
    case CardKind::VireoPcBus:
    case CardKind::VireoMicroChannel: return 8;
    }
    // Reached only for a kind outside the switch's cases.
    return 0;
}

std::string parseCardSection(const std::map<std::string, std::string>& section, Bus bus,
                             std::vector<CardConfig>& cards, std::vector<PortClaim> occupied) {
    std::vector<CardConfig> parsed;
    // Map order sorts the keys as written, so card10 comes before card2. An overlap is reported on
    // the later key in that order.
    for (const auto& [rawKey, value] : section) {
        // Keys are lowercased before parsing, so "Card1" reads as card1.
        std::string key = lower(rawKey);
        CardConfig card;
        card.key = key;
        bool inSlot = false;
        if (!parseKey(key, inSlot, card.slot))
            return "[cards] " + key + ": unknown key (card1, card2, ... for PC-bus cards, slot1 to slot8 for "
                   "Micro Channel cards)";
        std::string error = CardLine(key, card).parse(value, bus, inSlot);
        if (!error.empty()) return error;
        // `occupied` is a by-value copy, so these claims never reach the caller.
        occupied.push_back({"cards", key, card.base, cardPortCount(card.kind)});
        if (error = findPortOverlap(occupied); !error.empty()) return error;
        parsed.push_back(card);
    }
    // Written only on success, so a failure leaves the caller's vector as it was.
    cards = std::move(parsed);
    return "";
}

}  // namespace vt
