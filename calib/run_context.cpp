/*
 * Reads menu keys and ends the program through DOS.
 */
#include "calib/run_context.h"

#include <cctype>

namespace vt::vtalign {

int ReadMenuKey(Console& console) {
    char c = console.ReadKey();
    // A zero first byte marks an extended key; negating its second code keeps it apart.
    if (c == 0) return -int(uint8_t(console.ReadKey()));
    return std::toupper(static_cast<unsigned char>(c));
}

void exitProgram(Guest& g, uint8_t code) {
    Regs r;
    r.ax = uint16_t(0x4C00 | code);
    g.intr(0x21, r);
    g.fault("VTALIGN: DOS did not end the program");
    __builtin_unreachable();
}

}  // namespace vt::vtalign
