// INT 21h memory functions: allocate, free, resize, allocation strategy.
#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

bool Dos::Impl::memoryFunction(Regs& r) {
    switch (r.ah()) {
        case 0x48: {
            auto res = memory.allocate(r.bx, currentPsp ? currentPsp : MemoryChain::kOwnerDos);
            if (res.error) {
                fail(r, res.error);
                r.bx = res.largest;
            } else {
                r.ax = res.segment;
                succeed(r);
            }
            return true;
        }
        case 0x49: {
            // Freeing a resident program's block ends its residency: its
            // routines go with the memory, its object at the next safe point.
            // A block DOS refuses to free keeps both.
            uint16_t err = memory.free(r.es);
            if (err) {
                fail(r, err);
            } else {
                bury(r.es);
                succeed(r);
            }
            return true;
        }
        case 0x4A: {
            auto res = memory.resize(r.es, r.bx);
            if (res.error) {
                fail(r, res.error);
                r.bx = res.largest;
            } else {
                succeed(r);
            }
            return true;
        }
        case 0x58:
            if (r.al() == 0) {
                r.ax = uint16_t(memory.strategy());
                succeed(r);
            } else if (r.al() == 1 && (r.bl() & 0x3F) <= 2) {
                memory.setStrategy(MemoryChain::Strategy(r.bl() & 0x3F));
                succeed(r);
            } else if (r.al() == 2) {
                r.setAl(0);  // upper memory is never linked in
                succeed(r);
            } else {
                fail(r, doserr::kInvalidFunction);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace vt
