// Processes: the PSP and environment a program gets, termination
// (normal, Ctrl-C, resident), the exit code and the process functions.
#include <algorithm>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

constexpr size_t kMaxEnvironment = 0x8000;
constexpr uint16_t kMinResidentParas = 6;

}  // namespace

std::string Dos::Impl::environmentStrings(uint16_t envSeg) const {
    std::string out;
    if (!envSeg) return out;
    const Memory& mem = m.mem();
    for (size_t i = 0; i < kMaxEnvironment; ++i) {
        char c = char(mem.rd8(FarPtr(envSeg, uint16_t(i))));
        if (c == '\0' && (out.empty() || out.back() == '\0')) break;
        out.push_back(c);
    }
    return out;
}

void Dos::Impl::buildPsp(uint16_t pspSeg, uint16_t paras, uint16_t parent, uint16_t envSeg,
                         const ExecRequest& req) {
    Memory& mem = m.mem();
    PspView psp(mem, pspSeg);
    mem.fill(FarPtr(pspSeg, 0), 0x100, 0);
    psp.set8(PspView::kInt20, 0xCD);
    psp.set8(PspView::kInt20 + 1, 0x20);
    psp.set16(PspView::kTopOfMemory, uint16_t(pspSeg + paras));
    psp.setFar(PspView::kTerminate, m.vector(0x22));
    psp.setFar(PspView::kBreak, m.vector(0x23));
    psp.setFar(PspView::kCriticalError, m.vector(0x24));
    psp.set16(PspView::kParent, parent);
    psp.set16(PspView::kEnvironment, envSeg);
    psp.set16(PspView::kJftSize, PspView::kHandles);
    psp.setFar(PspView::kJftPointer, FarPtr(pspSeg, PspView::kJft));
    psp.setFar(PspView::kPrevious, FarPtr(0xFFFF, 0xFFFF));
    psp.set8(PspView::kDosCall, 0xCD);
    psp.set8(PspView::kDosCall + 1, 0x21);
    psp.set8(PspView::kDosCall + 2, 0xCB);

    // Handles: the parent's, except those opened as not inheritable; the
    // first process gets the standard devices.
    if (parent != pspSeg) {
        inheritHandles(psp, parent, true);
    } else {
        mem.fill(psp.at(PspView::kJft), PspView::kHandles, PspView::kFreeHandle);
        const uint8_t standard[] = {kSftCon, kSftCon, kSftCon, kSftAux, kSftPrn};
        for (uint16_t h = 0; h < 5; ++h) {
            psp.setHandle(h, standard[h]);
            sft.retain(standard[h]);
        }
    }

    // The default FCBs: the caller's, or the tail's first two parameters
    // as the command interpreter parses them.
    if (req.fcbsFromTail) {
        auto fcbs = fcbname::parseTail(req.tail, [this](int d) { return driveExists(d); });
        mem.write(psp.at(PspView::kFcb1), std::vector<uint8_t>(fcbs.first.begin(), fcbs.first.end()));
        mem.write(psp.at(PspView::kFcb2), std::vector<uint8_t>(fcbs.second.begin(), fcbs.second.end()));
    } else {
        auto putFcb = [&](uint16_t off, const std::optional<FarPtr>& src) {
            if (src && !src->isNull()) {
                mem.copy(psp.at(off), *src, 16);
            } else {
                mem.fill(psp.at(uint16_t(off + 1)), 11, ' ');
            }
        };
        putFcb(PspView::kFcb1, req.fcb1);
        putFcb(PspView::kFcb2, req.fcb2);
    }

    size_t len = std::min<size_t>(req.tail.size(), 126);
    psp.set8(PspView::kTail, uint8_t(len));
    for (size_t i = 0; i < len; ++i) psp.set8(uint16_t(PspView::kTail + 1 + i), req.tail[i]);
    psp.set8(uint16_t(PspView::kTail + 1 + len), '\r');
}

// The first 20 handles of process `from` into the PSP's own table, each
// retained: all of them, or (`inherit`) those not opened as private.
void Dos::Impl::inheritHandles(PspView& psp, uint16_t from, bool inherit) {
    Memory& mem = m.mem();
    mem.fill(psp.at(PspView::kJft), PspView::kHandles, PspView::kFreeHandle);
    if (!from) return;
    PspView source(mem, from);
    for (uint16_t h = 0; h < PspView::kHandles && h < source.handleCount(); ++h) {
        uint8_t idx = source.handle(h);
        OpenFile* f = idx == PspView::kFreeHandle ? nullptr : sft.at(idx);
        if (!f || (inherit && (f->mode & OpenFile::kNoInherit))) continue;
        psp.setHandle(h, idx);
        sft.retain(idx);
    }
}

uint16_t Dos::Impl::fcbDriveValidity(uint16_t pspSeg) const {
    const Memory& mem = m.mem();
    auto valid = [&](uint16_t off) {
        uint8_t drive = mem.rd8(FarPtr(pspSeg, off));
        return drive == 0 || driveExists(drive - 1);
    };
    return uint16_t((valid(PspView::kFcb2) ? 0 : 0xFF00) | (valid(PspView::kFcb1) ? 0 : 0x00FF));
}

// 26h (a copy of the current PSP) and 55h (a child's PSP: the handles it
// may inherit, and it becomes current) at `pspSeg`, for a process its
// maker runs itself. Its vectors are those in force; it ends back at its
// terminate address.
void Dos::Impl::copyPsp(uint16_t pspSeg, uint16_t topOfMemory, bool child) {
    Memory& mem = m.mem();
    const uint16_t maker = currentPsp;
    if (maker) mem.copy(FarPtr(pspSeg, 0), FarPtr(maker, 0), 0x100);
    else mem.fill(FarPtr(pspSeg, 0), 0x100, 0);
    PspView psp(mem, pspSeg);
    psp.set16(PspView::kTopOfMemory, topOfMemory);
    psp.setFar(PspView::kTerminate, m.vector(0x22));
    psp.setFar(PspView::kBreak, m.vector(0x23));
    psp.setFar(PspView::kCriticalError, m.vector(0x24));
    psp.set16(PspView::kParent, maker);
    psp.set16(PspView::kJftSize, PspView::kHandles);
    psp.setFar(PspView::kJftPointer, FarPtr(pspSeg, PspView::kJft));
    inheritHandles(psp, maker, child);
    detached[pspSeg] = Detached{maker, false};
    if (child) currentPsp = pspSeg;
}

void Dos::Impl::endProgram(LoadedProgram& lp, const ProgramExit& e, uint16_t parent) {
    uint16_t pspSeg = lp.process.psp;
    PspView psp(m.mem(), pspSeg);
    m.setVector(0x22, psp.far(PspView::kTerminate));
    m.setVector(0x23, psp.far(PspView::kBreak));
    m.setVector(0x24, psp.far(PspView::kCriticalError));
    setExitStatus(e);
    if (e.resident) {
        // Open files stay open and the environment stays unless the program
        // released it; the block shrinks to what the program keeps.
        uint16_t keep = std::max(e.keepParas, kMinResidentParas);
        if (keep < lp.process.blockParas && memory.resize(pspSeg, keep).error == 0)
            lp.process.blockParas = keep;
        return;
    }
    endDetachedChildrenOf(pspSeg);
    closeAllHandles(pspSeg);
    memory.freeOwnedBy(pspSeg);
}

// What 4Dh reports: the code, and how the program ended.
void Dos::Impl::setExitStatus(const ProgramExit& e) {
    lastExitCode = e.code;
    lastExitType = e.resident ? 3 : e.criticalError ? 2 : e.ctrlBreak ? 1 : 0;
}

// The current process ends. A program EXEC ran goes back to its EXEC
// frame; one its maker runs itself (made detached) goes back to its
// terminate address.
void Dos::Impl::terminate(const ProgramExit& e) {
    bool runByExec = !running.empty() && running.back()->process.psp == currentPsp;
    if (!runByExec && detached.count(currentPsp)) endDetached(currentPsp, e);
    if (inProgram()) throw e;
    setExitStatus(e);
}

// INT 20h and 21h 00h end the process whose PSP is the caller's code
// segment (4Ch ends the current one). When that is a process DOS did not
// run itself and not the current one (a debugger made it with 26h and
// jumped to it, its own PSP still current), DOS makes an old-style return:
// the vectors that PSP kept come back and its terminate address is
// reached, while the current process, its files and its memory stay as
// they are. Native code, or code whose segment is no such PSP (an EXE's),
// ends the current program.
void Dos::Impl::terminateCaller(uint16_t codeSegment) {
    const ProgramExit e{0, false, 0};
    if (codeSegment != currentPsp && detached.count(codeSegment)) returnThrough(codeSegment, e);
    terminate(e);
}

// The current process, one DOS did not run itself, ends: its files and
// memory go (unless it stays resident) and its maker is current again. A
// process made by 26h or 55h lives in its maker's memory and may be run
// again (a debugger's second G), so DOS keeps knowing it until its maker
// ends.
void Dos::Impl::endDetached(uint16_t pspSeg, const ProgramExit& e) {
    const Detached process = detached[pspSeg];
    if (!e.resident) {
        closeAllHandles(pspSeg);
        memory.freeOwnedBy(pspSeg);
        if (process.loaded) detached.erase(pspSeg);
    }
    currentPsp = process.maker;
    returnThrough(pspSeg, e);
}

// Goes on at the terminate address in the PSP of the process that ended,
// with the vectors it kept, on the stack of the current process's last
// INT 21h call.
void Dos::Impl::returnThrough(uint16_t pspSeg, const ProgramExit& e) {
    PspView psp(m.mem(), pspSeg);
    const FarPtr back = psp.far(PspView::kTerminate);
    m.setVector(0x22, back);
    m.setVector(0x23, psp.far(PspView::kBreak));
    m.setVector(0x24, psp.far(PspView::kCriticalError));
    setExitStatus(e);
    auto stack = callerStack.find(currentPsp);
    throw ReturnToParent{back, stack != callerStack.end() ? stack->second : FarPtr(m.ss, m.sp), currentPsp};
}

// The processes a program made and left behind end with it.
void Dos::Impl::endDetachedChildrenOf(uint16_t maker) {
    for (auto it = detached.begin(); it != detached.end();) {
        if (it->second.maker != maker) {
            ++it;
            continue;
        }
        closeAllHandles(it->first);
        memory.freeOwnedBy(it->first);
        callerStack.erase(it->first);
        it = detached.erase(it);
    }
    callerStack.erase(maker);
}

bool Dos::Impl::processFunction(Regs& r) {
    switch (r.ah()) {
        case 0x00:
            terminateCaller(r.cs);
            return true;
        case 0x4C:
            terminate(ProgramExit{r.al(), false, 0});
            return true;
        case 0x31:
            terminate(ProgramExit{r.al(), true, r.dx});
            return true;
        case 0x4D:
            // Reported once, as DOS does: a second call gives 0.
            r.ax = uint16_t((lastExitType << 8) | lastExitCode);
            lastExitCode = lastExitType = 0;
            succeed(r);
            return true;
        case 0x50:
            currentPsp = r.bx;
            return true;
        case 0x26:
            copyPsp(r.dx, currentPsp ? PspView(m.mem(), currentPsp).u16(PspView::kTopOfMemory) : 0, false);
            return true;
        case 0x55:
            copyPsp(r.dx, r.si, true);
            return true;
        case 0x51:
        case 0x62:
            r.bx = currentPsp;
            return true;
        case 0x4B:
            execFunction(r);
            return true;
        default:
            return false;
    }
}

// 4Bh: AL 00h runs a program, 01h loads it for the caller to run (its
// start in the parameter block), 03h loads an overlay.
void Dos::Impl::execFunction(Regs& r) {
    Memory& mem = m.mem();
    RecordView params(mem, FarPtr(r.es, r.bx));
    ExecRequest req;
    req.path = mem.readAsciiz(FarPtr(r.ds, r.dx), 128);
    if (r.al() == 0x03) {
        if (uint16_t err = loadOverlay(req.path, params.u16(0), params.u16(2))) fail(r, err);
        else succeed(r);
        return;
    }
    if (r.al() > 0x01) {
        unimplemented(r);
        return;
    }
    req.environment = params.u16(0);
    FarPtr tail = params.far(2);
    uint8_t len = std::min<uint8_t>(mem.rd8(tail), 126);
    req.tail = mem.read(tail + 1, len);
    if (auto cr = std::find(req.tail.begin(), req.tail.end(), uint8_t('\r')); cr != req.tail.end())
        req.tail.erase(cr, req.tail.end());
    req.fcb1 = params.far(6);
    req.fcb2 = params.far(10);
    if (r.al() == 0x01) {
        FarPtr stack, entry;
        if (uint16_t err = loadOnly(req, stack, entry)) {
            fail(r, err);
            return;
        }
        params.setFar(0x0E, stack);
        params.setFar(0x12, entry);
        succeed(r);
        return;
    }
    auto res = execute(req);
    if (res.error) {
        fail(r, res.error);
    } else {
        r.ax = 0;
        succeed(r);
    }
}

}  // namespace vt
