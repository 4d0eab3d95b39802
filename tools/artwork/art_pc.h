// The PC the artwork is drawn on: a VGA PC with no drives and no serial
// devices, built in this process. A drawing runs on its guest thread with
// the graphics library open in 640x480 in 16 colours; it reads the screen
// back as the program that shows it will write it (plane by plane through
// the read map) and as get-image blocks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/graphics/graph.h"
#include "platform/devices/video_frame.h"

namespace vt {
class Pc;
}

namespace vt::artwork {

// Bytes of one plane of the 640x480 screen.
inline constexpr uint32_t kPlaneBytes = 38400;

class ArtPc {
public:
    ArtPc();
    ~ArtPc();
    ArtPc(const ArtPc&) = delete;
    ArtPc& operator=(const ArtPc&) = delete;

    // Runs `draw` with the library freshly opened (initGraph(kVga, kVgaHi)).
    // Returns "" or why the drawing did not finish.
    std::string run(const std::function<void(graphics::Graph&, Guest&)>& draw);

    // The picture the adapter shows now.
    VideoFrame frame() const;

private:
    std::unique_ptr<Pc> pc_;
};

// On the guest thread, with the screen in mode 12h: the four planes of the
// screen, each read through the graphics controller's read map.
std::array<std::vector<uint8_t>, 4> readPlanes(Guest& g);
// Writes the four planes back through the sequencer's map mask.
void writePlanes(Guest& g, const std::array<std::vector<uint8_t>, 4>& planes);

// A get-image block of the rectangle (the library's layout: its header
// words, then the rows), staged in guest memory the drawing does not use.
std::vector<uint8_t> grabImage(graphics::Graph& g, Guest& guest, int left, int top, int right, int bottom);
// Puts a block at (x, y) with plain copy.
void putImage(graphics::Graph& g, Guest& guest, int x, int y, const std::vector<uint8_t>& block);

}  // namespace vt::artwork
