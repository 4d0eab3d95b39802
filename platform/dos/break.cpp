// Ctrl-C and Ctrl-Break: DOS looks for them while it reads the console,
// while it writes to it, and with BREAK ON at every call; the call is
// abandoned and INT 23h decides: its default ends the program, a program's
// own handler lets it go on (IRET, or RETF with CF clear) or ends it (RETF
// with CF set).
#include "platform/dos/kernel.h"

namespace vt {

void Dos::Impl::checkBreak() {
    if (!breakRequested && !console.takeCtrlC()) return;
    breakRequested = false;
    throw ConsoleBreak{};
}

bool Dos::Impl::breakHandlerContinues(Regs& r) {
    breakRequested = false;
    console.put("^C\r\n");
    // The handler runs outside DOS: a program's handler may call DOS again.
    const uint8_t busy = inDos();
    setInDos(0);
    struct Restore {
        Impl& k;
        uint8_t busy;
        ~Restore() { k.setInDos(busy); }
    } restore{*this, busy};
    r.setCf(false);
    m.intr(0x23, r);
    return !r.cf();
}

// DOS's own INT 23h ends the program; the command interpreter the machine
// booted (the first process, its own parent) has nowhere to end to, and
// its call goes on.
void Dos::Impl::defaultBreakHandler(Regs& r) {
    const bool root = running.size() == 1 && running.front()->process.psp == currentPsp;
    if (root) {
        r.setCf(false);
        return;
    }
    terminate(ProgramExit{0, false, 0, true});
}

}  // namespace vt
