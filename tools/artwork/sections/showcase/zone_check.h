// Whether the showcase's zones lie on the controls drawn for them. The
// build runs it on the picture it has just drawn (and fails when a zone is
// off its control); the artwork test runs it on the files VTSHOW carries.
//
//   - Every zone of the main window lies on drawn controls, not on the
//     console's bare surface (a shape's zones, which follow its outline
//     roughly, at least half; every other zone almost whole).
//   - Every image the section puts in a zone lies there: a button's lit
//     face inside its button, a lit menu item, key, choice or radio button
//     in its zone, a seated block over its target, the knob and the marker
//     at both ends of their travel, the dials' needles, the list's rows.
//   - Every zone of a pop-up lies on the pop-up's image.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt::artwork::busybox {

// The picture as one colour number a pixel, 640 x 480.
struct ColourPicture {
    std::vector<uint8_t> colours;
    int at(int x, int y) const { return colours[size_t(y * 640 + x)]; }
};
// From the four planes of the 640x480 screen (bit p of a colour in plane p).
ColourPicture colourPicture(const std::array<std::vector<uint8_t>, 4>& planes);

struct ImageSize {
    int width, height;
};
// The size of image `image` of set 1-4; nothing when the set has no such
// image.
using ImageSizes = std::function<std::optional<ImageSize>(int set, int image)>;

// One line for each zone off its control; none when all is well.
std::vector<std::string> zoneProblems(const ColourPicture& picture, const ImageSizes& sizes);

}  // namespace vt::artwork::busybox
