// VTSHOW's artwork files, drawn on a virtual PC with the graphics library:
// MAINMENU.PIC (the menu picture), MAINMEN2.IMG (the tiles' animation
// frames, the name plate and the logo) and SCRNSAVE.IMG (the screensaver's
// sprites). The drawing is deterministic: the same bytes every time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo/framework/menu_layout.h"

namespace vt::artwork {

struct Artwork {
    std::vector<uint8_t> mainMenuPicture;    // MAINMENU.PIC
    std::vector<uint8_t> mainMenuImages;     // MAINMEN2.IMG
    std::vector<uint8_t> screensaverImages;  // SCRNSAVE.IMG
};

// Draws the three files; nothing, with the reason in `error`, when the PC
// the drawing runs on fails.
std::optional<Artwork> drawArtwork(std::string& error);

// An image file: the count byte, then the blocks back to back.
std::vector<uint8_t> imageFile(const std::vector<std::vector<uint8_t>>& blocks);
// The blocks of an image file, in order (nothing when its length does not
// match what the blocks' headers say; see the 16-colour driver's rule in
// blockBytes).
std::optional<std::vector<std::vector<uint8_t>>> imageBlocks(const std::vector<uint8_t>& file);
// The bytes of a 16-colour block whose header words are `w` and `h` (width
// and height less one): the library's imageSize((0, 0)-(w, h)).
uint32_t blockBytes(uint16_t w, uint16_t h);

// The screensaver's sprites' rectangles where the program first puts them.
vtshow::menu::Rect saverPlateRect();

// Preview pictures as the program would show them, written as PNG files
// into `dir`: the menu with the logo (menu.png) and its quarters at twice
// the size (menu-quarter1.png to 4), with a name plate (menu-name.png), each tile on its last frame (menu-frames.png) and the
// screensaver (screensaver.png). Returns "" or why not.
std::string writePreviews(const Artwork& art, const std::string& dir);

}  // namespace vt::artwork
