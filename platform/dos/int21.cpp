// INT 21h dispatch and the system functions: vectors, version, date and
// time, break flag, DTA, extended error.
#include <cstdio>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

void Dos::Impl::int21(Regs& r) {
    if (standardIoFunction(r) || consoleFunction(r) || fileFunction(r) || directoryFunction(r) ||
        memoryFunction(r) || processFunction(r) || systemFunction(r))
        return;
    unimplemented(r);
}

void Dos::Impl::unimplemented(Regs& r) {
    // A function this DOS does not offer fails as DOS fails an unknown one.
    // The debug log hears of it once per function while a program runs, so a
    // program asking in a loop does not flood it.
    uint16_t ax = r.ax;
    fail(r, doserr::kInvalidFunction);
    if (!debugLog || !unimplementedSeen.insert(uint8_t(ax >> 8)).second) return;
    char line[80];
    std::snprintf(line, sizeof line, "INT 21h function %02Xh (AX=%04Xh) is not implemented, called by ",
                  unsigned(ax >> 8), unsigned(ax));
    debugLog(line + (running.empty() ? std::string("no program") : running.back()->name) + ": error 1");
}

bool Dos::Impl::systemFunction(Regs& r) {
    switch (r.ah()) {
        case 0x0D:  // disk reset: nothing is cached
            return true;
        case 0x1A:
            dta = FarPtr(r.ds, r.dx);
            return true;
        case 0x2F:
            r.es = dta.seg;
            r.bx = dta.off;
            return true;
        case 0x25:
            m.setVector(r.al(), FarPtr(r.ds, r.dx));
            return true;
        case 0x35: {
            FarPtr v = m.vector(r.al());
            r.es = v.seg;
            r.bx = v.off;
            return true;
        }
        case 0x2A: {
            DosDateTime t = clock.at(m.now());
            r.cx = uint16_t(t.year);
            r.setDh(uint8_t(t.month));
            r.setDl(uint8_t(t.day));
            r.setAl(uint8_t(t.weekday));
            return true;
        }
        case 0x2B:
            r.setAl(clock.setDate(r.cx, r.dh(), r.dl(), m.now()) ? 0x00 : 0xFF);
            return true;
        case 0x2C: {
            DosDateTime t = clock.at(m.now());
            r.setCh(uint8_t(t.hour));
            r.setCl(uint8_t(t.minute));
            r.setDh(uint8_t(t.second));
            r.setDl(uint8_t(t.hundredths));
            return true;
        }
        case 0x2D:
            r.setAl(clock.setTime(r.ch(), r.cl(), r.dh(), r.dl(), m.now()) ? 0x00 : 0xFF);
            return true;
        case 0x2E:
            verifyFlag = r.al() & 1;
            return true;
        case 0x54:
            r.setAl(verifyFlag);
            return true;
        case 0x30:
            r.setAl(settings.versionMajor);
            r.setAh(settings.versionMinor);
            r.bx = 0xFF00;  // OEM: Microsoft; serial number 0
            r.cx = 0;
            return true;
        case 0x33:
            switch (r.al()) {
                case 0x00: r.setDl(breakChecking ? 1 : 0); break;
                case 0x01: breakChecking = r.dl() != 0; break;
                case 0x05: r.setDl(uint8_t(drives.currentIndex() + 1)); break;  // boot drive
                case 0x06:
                    r.bx = uint16_t((settings.versionMinor << 8) | settings.versionMajor);
                    r.dx = 0;
                    break;
                default: r.setAl(0xFF); break;
            }
            return true;
        case 0x52:  // list of lists: the word before ES:BX is the first MCB
            r.es = kKernelSeg;
            r.bx = kListOfLists;
            return true;
        case 0x59:
            r.ax = lastError;
            r.bx = 0x0D01;  // class: unknown; action: retry
            r.setCh(1);
            return true;
        default:
            return false;
    }
}

}  // namespace vt
