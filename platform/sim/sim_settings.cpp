/*
 * Defines the [touch] and [cards] settings sections. Every [touch] key is built by touchKey, whose
 * checker and applier both run parseSimOptions on a one-entry map. The checker parses into a
 * throwaway SimOptions, so it tests a line without any effect; the applier parses into the
 * profile's SimOptions module. [cards] has one entry, matched by isCardKey; its checker parses the
 * card on its own, and its applier stores the raw text under the key.
 */
#include "platform/sim/sim_settings.h"

#include <cctype>

#include "platform/sim/bus_cards.h"
#include "platform/sim/card_config.h"
#include "platform/sim/sim_options.h"

namespace vt {

namespace {

SettingKey touchKey(const char* name, const char* defaultValue, const char* help) {
    // Checking and applying go through the same parser, so a line that passes the check also
    // applies. Each line replaces only the fields its key sets.
    return {.name = name,
            .defaultValue = defaultValue,
            .help = help,
            .checkEntry = [](const std::string& key, const std::string& v) {
                SimOptions unused;
                return parseSimOptions({{key, v}}, unused);
            },
            .apply = [](const std::string& key, const std::string& v, MachineProfile& p) {
                return parseSimOptions({{key, v}}, p.module<SimOptions>());
            }};
}

// "card" or "slot" followed by a number.
bool isCardKey(const std::string& key) {
    // Both prefixes are four characters long, so the digits start at index 4, and size > 4
    // requires at least one. "card12" and "slot0" match, while "card" and "cardx" do not. No range
    // is checked here.
    for (const char* prefix : {"card", "slot"})
        if (key.size() > 4 && key.rfind(prefix, 0) == 0) {
            for (size_t i = 4; i < key.size(); ++i)
                if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
            return true;
        }
    return false;
}

}  // namespace

const SettingsSection& touchSettings() {
    // Built once, on the first call, and shared by later callers.
    static const SettingsSection section{
        "touch",
        "the simulated controllers' sensor and faults (serial controllers and cards alike)",
        {
            touchKey("sensor", "705,3641,3412,841", "controller units at the left, right, top and bottom edges"),
            touchKey("rotated", "no", "yes for a sensor mounted at 90 degrees"),
            touchKey("noise", "0", "standard deviation of the readings, in units"),
            touchKey("pressure", "128", "pressure a finger gives controllers that measure it, 1 to 255"),
            touchKey("seed", "1", "seed of the noise, for repeatable runs"),
            touchKey("self-test", "00,00", "the two self-test result bytes the controllers report, hexadecimal"),
            touchKey("faults", "none",
                     "comma-separated: silent, dsr-low, wrong-replies, continuous, bad-checksums, framing, parity, "
                     "overrun, break, stops-mid-wave"),
            touchKey("wave-samples", "120", "samples in each wave the diagnostic commands report, 0 to 65535"),
        }};
    return section;
}

const SettingsSection& cardSettings() {
    static const SettingsSection section{
        "cards",
        "touch controller cards: cardN on the PC bus, slot1 to slot8 on the Micro Channel",
        {
            {.name = "cardN, slotN",
             .help = "MODEL,base=HEX,irq=N[,bits=8|12][,switches=ok|wrong][,mode=0|1|2]",
             .matches = isCardKey,
             .checkEntry = [](const std::string& key, const std::string& v) {
                 // The card on its own; whether it fits this machine's bus
                 // and ports is seen when the PC is built.
                 std::vector<CardConfig> unused;
                 // The bus is chosen by the key's first letter: slot keys are parsed for the Micro
                 // Channel, and card keys for ISA.
                 return parseCardSection({{key, v}}, key[0] == 's' ? Bus::MicroChannel : Bus::ISA, unused);
             },
             .apply = [](const std::string& key, const std::string& v, MachineProfile& p) {
                 // Kept unparsed; a later line with the same key overwrites the earlier one.
                 p.module<BusCardSettings>().cards[key] = v;
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
