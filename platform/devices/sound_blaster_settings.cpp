#include "platform/devices/sound_blaster_settings.h"

namespace vt {

const SettingsSection& soundBlasterSettingsSection() {
    static const SettingsSection section{
        "sound",
        "the Sound Blaster card",
        {
            {.name = "blaster",
             .defaultValue = "yes",
             .help = "whether the card is fitted",
             .allowed = kYesNo},
            {.name = "base",
             .defaultValue = "220",
             .help = "its I/O base, hexadecimal",
             .check = numberBetween(16, 1, 0xFFF0, "base is a hexadecimal port")},
            {.name = "irq",
             .defaultValue = "5",
             .help = "its interrupt line, 2 to 15",
             .check = numberBetween(10, 2, 15, "irq must be 2 to 15")},
            {.name = "dma",
             .defaultValue = "1",
             .help = "its 8-bit DMA channel, 0 to 3",
             .allowed = {"0", "1", "2", "3"}},
            {.name = "dsp", .defaultValue = "yes", .help = "whether the DSP answers its reset", .allowed = kYesNo},
            {.name = "fm", .defaultValue = "yes", .help = "whether the card's OPL2 is fitted", .allowed = kYesNo},
            {.name = "fm_core",
             .defaultValue = "nuked",
             .help = "what synthesises the OPL2's sound: nuked (accurate), mame or woody (lighter)",
             .allowed = {"nuked", "mame", "woody"}},
        }};
    return section;
}

}  // namespace vt
