// How an adapter turns its memory into the picture, as its registers
// choose it: one path for a whole frame. The PC adapters show text or their
// own graphics; the EGA/VGA show text, 16 colours from four planes, the
// CGA-compatible 2-bit pixels of modes 4 and 5, or 256 colours; the VBE
// extension registers add the VESA modes' packed and direct-colour memory
// (their planar modes take the planar path at the extension's geometry).
#pragma once

#include <cstdint>

namespace vt {

enum class PicturePath : uint8_t {
    Text,              // character cells through a character generator (every adapter)
    HerculesGraphics,  // 720x348, a bit a pixel in four interleaved banks
    CgaGraphics,       // the CGA's 320x200 in four colours and 640x200 in two, two banks
    Planar,            // EGA/VGA 16 colours, a bit a pixel in each of four planes
    CgaShift,          // EGA/VGA modes 4 and 5: 2-bit pixels in odd/even bytes, two banks
    Colors256,         // VGA 256 colours: mode 13h, chain-4 or unchained (mode X)
    VbePacked,         // VESA modes of a byte a pixel through the DAC
    VbeDirect,         // VESA modes of 15, 16 or 24 bits a pixel
};

}  // namespace vt
