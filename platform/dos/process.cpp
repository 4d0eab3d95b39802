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
    mem.fill(psp.at(PspView::kJft), PspView::kHandles, PspView::kFreeHandle);
    if (parent != pspSeg) {
        PspView from(mem, parent);
        for (uint16_t h = 0; h < PspView::kHandles && h < from.handleCount(); ++h) {
            uint8_t idx = from.handle(h);
            OpenFile* f = idx == PspView::kFreeHandle ? nullptr : sft.at(idx);
            if (!f || (f->mode & OpenFile::kNoInherit)) continue;
            psp.setHandle(h, idx);
            sft.retain(idx);
        }
    } else {
        const uint8_t standard[] = {kSftCon, kSftCon, kSftCon, kSftAux, kSftPrn};
        for (uint16_t h = 0; h < 5; ++h) {
            psp.setHandle(h, standard[h]);
            sft.retain(standard[h]);
        }
    }

    auto putFcb = [&](uint16_t off, const std::optional<FarPtr>& src) {
        if (src && !src->isNull()) {
            mem.copy(psp.at(off), *src, 16);
        } else {
            mem.fill(psp.at(uint16_t(off + 1)), 11, ' ');
        }
    };
    putFcb(PspView::kFcb1, req.fcb1);
    putFcb(PspView::kFcb2, req.fcb2);

    size_t len = std::min<size_t>(req.tail.size(), 126);
    psp.set8(PspView::kTail, uint8_t(len));
    for (size_t i = 0; i < len; ++i) psp.set8(uint16_t(PspView::kTail + 1 + i), req.tail[i]);
    psp.set8(uint16_t(PspView::kTail + 1 + len), '\r');
}

void Dos::Impl::endProgram(LoadedProgram& lp, const ProgramExit& e, uint16_t parent) {
    uint16_t pspSeg = lp.process.psp;
    PspView psp(m.mem(), pspSeg);
    m.setVector(0x22, psp.far(PspView::kTerminate));
    m.setVector(0x23, psp.far(PspView::kBreak));
    m.setVector(0x24, psp.far(PspView::kCriticalError));
    lastExitCode = e.code;
    if (e.resident) {
        // Open files stay open and the environment stays unless the program
        // released it; the block shrinks to what the program keeps.
        lastExitType = 3;
        uint16_t keep = std::max(e.keepParas, kMinResidentParas);
        if (keep < lp.process.blockParas && memory.resize(pspSeg, keep).error == 0)
            lp.process.blockParas = keep;
        return;
    }
    lastExitType = e.ctrlBreak ? 1 : 0;
    closeAllHandles(pspSeg);
    memory.freeOwnedBy(pspSeg);
}

void Dos::Impl::terminate(const ProgramExit& e) {
    if (inProgram()) throw e;
    lastExitCode = e.code;
    lastExitType = e.resident ? 3 : e.ctrlBreak ? 1 : 0;
}

bool Dos::Impl::processFunction(Regs& r) {
    switch (r.ah()) {
        case 0x00:
            terminate(ProgramExit{0, false, 0});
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
        case 0x51:
        case 0x62:
            r.bx = currentPsp;
            return true;
        case 0x4B: {
            if (r.al() != 0x00) {
                unimplemented(r);
                return true;
            }
            Memory& mem = m.mem();
            RecordView params(mem, FarPtr(r.es, r.bx));
            ExecRequest req;
            req.path = mem.readAsciiz(FarPtr(r.ds, r.dx), 128);
            req.environment = params.u16(0);
            FarPtr tail = params.far(2);
            uint8_t len = std::min<uint8_t>(mem.rd8(tail), 126);
            req.tail = mem.read(tail + 1, len);
            if (auto cr = std::find(req.tail.begin(), req.tail.end(), uint8_t('\r')); cr != req.tail.end())
                req.tail.erase(cr, req.tail.end());
            req.fcb1 = params.far(6);
            req.fcb2 = params.far(10);
            auto res = execute(req);
            if (res.error) {
                fail(r, res.error);
            } else {
                r.ax = 0;
                succeed(r);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vt
