/*
 * Builds the [sound] section's keys, each with a default, help text, a check or a list of allowed
 * values, and an apply that writes the value into the profile's SoundBlasterSettings. The section
 * is made once, on the first call, and the same object is returned after that.
 */
#include "platform/devices/sound_blaster_settings.h"

#include "platform/machine/profile.h"

namespace vt {

namespace {

// An `apply` that puts a key's checked value into the card's settings.
template <class Set>
auto setSound(Set set) {
    // The apply always returns an empty string, so applying never itself reports a problem; bad
    // values must be caught by the key's check or allowed list.
    return [set](const std::string&, const std::string& v, MachineProfile& p) {
        set(p.module<SoundBlasterSettings>(), v);
        return std::string();
    };
}

}  // namespace

const SettingsSection& soundBlasterSettingsSection() {
    // Base must be 1 to FFF0h in hexadecimal, so base+0Fh still fits 16 bits; irq allows 2, which
    // the card itself takes as 9.
    static const SettingsSection section{
        "sound",
        "the Sound Blaster card",
        {
            {.name = "blaster",
             .defaultValue = "yes",
             .help = "whether the card is fitted",
             .allowed = kYesNo,
             .apply = setSound([](SoundBlasterSettings& s, const std::string& v) { s.present = settingIsYes(v); })},
            {.name = "base",
             .defaultValue = "220",
             .help = "its I/O base, hexadecimal",
             .check = numberBetween(16, 1, 0xFFF0, "base is a hexadecimal port"),
             .apply = setSound(
                 [](SoundBlasterSettings& s, const std::string& v) { s.base = uint16_t(*settingNumber(v, 16)); })},
            {.name = "irq",
             .defaultValue = "5",
             .help = "its interrupt line, 2 to 15",
             .check = numberBetween(10, 2, 15, "irq must be 2 to 15"),
             .apply = setSound([](SoundBlasterSettings& s, const std::string& v) { s.irq = int(*settingNumber(v, 10)); })},
            {.name = "dma",
             .defaultValue = "1",
             .help = "its 8-bit DMA channel, 0 to 3",
             .allowed = {"0", "1", "2", "3"},
             .apply = setSound([](SoundBlasterSettings& s, const std::string& v) { s.dma = int(*settingNumber(v, 10)); })},
            {.name = "dsp",
             .defaultValue = "yes",
             .help = "whether the DSP answers its reset",
             .allowed = kYesNo,
             .apply = setSound([](SoundBlasterSettings& s, const std::string& v) { s.dspAnswers = settingIsYes(v); })},
            {.name = "fm",
             .defaultValue = "yes",
             .help = "whether the card's OPL2 is fitted (at base+0..3, base+8 and 388h)",
             .allowed = kYesNo,
             .apply = setSound([](SoundBlasterSettings& s, const std::string& v) { s.fm = settingIsYes(v); })},
            {.name = "fm_core",
             .defaultValue = "nuked",
             .help = "what synthesises the OPL2's sound: nuked (accurate), mame or woody (lighter)",
             .allowed = {"nuked", "mame", "woody"},
             .apply = setSound([](SoundBlasterSettings& s, const std::string& v) {
                 // Falls back to Nuked if the name is not one the core list knows.
                 s.fmCore = opl::fmCoreNamed(v).value_or(opl::FmCore::Nuked);
             })},
        }};
    return section;
}

}  // namespace vt
