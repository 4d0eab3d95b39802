// INT 21h: the call itself (InDOS, Ctrl-C, critical errors), the dispatch
// to the groups of functions, and the system functions: vectors, version,
// date and time, break flag, DTA, InDOS, switch character, extended error.
#include <cstdio>

#include "platform/dos/dos_errors.h"
#include "platform/dos/error_info.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

// Functions a resident program may call at any time: DOS does not count
// itself busy for them.
bool countsAsInDos(uint8_t ah) { return ah != 0x33 && ah != 0x50 && ah != 0x51 && ah != 0x62 && ah != 0x64; }

// The character functions look for Ctrl-C themselves; with BREAK ON every
// other call does at its start.
bool checksBreakOnEntry(uint8_t ah) { return ah > 0x0C && countsAsInDos(ah); }

constexpr uint8_t kSwitchCharacter = '/';

}  // namespace

uint8_t Dos::Impl::inDos() const { return m.mem().rd8(FarPtr(kKernelSeg, kernel::kInDos)); }
// Written on every call: straight into plain memory, since no code is
// ever translated from the kernel's data (a write through Memory would
// have the processor look for some after each call).
void Dos::Impl::setInDos(uint8_t v) { *m.mem().rawMutable(FarPtr(kKernelSeg, kernel::kInDos).linear()) = v; }
void Dos::Impl::setCriticalErrorFlag(bool on) {
    m.mem().wr8(FarPtr(kKernelSeg, kernel::kCriticalErrorFlag), on ? 1 : 0);
}

// DOS is busy (InDOS) for the whole call, a resident program's interrupt
// routine can tell. Ctrl-C abandons the call for INT 23h, which has it made
// again (with the registers the handler left) or ends the program; a
// critical error the function met goes to INT 24h once it has returned,
// whose answer retries it, fails it or ends the program.
void Dos::Impl::int21(Regs& r) {
    struct InDosScope {
        Impl& k;
        bool counted;
        ~InDosScope() {
            if (counted) k.setInDos(uint8_t(k.inDos() - 1));
        }
    } scope{*this, countsAsInDos(r.ah())};
    if (scope.counted) setInDos(uint8_t(inDos() + 1));
    if (!detached.empty()) callerStack[currentPsp] = FarPtr(m.ss, m.sp);

    Regs call = r;
    for (;;) {
        critical.reset();
        try {
            dispatch(r);
        } catch (const ConsoleBreak&) {
            r = call;
            if (!breakHandlerContinues(r)) {
                terminate(ProgramExit{0, false, 0, true});
                return;  // no program to end (a call from outside any program)
            }
            call = r;
            continue;
        }
        if (!critical) return;
        CriticalError e = *critical;
        critical.reset();
        switch (raiseCriticalError(e)) {
            case CriticalAnswer::Retry:
                r = call;
                continue;
            case CriticalAnswer::Abort:
                terminate(ProgramExit{0, false, 0, false, true});
                return;
            default:
                lastError = doserr::kFailOnInt24;
                return;
        }
    }
}

void Dos::Impl::dispatch(Regs& r) {
    if (breakChecking && checksBreakOnEntry(r.ah())) checkBreak();
    if (standardIoFunction(r) || consoleFunction(r) || fileFunction(r) || directoryFunction(r) || memoryFunction(r) ||
        processFunction(r) || systemFunction(r) || countryFunction(r) || driveInfoFunction(r) || fcbFunction(r))
        return;
    unimplemented(r);
}

void Dos::Impl::noteError(uint16_t error) {
    lastError = error;
    if (error == doserr::kDriveNotReady) critical = CriticalError{uint8_t(drives.notReadyDrive()), 2, false};
}

void Dos::Impl::unimplemented(Regs& r) {
    // A function this DOS does not offer fails as DOS fails an unknown one.
    // The debug log hears of it once per function (per subfunction where
    // the subfunction is what a program needs) while a program runs, so a
    // program asking in a loop does not flood it.
    const uint16_t ax = r.ax;
    const uint8_t ah = uint8_t(ax >> 8);
    const bool bySubfunction = ah == 0x44 || ah == 0x4B;
    fail(r, doserr::kInvalidFunction);
    if (!debugLog || !unimplementedSeen.insert(bySubfunction ? ax : uint16_t(ah << 8)).second) return;
    char line[96];
    if (bySubfunction)
        std::snprintf(line, sizeof line, "INT 21h function %02Xh subfunction %02Xh (AX=%04Xh) is not implemented, called by ",
                      unsigned(ah), unsigned(ax & 0xFF), unsigned(ax));
    else
        std::snprintf(line, sizeof line, "INT 21h function %02Xh (AX=%04Xh) is not implemented, called by ",
                      unsigned(ah), unsigned(ax));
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
                case 0x02: {  // set, answering the state before
                    bool before = breakChecking;
                    breakChecking = r.dl() != 0;
                    r.setDl(before ? 1 : 0);
                    break;
                }
                case 0x05: r.setDl(uint8_t(drives.currentIndex() + 1)); break;  // boot drive
                case 0x06:
                    r.bx = uint16_t((settings.versionMinor << 8) | settings.versionMajor);
                    r.dx = 0;
                    break;
                default: r.setAl(0xFF); break;
            }
            return true;
        case 0x34:
            r.es = kKernelSeg;
            r.bx = kernel::kInDos;
            return true;
        case 0x37:
            // The switch character is '/': it can be asked for, and setting
            // it is accepted and changes nothing, as in DOS 5. AL 2 and 3 are
            // the /DEV prefix of DOS 2: devices need none.
            switch (r.al()) {
                case 0x00: r.setDl(kSwitchCharacter); r.setAl(0); break;
                case 0x01: r.setAl(0); break;
                case 0x02: r.setDl(0xFF); r.setAl(0); break;
                case 0x03: r.setAl(0); break;
                default: r.setAl(0xFF); break;
            }
            return true;
        case 0x52:  // list of lists: the word before ES:BX is the first MCB
            r.es = kKernelSeg;
            r.bx = kListOfLists;
            return true;
        case 0x59: {
            doserr::ErrorInfo info = doserr::errorInfo(lastError);
            r.ax = lastError;
            r.setBh(info.errorClass);
            r.setBl(info.action);
            r.setCh(info.locus);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vt
