// VTSHOW's image sets and background save slots. An image file (.IMG) is a
// count byte (1-100) and that many blocks in the graphics library's
// get/put-image layout, each exactly the library's block size for its
// header's width and height under the driver in use: (0,0)-(w,h) with the
// 16-colour driver (GraphicsState 3), (1,1)-(w,h) with VGA256 (state 4), so
// sets are loaded while graphics are open. A file is loaded into one of
// five sets, a heap block an image; an image is put anywhere, first saving
// what it covers into one of twenty slots when asked, so that the
// background can be put back.
//
// Loading into a set that holds images frees them first, and an image or
// set number out of range puts nothing. A missing file, a count outside
// 1-100 or a file shorter than its blocks is the fatal input/output error;
// a heap that cannot give a block is the fatal heap error.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "demo/framework/common/fatal_error.h"
#include "lib/graphics/graph.h"
#include "lib/runtime/dos_calls.h"
#include "platform/dos/program.h"
#include "platform/machine/guest.h"

namespace vt::vtshow {

class ImageSets {
public:
    static constexpr int kSets = 5;
    static constexpr int kImagesPerSet = 100;
    static constexpr int kSlots = 20;

    ImageSets(Guest& g, DosCalls& dos, GuestHeap& heap, FatalErrors& fatal, graphics::Graph& graph)
        : g_(g), dos_(dos), heap_(heap), fatal_(fatal), graph_(graph) {}

    // Every set and slot empty, nothing freed (the program's start).
    void Clear();
    // `set` 1-5, its blocks sized by the driver in use.
    void LoadImageSet(const std::string& fileName, int set);
    // Puts image `image` of `set` at (x, y) with a plain copy; with `slot`
    // 1-20 the rectangle (x, y)-(x + w, y + h) is saved first (w, h: the
    // block's header words), replacing what the slot held.
    void PutSetImage(int x, int y, int set, int image, int slot);
    // Puts slot 1-20's saved background back and frees it; a free slot
    // does nothing.
    void RestoreBackground(int slot);
    // Restores slots 20 down to 1, then frees sets 5 down to 1, each one's
    // images from the last to the first.
    void FreeImages();

    // The loaded block of image `number` of `set` (null when none).
    FarPtr image(int set, int number) const;
    uint16_t count(int set) const;
    // The header words of image `number` of `set` (0, 0 when none).
    graphics::ImageWords words(int set, int number) const;

private:
    struct Image {
        FarPtr block;
        uint16_t size = 0;
    };
    struct Set {
        uint16_t count = 0;
        std::array<Image, kImagesPerSet> images{};
    };
    struct Slot {
        int16_t x = 0, y = 0;
        FarPtr block;
        uint16_t size = 0;
    };

    static bool validSet(int set) { return set >= 1 && set <= kSets; }
    static bool validSlot(int slot) { return slot >= 1 && slot <= kSlots; }
    void freeSet(Set& s);
    FarPtr allocate(uint32_t bytes);

    Guest& g_;
    DosCalls& dos_;
    GuestHeap& heap_;
    FatalErrors& fatal_;
    graphics::Graph& graph_;
    std::array<Set, kSets> sets_{};
    std::array<Slot, kSlots> slots_{};
};

}  // namespace vt::vtshow
