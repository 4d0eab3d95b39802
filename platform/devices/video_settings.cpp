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
        }};
    return section;
}

}  // namespace vt
