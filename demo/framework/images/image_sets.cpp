/*
 * Loads image files into heap blocks grouped in sets, puts those images on the graphics screen,
 * and saves and restores the backgrounds they cover in slots. LoadImageSet reads a count byte,
 * then each block's six-byte header into a scratch buffer. It sizes the block from that header
 * with the graphics library and reads the rest straight into the new block. PutSetImage can save
 * the covered rectangle into a slot before a plain copy, and RestoreBackground puts it back and
 * frees it.
 */
#include "demo/framework/images/image_sets.h"

namespace vt::vtshow {

namespace {

constexpr uint16_t kBlockHeaderBytes = 6;

}  // namespace

// Drops every record without freeing any block; FreeImages is the call that returns blocks to the
// heap.
void ImageSets::Clear() {
    sets_ = {};
    slots_ = {};
}

FarPtr ImageSets::allocate(uint32_t bytes) {
    auto block = heap_.alloc(bytes);
    // A failed allocation goes to the fatal heap error instead of being returned, so callers use
    // the result unchecked.
    if (!block) fatal_.outOfMemory();
    return *block;
}

void ImageSets::freeSet(Set& s) {
    // Frees from the last counted image to the first and zeroes each record, so a set left
    // half-loaded by a failed read frees only what it recorded.
    for (int i = s.count; i >= 1; --i) {
        Image& image = s.images[size_t(i - 1)];
        heap_.free(image.block);
        image = {};
    }
    s.count = 0;
}

void ImageSets::LoadImageSet(const std::string& fileName, int set) {
    if (!validSet(set)) return;
    Set& s = sets_[size_t(set - 1)];
    // The old images are freed before the file is opened, so a reload that fails leaves the set
    // empty.
    freeSet(s);
    auto handle = dos_.openForReading(fileName);
    if (!handle) fatal_.dosFileError(fileName);
    // The count byte, then each block's header, are read into a small heap
    // buffer first; a short read or a count outside 1-100 ends the program.
    FarPtr head = allocate(kBlockHeaderBytes);
    // Frees the header buffer and closes the file before reporting, so the fatal cleanup finds
    // only blocks recorded in sets.
    auto fail = [&] {
        heap_.free(head);
        dos_.close(*handle);
        fatal_.fileError(fileName, kDiskReadError);
    };
    auto readExactly = [&](FarPtr to, uint32_t bytes) {
        auto got = dos_.read(*handle, to, bytes);
        if (!got || *got != bytes) fail();
    };
    readExactly(head, 1);
    const int n = g_.mem().rd8(head);
    if (n < 1 || n > kImagesPerSet) fail();
    for (int i = 1; i <= n; ++i) {
        readExactly(head, kBlockHeaderBytes);
        // The size depends on the driver in use, which is why graphics must be open; a size under
        // six bytes or a library error fails the load.
        const unsigned size = graph_.blockSize(graphics::readImageWords(g_.mem(), head));
        if (size < kBlockHeaderBytes || graph_.graphResult() != graphics::grOk) fail();
        FarPtr block = allocate(size);
        // The header already read is copied in, so only size - 6 more bytes are read into the
        // block after it.
        g_.mem().copy(block, head, kBlockHeaderBytes);
        // Recorded before the rest is read, so that the images loaded so far
        // are freed with the set whatever happens next.
        s.images[size_t(i - 1)] = {block, uint16_t(size)};
        s.count = uint16_t(i);
        readExactly(block + kBlockHeaderBytes, size - kBlockHeaderBytes);
    }
    heap_.free(head);
    dos_.close(*handle);
}

void ImageSets::PutSetImage(int x, int y, int set, int image, int slot) {
    if (!validSet(set)) return;
    const Set& s = sets_[size_t(set - 1)];
    if (image < 1 || image > s.count) return;
    const FarPtr block = s.images[size_t(image - 1)].block;
    // A slot outside 1-20, such as 0, saves nothing, but the image is still put.
    if (validSlot(slot)) {
        Slot& saved = slots_[size_t(slot - 1)];
        // The slot is emptied before saving, so if imageSize gives under six bytes the slot stays
        // free.
        if (saved.size > 0) heap_.free(saved.block);
        saved = {};
        const graphics::ImageWords w = graphics::readImageWords(g_.mem(), block);
        const unsigned size = graph_.imageSize(x, y, x + w.width, y + w.height);
        if (size >= kBlockHeaderBytes) {
            FarPtr background = allocate(size);
            graph_.getImage(x, y, x + w.width, y + w.height, background);
            saved = {int16_t(x), int16_t(y), background, uint16_t(size)};
        }
    }
    graph_.putImage(x, y, block, graphics::CopyPut);
}

void ImageSets::RestoreBackground(int slot) {
    if (!validSlot(slot)) return;
    Slot& saved = slots_[size_t(slot - 1)];
    if (saved.size == 0) return;
    graph_.putImage(saved.x, saved.y, saved.block, graphics::CopyPut);
    heap_.free(saved.block);
    saved = {};
}

void ImageSets::FreeImages() {
    // Where saves overlap, restoring 20 down to 1 leaves the lowest slot's background on screen.
    // For example, slot 20 saved over slot 1's image is restored first, then slot 1.
    for (int slot = kSlots; slot >= 1; --slot) RestoreBackground(slot);
    for (int set = kSets; set >= 1; --set) freeSet(sets_[size_t(set - 1)]);
}

FarPtr ImageSets::image(int set, int number) const {
    if (!validSet(set)) return {};
    const Set& s = sets_[size_t(set - 1)];
    if (number < 1 || number > s.count) return {};
    return s.images[size_t(number - 1)].block;
}

graphics::ImageWords ImageSets::words(int set, int number) const {
    const FarPtr block = image(set, number);
    return block.isNull() ? graphics::ImageWords{} : graphics::readImageWords(g_.mem(), block);
}

uint16_t ImageSets::count(int set) const { return validSet(set) ? sets_[size_t(set - 1)].count : 0; }

}  // namespace vt::vtshow
