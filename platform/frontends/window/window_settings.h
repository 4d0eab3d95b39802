// [window]: how the window front end behaves where the PC is a kiosk's
// screen. The window reads it as profile.module<WindowSettings>(); it is
// declared apart from the window itself, so a vtpc built without SDL2 still
// reads a kiosk's profile.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

struct WindowSettings {
    bool hideCursor = false;  // the host's mouse pointer is not drawn over the window
    // The window's close button and Alt+Enter are ignored, so a passer-by
    // cannot leave the screen; the PC's own keys (Esc) still reach it.
    bool locked = false;
    bool operator==(const WindowSettings&) const = default;
};

const SettingsSection& windowSettingsSection();

}  // namespace vt
