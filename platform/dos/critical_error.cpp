// Critical errors: a drive that is not ready (a diskette drive without a
// diskette) or write-protected (a read-only drive asked for a change). DOS
// puts them to the INT 24h handler, which answers Abort, Retry or Fail:
// the call is made again, returns its error (the extended error then says
// "fail on INT 24h") or ends the program.
#include <string>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

// AH for INT 24h: bit 0 a write, bits 1-2 the area (2 directory, 3 data),
// then the answers DOS allows: Fail and Retry (Ignore is not offered).
constexpr uint8_t kWrite = 0x01, kDirectoryArea = 2 << 1, kDataArea = 3 << 1, kFailAllowed = 0x08,
                  kRetryAllowed = 0x10, kIgnoreAllowed = 0x20;

const char* errorText(uint16_t code) {
    switch (code) {
        case 0: return "Write protect error";
        case 2: return "Not ready";
        default: return "General failure";
    }
}

}  // namespace

uint16_t Dos::Impl::writeProtected(const Drive& d) {
    critical = CriticalError{uint8_t(d.letter - 'A'), 0, true};
    return doserr::kWriteProtect;
}

Dos::Impl::CriticalAnswer Dos::Impl::raiseCriticalError(const CriticalError& e) {
    if (inCriticalHandler) return CriticalAnswer::Fail;  // none inside the handler
    Regs r;
    r.setAh(uint8_t((e.write ? kWrite | kDataArea : kDirectoryArea) | kFailAllowed | kRetryAllowed));
    r.setAl(e.drive);
    r.di = e.code;
    r.bp = kKernelSeg;
    r.si = kernel::kBlockDevice;
    // The handler runs outside DOS: it may ask DOS for the console
    // functions, and may never come back (a program ending itself).
    const uint8_t busy = inDos();
    struct Scope {
        Impl& k;
        uint8_t busy;
        Scope(Impl& impl, uint8_t b) : k(impl), busy(b) {
            k.inCriticalHandler = true;
            k.setCriticalErrorFlag(true);
            k.setInDos(uint8_t(b ? b - 1 : 0));
        }
        ~Scope() {
            k.inCriticalHandler = false;
            k.setCriticalErrorFlag(false);
            k.setInDos(busy);
        }
    } scope(*this, busy);
    m.intr(0x24, r);
    switch (r.al()) {
        case 0: return CriticalAnswer::Fail;  // Ignore is not allowed: it fails
        case 1: return CriticalAnswer::Retry;
        case 3: return CriticalAnswer::Fail;
        default: return CriticalAnswer::Abort;
    }
}

void Dos::Impl::defaultCriticalHandler(Regs& r) {
    if (running.empty() || !running.back()->x86) {
        r.setAl(3);
        return;
    }
    const bool write = r.ah() & kWrite;
    std::string what = std::string("\r\n") + errorText(r.di & 0xFF) + (write ? " writing" : " reading") +
                       " drive " + char('A' + r.al()) + "\r\n";
    std::string question = "Abort, Retry";
    if (r.ah() & kIgnoreAllowed) question += ", Ignore";
    if (r.ah() & kFailAllowed) question += ", Fail";
    console.put(what);
    for (;;) {
        console.put(question + "?");
        uint8_t key = uint8_t(console.getKey() & 0xDF);
        if (key >= 'A' && key <= 'Z') console.put(key);
        console.put("\r\n");
        if (key == 'A') return r.setAl(2);
        if (key == 'R') return r.setAl(1);
        if (key == 'I' && (r.ah() & kIgnoreAllowed)) return r.setAl(0);
        if (key == 'F' && (r.ah() & kFailAllowed)) return r.setAl(3);
    }
}

}  // namespace vt
