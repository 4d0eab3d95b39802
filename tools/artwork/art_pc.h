// The PC the artwork is drawn on: a VGA PC with no serial devices, built in
// this process, with a drive C: of its own (a temporary directory holding
// the VGA256 driver file and the drawing program). A drawing runs as a
// program on it, on the screen of its file's mode: 640x480 in 16 colours
// (mode 12h) and 320x200 in 256 colours (mode 13h, the VGA256 driver)
// through the graphics library, 320x200 in 4 colours (mode 4) through the
// CGA unit. It reads the screen back as the program that shows it will
// write it, and as get-image blocks.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/console/console.h"
#include "lib/graphics/cga_graphics.h"
#include "lib/graphics/graph.h"
#include "platform/devices/video_frame.h"
#include "tools/artwork/canvas.h"

namespace vt {
class Pc;
}

namespace vt::artwork {

// Bytes of one plane of the 640x480 screen.
inline constexpr uint32_t kPlaneBytes = 38400;

// The screens a file is drawn on, by their BIOS modes.
inline constexpr uint8_t kMode320x200x4 = 4, kMode640x480x16 = 18, kMode320x200x256 = 19;

// What a drawing has: the library open on its screen (or the CGA unit in
// mode 4), a canvas over the library, the PC, and the blocks it grabs for
// an image file.
struct ArtScreen {
    graphics::Graph& graph;
    graphics::Cga& cga;
    Guest& guest;
    Canvas canvas;
    uint8_t mode;
    FarPtr staging;  // 64K of the program's heap for blocks on their way
    std::vector<std::vector<uint8_t>> blocks;

    // A get-image block of the rectangle, appended to `blocks` and returned.
    const std::vector<uint8_t>& grab(const Rect& r);
    // In mode 4: the CGA unit's block of the rectangle, the same way.
    const std::vector<uint8_t>& grabCga(const Rect& r);
};

class ArtPc {
public:
    ArtPc();
    ~ArtPc();
    ArtPc(const ArtPc&) = delete;
    ArtPc& operator=(const ArtPc&) = delete;

    // Runs `draw` as a program with the screen of `mode` freshly opened.
    // Returns "" or why the drawing did not finish.
    std::string run(uint8_t mode, const std::function<void(ArtScreen&)>& draw);

    // The picture the adapter shows now.
    VideoFrame frame() const;

private:
    std::filesystem::path drive_;
    std::unique_ptr<Pc> pc_;
};

// On the guest thread, with the screen in mode 12h: the four planes of the
// screen, each read through the graphics controller's read map.
std::array<std::vector<uint8_t>, 4> readPlanes(Guest& g);
// Writes the four planes back through the sequencer's map mask.
void writePlanes(Guest& g, const std::array<std::vector<uint8_t>, 4>& planes);

// Puts a block at (x, y) with plain copy.
void putImage(ArtScreen& s, int x, int y, const std::vector<uint8_t>& block);

}  // namespace vt::artwork
