/*
 * Takes a zeroed heap block at construction, frees it at destruction, and each show copies all of
 * it to text video.
 */
#include "demo/framework/offscreen_text.h"

namespace vt::vtshow {

OffscreenText::OffscreenText(Framework& fw, uint16_t bytes) : fw_(fw), bytes_(bytes) {
    auto block = fw.process.heap.alloc(bytes);
    if (!block) fw.fatal.outOfMemory();
    at_ = *block;
    // Zero-filled so cells nobody draws are 0 rather than old heap bytes.
    fw.g.mem().fill(at_, bytes, 0);
}

OffscreenText::~OffscreenText() { fw_.process.heap.free(at_); }

void OffscreenText::show() { fw_.g.mem().copy(fw_.display.TextVideo, at_, bytes_); }

}  // namespace vt::vtshow
