/*
 * Construction saves the caller's SS:SP and loads the routine's stack; destruction restores them,
 * setting then clearing the optional in-use flag.
 */
#include "lib/residency/own_stack.h"

namespace vt {

OwnStack::OwnStack(Guest& g, FarPtr top, bool* inUse) : g_(g), callerSs_(g.ss), callerSp_(g.sp), inUse_(inUse) {
    if (inUse_) *inUse_ = true;
    g_.ss = top.seg;
    g_.sp = top.off;
}

OwnStack::~OwnStack() {
    g_.ss = callerSs_;
    g_.sp = callerSp_;
    if (inUse_) *inUse_ = false;
}

}  // namespace vt
