/*
 * Declares the [window] profile section with two yes/no keys, whose apply callbacks write into the
 * profile's WindowSettings module.
 */
#include "platform/frontends/window/window_settings.h"

#include "platform/machine/profile.h"

namespace vt {

namespace {

// An `apply` that sets one yes/no field of the window's settings.
auto setFlag(bool WindowSettings::*field) {
    // Ignores the key name and returns an empty string for every value, so the field takes
    // whatever settingIsYes makes of v.
    return [field](const std::string&, const std::string& v, MachineProfile& p) {
        p.module<WindowSettings>().*field = settingIsYes(v);
        return std::string();
    };
}

}  // namespace

const SettingsSection& windowSettingsSection() {
    // A function-local static, built on first call, so every caller gets the same section by
    // reference.
    static const SettingsSection section{
        "window",
        "the window on a kiosk's screen",
        {
            {.name = "hide_cursor",
             .defaultValue = "no",
             .help = "whether the host's mouse pointer is hidden over the window",
             .allowed = kYesNo,
             .apply = setFlag(&WindowSettings::hideCursor)},
            {.name = "locked",
             .defaultValue = "no",
             .help = "whether the window ignores its close button and Alt+Enter",
             .allowed = kYesNo,
             .apply = setFlag(&WindowSettings::locked)},
        }};
    return section;
}

}  // namespace vt
