#include "demo/framework/common/fatal_error.h"

#include <utility>

namespace vt::vtshow {

void FatalErrors::fileError(const std::string& name, uint8_t error) {
    end(name + (error == kFileNotFound ? ": file not found." : ": disk read error."), error);
}

void FatalErrors::outOfMemory() { end("Not enough memory.", kHeapOverflow); }

void FatalErrors::end(const std::string& line, uint8_t exitCode) {
    // The cleanup may itself fail fatally; it runs once.
    if (auto cleanup = std::exchange(cleanup_, nullptr)) cleanup();
    dos_.print(line + "\r\n");
    Regs r;
    r.ax = uint16_t(0x4C00 | exitCode);
    g_.intr(0x21, r);
    g_.fault("VTSHOW did not end at INT 21h 4Ch");
    // fault() throws; its [[noreturn]] does not reach the compiler through
    // the virtual call.
    __builtin_unreachable();
}

}  // namespace vt::vtshow
