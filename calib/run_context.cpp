#include "calib/run_context.h"

namespace vt::vtalign {

void exitProgram(Guest& g, uint8_t code) {
    Regs r;
    r.ax = uint16_t(0x4C00 | code);
    g.intr(0x21, r);
    g.fault("VTALIGN: DOS did not end the program");
    __builtin_unreachable();
}

}  // namespace vt::vtalign
