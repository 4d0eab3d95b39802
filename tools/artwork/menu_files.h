// The main menu's files: MAINMENU.PIC (the menu picture), MAINMEN2.IMG (the
// tiles' animation frames, the name plate and the logo) and SCRNSAVE.IMG
// (the screensaver's sprites), as rows of the artwork table, and PNG
// previews of them as the program shows them.
#pragma once

#include <string>
#include <vector>

#include "tools/artwork/art_table.h"
#include "tools/artwork/artwork.h"

namespace vt::artwork {

std::vector<ArtFile> menuArtRows();

// The screensaver's name plate where the program first puts it.
vtshow::menu::Rect saverPlateRect();

// Preview pictures as the program would show them, written as PNG files
// into `dir`: the menu with the logo (menu.png) and its quarters at twice
// the size (menu-quarter1.png to 4), with a name plate (menu-name.png), each
// tile on its last frame (menu-frames.png) and the screensaver
// (screensaver.png). Returns "" or why not.
std::string writeMenuPreviews(const std::vector<DrawnFile>& files, const std::string& dir);

}  // namespace vt::artwork
