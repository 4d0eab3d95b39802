// [window] as a kiosk's profile gives it: each key reaches the window's
// settings, a value the key does not take is refused naming the line, and
// the defaults --help-config shows are what an empty profile holds.
#include "platform/frontends/window/window_settings.h"

#include <gtest/gtest.h>

#include "platform/machine/profile.h"

namespace vt {
namespace {

SettingsRegistry windowOnly() {
    SettingsRegistry r;
    r.add(windowSettingsSection());
    return r;
}

TEST(WindowSettings, AProfileHidesTheCursorAndLocksTheWindow) {
    struct Case {
        const char* text;
        WindowSettings settings;
        const char* error;
    } cases[] = {
        {"", {}, ""},
        {"[window]\nhide_cursor = yes\n", {.hideCursor = true}, ""},
        {"[Window]\nLOCKED = on\n", {.locked = true}, ""},
        {"[window]\nhide_cursor = 1\nlocked = true\n", {.hideCursor = true, .locked = true}, ""},
        {"[window]\nlocked = yes\nlocked = no\n", {}, ""},
        {"[window]\nlocked = always\n", {}, "profile line 2: locked must be yes or no"},
        {"[window]\nfullscreen = yes\n", {}, "profile line 2: [window] has no key \"fullscreen\""},
    };
    for (const Case& c : cases) {
        MachineProfile profile;
        EXPECT_EQ(parseProfile(c.text, windowOnly(), profile), c.error) << c.text;
        if (*c.error == '\0') {
            EXPECT_EQ(profile.module<WindowSettings>(), c.settings) << c.text;
        }
    }
}

TEST(WindowSettings, EveryDeclaredDefaultIsWhatTheStructHoldsUnset) {
    EXPECT_EQ(settingDefaultsThatDiffer(windowOnly()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
