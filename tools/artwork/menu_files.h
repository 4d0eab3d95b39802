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

// vtpc's icon for a desktop's menu: the logo's emblem as the screensaver
// shows it, on black, in a square of `size` pixels (a whole multiple of
// 48: the emblem's 47 and a black row and column before them), written as
// a PNG file at `path`. Returns "" or why not.
std::string writeIcon(const std::vector<DrawnFile>& files, int size, const std::string& path);

}  // namespace vt::artwork
