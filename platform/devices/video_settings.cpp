/*
 * Defines the "video" settings section: the adapter, the monitor kind, whether the VESA BIOS
 * extension is offered, which VESA modes, the reported version and the window layout. Each entry's
 * apply lambda writes the parsed value into the profile's VideoSettings module and returns an
 * empty string, or a message on error. The mode list is parsed by parseVbeModes, which both the
 * check and the apply of vbe_modes call.
 */
#include "platform/devices/video_settings.h"

#include <algorithm>
#include <sstream>

#include "platform/machine/profile.h"

namespace vt {

// Modes 100h through 11Bh inclusive, 28 in all, in ascending order.
std::vector<uint16_t> allVbeModes() {
    std::vector<uint16_t> v;
    for (uint16_t m = 0x100; m <= 0x11B; ++m) v.push_back(m);
    return v;
}

// Returns "" and replaces `modes` on success; on any bad item it returns the message and leaves
// `modes` untouched. "all" matches after trimming, in any case. Example: "112,101,110-112" gives
// 101h, 110h, 111h, 112h, sorted and without duplicates.
std::string parseVbeModes(const std::string& text, std::vector<uint16_t>& modes) {
    const std::string bad = "vbe_modes must be all or hexadecimal modes and ranges from 100 to 11B";
    if (settingLower(settingTrim(text)) == "all") {
        modes = allVbeModes();
        return "";
    }
    std::vector<uint16_t> out;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        item = settingTrim(item);
        // With no dash, substr(0, npos) is the whole item and the range is that one mode.
        size_t dash = item.find('-');
        auto first = settingNumber(item.substr(0, dash), 16);
        if (!first) return bad;
        auto last = first;
        if (dash != std::string::npos && !(last = settingNumber(item.substr(dash + 1), 16))) return bad;
        // Both ends must lie within 100h-11Bh and the range must not run backwards, so "112-110"
        // is rejected.
        if (*first < 0x100 || *last > 0x11B || *first > *last) return bad;
        for (long long m = *first; m <= *last; ++m)
            if (std::find(out.begin(), out.end(), uint16_t(m)) == out.end()) out.push_back(uint16_t(m));
    }
    // Text with no items at all gives the error rather than an empty mode list.
    if (out.empty()) return bad;
    std::sort(out.begin(), out.end());
    modes = out;
    return "";
}

const SettingsSection& videoSettingsSection() {
    // Built once, on the first call; each later call returns the same section.
    static const SettingsSection section{
        "video",
        "the display adapter and its monitor",
        {
            {.name = "adapter",
             .defaultValue = "vga",
             .help = "the display adapter",
             .allowed = {"hercules", "mda", "cga", "ega", "vga"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 // `v` is limited to the allowed names, so only "vga" reaches the last branch.
                 p.module<VideoSettings>().adapter = v == "hercules" ? Adapter::Hercules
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
                 // Both "color" and "colour" mean a colour monitor.
                 p.module<VideoSettings>().colorDisplay = v != "mono";
                 return std::string();
             }},
            {.name = "vbe",
             .defaultValue = "yes",
             .help = "whether the video BIOS offers the VESA BIOS extension",
             .allowed = kYesNo,
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.module<VideoSettings>().vbe = settingIsYes(v);
                 return std::string();
             }},
            {.name = "vbe_modes",
             .defaultValue = "all",
             .help = "the VESA modes offered: all, or hexadecimal modes and ranges from 100 to 11B (101,110-112)",
             .check = [](const std::string& v) {
                 // Parses into a throwaway vector so that checking never changes a profile.
                 std::vector<uint16_t> modes;
                 return parseVbeModes(v, modes);
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 return parseVbeModes(v, p.module<VideoSettings>().vbeModes);
             }},
            {.name = "vbe_version",
             .defaultValue = "2.0",
             .help = "the VBE version reported (below 1.2 the direct-colour modes are not offered)",
             .allowed = {"1.0", "1.1", "1.2", "2.0", "3.0"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 // Every allowed value has the form "d.d", so "2.0" becomes 0200h and "1.2"
                 // becomes 0102h: major in the high byte.
                 p.module<VideoSettings>().vbeVersion = uint16_t(((v[0] - '0') << 8) | (v[2] - '0'));
                 return std::string();
             }},
            {.name = "vbe_windows",
             .defaultValue = "single",
             .help = "single: window A reads and writes; split: window A reads, window B writes",
             .allowed = {"single", "split"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 // Only "split" separates the windows; "single" leaves window A for both reading
                 // and writing.
                 p.module<VideoSettings>().vbeSplitWindows = v == "split";
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
