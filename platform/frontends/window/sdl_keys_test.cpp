/*
 * Runs pcKeyName over a table of keys and modifiers. Each chord it names must equal the expected
 * one and be known to kbd::chordByName, so the window and the keyboard agree on names; a null case
 * must stay with text input.
 */
#include "platform/frontends/window/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/devices/key_names.h"

namespace vt {
namespace {

TEST(SdlKeys, NamesThePcKeyForKeysThatTypeNoTextByThemselves) {
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        const char* want;  // nullptr: left to text input
    } cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, "esc"},
        {SDLK_F1, KMOD_NONE, "f1"},
        {SDLK_F12, KMOD_LCTRL, "ctrl+f12"},
        {SDLK_UP, KMOD_RSHIFT, "shift+up"},
        {SDLK_TAB, KMOD_LSHIFT, "shift+tab"},
        {SDLK_RETURN, KMOD_NONE, "enter"},
        {SDLK_DELETE, KMOD_LCTRL | KMOD_LALT, "alt+ctrl+del"},
        {SDLK_KP_7, KMOD_NUM, "kp7"},
        {SDLK_KP_ENTER, KMOD_NONE, "kpenter"},
        {SDLK_F3, KMOD_RALT, "alt+f3"},
        {SDLK_a, KMOD_LCTRL, "ctrl+a"},
        {SDLK_x, KMOD_LALT, "alt+x"},
        {SDLK_1, KMOD_LALT | KMOD_LSHIFT, "alt+shift+1"},
        {SDLK_SPACE, KMOD_RCTRL, "ctrl+space"},
        {SDLK_a, KMOD_NONE, nullptr},
        {SDLK_a, KMOD_LSHIFT, nullptr},
        {SDLK_q, KMOD_RALT, nullptr},  // AltGr+Q types @ on a German layout
        {SDLK_LSHIFT, KMOD_LSHIFT, nullptr},
    };
    for (auto& c : cases) {
        // Labels any failure with SDL's name for the key, as all cases share one loop.
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        auto name = pcKeyName(c.key, c.mod);
        if (!c.want) {
            // The message is built only on failure, when a name came back, and shows that name.
            EXPECT_FALSE(name) << *name;
            continue;
        }
        // Ends the test before *name is read empty.
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, c.want);
        EXPECT_TRUE(kbd::chordByName(*name)) << "the keyboard knows " << *name;
    }
}

}  // namespace
}  // namespace vt
