// VTSHOW's artwork as a table: each row one file the generator draws, its
// name, what it is (a picture or an image set), the screen it is drawn on
// and the function that draws it.
//
//   - A picture (.PIC) is the whole screen as the draw function leaves it,
//     in mode 4 (320x200 in 4 colours through the CGA unit: the palette and
//     the background the function picks go into the header), 18 (640x480
//     in 16 colours: the palette registers and the 16 DAC colours they name)
//     or 19 (320x200 in 256 colours through VGA256: the 256 DAC colours).
//   - An image set (.IMG) is the blocks the function grabs with
//     ArtScreen::grab, in order, in mode 18 (the 16-colour driver's blocks,
//     whose header holds width - 1 and height - 1) or 19 (VGA256's blocks,
//     whose header holds width and height).
//   - A CGA block is the one block the function grabs with
//     ArtScreen::grabCga in mode 4: the CGA unit's block (bits per pixel,
//     width, height, then the rows from the bottom one up).
//
// A row is installed as a file beside VTSHOW, or built into the program
// (`builtIn`), where the program finds it with BuiltInArt (built_in_art.h).
//
// The menu's rows are in menu_files.cpp. A section adds its files in a file
// of its own, tools/artwork/sections/NAME_art.cpp, defining
//
//   namespace vt::artwork::NAME_art {
//   std::vector<ArtFile> rows() { return {{"PIANO.PIC", ArtKind::Picture, kMode640x480x16, drawPiano}, ...}; }
//   }
//
// and nothing else to edit: the build finds the file and adds its rows
// after the menu's (sections in the order of their file names).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/artwork/art_pc.h"

namespace vt::artwork {

enum class ArtKind { Picture, ImageSet, CgaBlock };

struct ArtFile {
    std::string name;  // the DOS name, "MAINMENU.PIC"
    ArtKind kind;
    uint8_t mode;      // kMode320x200x4 (pictures and CGA blocks), kMode640x480x16 or kMode320x200x256
    std::function<void(ArtScreen&)> draw;
    bool builtIn = false;  // linked into VTSHOW rather than installed beside it
};

// Every file VTSHOW carries: the menu's rows, then each section's.
std::vector<ArtFile> artworkTable();

// The sections' rows (generated from tools/artwork/sections/*_art.cpp).
std::vector<std::vector<ArtFile>> sectionArtRows();

}  // namespace vt::artwork
