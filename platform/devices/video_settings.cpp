#include "platform/devices/video_settings.h"

#include "platform/machine/profile.h"

namespace vt {

const SettingsSection& videoSettings() {
    static const SettingsSection section{
        "video",
        "the display adapter and its monitor",
        {
            {.name = "adapter",
             .defaultValue = "vga",
             .help = "the display adapter",
             .allowed = {"hercules", "mda", "cga", "ega", "vga"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.adapter = v == "hercules" ? Adapter::Hercules
                             : v == "mda"    ? Adapter::MDA
                             : v == "cga"    ? Adapter::CGA
                             : v == "ega"    ? Adapter::EGA
                                             : Adapter::VGA;
                 return std::string();
             }},
            {.name = "display",
             .defaultValue = "color",
             .help = "the monitor: a monochrome one on an EGA or VGA, or colour",
             .allowed = {"mono", "color", "colour"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.colorDisplay = v != "mono";
                 return std::string();
             }},
            {.name = "vbe",
             .defaultValue = "yes",
             .help = "whether the video BIOS offers the VESA BIOS extension",
             .allowed = kYesNo,
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.vbe = settingIsYes(v);
                 return std::string();
             }},
            {.name = "vbe_modes",
             .defaultValue = "all",
             .help = "the VESA modes offered: all, or hexadecimal modes and ranges from 100 to 11B (101,110-112)",
             .check = [](const std::string& v) {
                 std::vector<uint16_t> modes;
                 return parseVbeModes(v, modes);
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 return parseVbeModes(v, p.vbeModes);
             }},
            {.name = "vbe_version",
             .defaultValue = "2.0",
             .help = "the VBE version reported (below 1.2 the direct-colour modes are not offered)",
             .allowed = {"1.0", "1.1", "1.2", "2.0", "3.0"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.vbeVersion = uint16_t(((v[0] - '0') << 8) | (v[2] - '0'));
                 return std::string();
             }},
            {.name = "vbe_windows",
             .defaultValue = "single",
             .help = "single: window A reads and writes; split: window A reads, window B writes",
             .allowed = {"single", "split"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.vbeSplitWindows = v == "split";
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
