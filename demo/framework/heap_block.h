// A block of the program's heap that a section keeps while it runs (a
// strip of the screen saved for scrolling, a table handed to the BIOS),
// freed when the owner goes, on every way out. A heap that cannot give it
// is the fatal heap error.
#pragma once

#include <cstdint>

#include "demo/framework/framework.h"

namespace vt::vtshow {

class HeapBlock {
public:
    HeapBlock(Framework& fw, uint32_t bytes) : heap_(fw.process.heap) {
        auto block = heap_.alloc(bytes);
        if (!block) fw.fatal.outOfMemory();
        at_ = *block;
    }
    // Freeing is the heap's own bookkeeping, so it is safe while the
    // program unwinds too.
    ~HeapBlock() { heap_.free(at_); }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;

    FarPtr at() const { return at_; }

private:
    GuestHeap& heap_;
    FarPtr at_;
};

}  // namespace vt::vtshow
