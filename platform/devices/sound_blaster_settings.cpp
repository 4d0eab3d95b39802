#include "platform/devices/sound_blaster_settings.h"

#include "platform/machine/profile.h"

namespace vt {

const SettingsSection& soundBlasterSettingsSection() {
    static const SettingsSection section{
        "sound",
        "the Sound Blaster card",
        {
            {.name = "blaster",
             .defaultValue = "yes",
             .help = "whether the card is fitted",
             .allowed = kYesNo,
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.soundBlaster = settingIsYes(v);
                 return std::string();
             }},
            {.name = "base",
             .defaultValue = "220",
             .help = "its I/O base, hexadecimal",
             .check = numberBetween(16, 1, 0xFFF0, "base is a hexadecimal port"),
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.sbBase = uint16_t(*settingNumber(v, 16));
                 return std::string();
             }},
            {.name = "irq",
             .defaultValue = "5",
             .help = "its interrupt line, 2 to 15",
             .check = numberBetween(10, 2, 15, "irq must be 2 to 15"),
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.sbIrq = int(*settingNumber(v, 10));
                 return std::string();
             }},
            {.name = "dma",
             .defaultValue = "1",
             .help = "its 8-bit DMA channel, 0 to 3",
             .allowed = {"0", "1", "2", "3"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.sbDma = int(*settingNumber(v, 10));
                 return std::string();
             }},
            {.name = "dsp", .defaultValue = "yes", .help = "whether the DSP answers its reset", .allowed = kYesNo},
            {.name = "fm", .defaultValue = "yes", .help = "whether the card's OPL2 is fitted", .allowed = kYesNo},
        }};
    return section;
}

}  // namespace vt
