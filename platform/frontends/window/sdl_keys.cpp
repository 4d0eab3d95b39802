#include "platform/frontends/window/sdl_keys.h"

#include <utility>

namespace vt {

namespace {

struct NamedSdlKey {
    SDL_Keycode key;
    const char* name;
};

constexpr NamedSdlKey kNamed[] = {
    {SDLK_ESCAPE, "esc"},      {SDLK_RETURN, "enter"},       {SDLK_TAB, "tab"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_UP, "up"},           {SDLK_DOWN, "down"},          {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},     {SDLK_HOME, "home"},          {SDLK_END, "end"},
    {SDLK_PAGEUP, "pgup"},     {SDLK_PAGEDOWN, "pgdn"},      {SDLK_INSERT, "ins"},
    {SDLK_DELETE, "del"},
    {SDLK_F1, "f1"},   {SDLK_F2, "f2"},   {SDLK_F3, "f3"},   {SDLK_F4, "f4"},
    {SDLK_F5, "f5"},   {SDLK_F6, "f6"},   {SDLK_F7, "f7"},   {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},   {SDLK_F10, "f10"}, {SDLK_F11, "f11"}, {SDLK_F12, "f12"},
    {SDLK_CAPSLOCK, "capslock"}, {SDLK_NUMLOCKCLEAR, "numlock"}, {SDLK_SCROLLLOCK, "scrolllock"},
    {SDLK_PAUSE, "break"},
    // The keypad goes to the PC's keypad, whose Num Lock decides digit or cursor.
    {SDLK_KP_0, "kp0"}, {SDLK_KP_1, "kp1"}, {SDLK_KP_2, "kp2"}, {SDLK_KP_3, "kp3"},
    {SDLK_KP_4, "kp4"}, {SDLK_KP_5, "kp5"}, {SDLK_KP_6, "kp6"}, {SDLK_KP_7, "kp7"},
    {SDLK_KP_8, "kp8"}, {SDLK_KP_9, "kp9"}, {SDLK_KP_PERIOD, "kp."}, {SDLK_KP_MULTIPLY, "kp*"},
    {SDLK_KP_MINUS, "kp-"}, {SDLK_KP_PLUS, "kp+"}, {SDLK_KP_ENTER, "kpenter"}, {SDLK_KP_DIVIDE, "kp/"},
};

std::string modifiers(bool alt, bool ctrl, bool shift) {
    return std::string(alt ? "alt+" : "") + (ctrl ? "ctrl+" : "") + (shift ? "shift+" : "");
}

}  // namespace

std::optional<std::string> pcKeyName(SDL_Keycode key, uint16_t mod) {
    bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL;
    for (const auto& k : kNamed)
        if (k.key == key) return modifiers(mod & KMOD_ALT, ctrl, shift) + k.name;
    // A typing key types its text unless Ctrl or (left) Alt turns it into a
    // command; SDL names it by its unshifted character.
    bool alt = mod & KMOD_LALT;
    if (key >= 0x20 && key < 0x7F && (ctrl || alt)) {
        if (key == ' ') return modifiers(alt, ctrl, shift) + "space";
        return modifiers(alt, ctrl, shift) + char(key);
    }
    return std::nullopt;
}

}  // namespace vt
