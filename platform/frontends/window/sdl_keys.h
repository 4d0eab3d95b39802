// The host keyboard as the PC's: an SDL key with its modifiers as the name
// of a PC key chord (platform/devices/key_names.h), for the keys that do not
// type text by themselves. Plain typing keys are left to SDL's text input,
// so the host's layout decides which character a key types.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace vt {

// "Esc", "ctrl+f1", "alt+x", "shift+tab", "kp7"; nullopt for a key that
// should type its text (a letter without Ctrl or Alt) or that the PC lacks.
// Left Alt counts as Alt with every key; right Alt (AltGr on many layouts)
// only with keys that type nothing, so AltGr characters arrive as text.
std::optional<std::string> pcKeyName(SDL_Keycode key, uint16_t mod);

}  // namespace vt
