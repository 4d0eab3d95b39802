// Processes: EXEC of native program files, the PSP and environment they
// get, termination (normal, Ctrl-C, resident) and the exit code.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"
#include "platform/dos/program_loader.h"

namespace vt {

namespace {

// A program's load image fits in conventional memory; the rest of a
// longer file (overlays) is not read.
constexpr size_t kMaxProgramFile = 0xA0000;
constexpr size_t kMaxEnvironment = 0x8000;
constexpr uint16_t kRootEnvironmentParas = 32;  // room for the shell's SET
constexpr uint16_t kMinResidentParas = 6;

std::string baseName(const std::string& dosPath) {
    std::string name = dosPath.substr(dosPath.find_last_of('\\') + 1);
    return name.substr(0, name.find('.'));
}

bool hasComExtension(const std::string& dosPath) {
    std::string ext = dosPath.size() >= 4 ? dosPath.substr(dosPath.size() - 4) : "";
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".COM";
}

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

namespace {

// A real program's x86 code, started where its file says with DS and ES on
// its PSP; it ends through the DOS's exit services (or INT 20h reached by a
// .COM's final RET), which unwind out of startX86 as from native code.
class X86Program : public Program {
public:
    explicit X86Program(ProgramStart start) : start_(start) {}
    int main(Guest& g, Process& p) override {
        Regs r;
        r.ds = r.es = p.psp;
        g.startX86(r, start_.entry, start_.stack);
        return r.al();
    }

private:
    ProgramStart start_;
};

}  // namespace

Dos::Impl::ExecResult Dos::Impl::execute(const ExecRequest& req) {
    Resolution res = drives.resolve(req.path);
    if (res.error) return {std::nullopt, res.error};
    if (res.path.device || !res.path.host) return {std::nullopt, doserr::kFileNotFound};
    auto attrib = drives.attributes().get(*res.path.host);
    if (!attrib || (*attrib & dosattr::kDirectory)) return {std::nullopt, doserr::kAccessDenied};

    std::ifstream in(*res.path.host, std::ios::binary);
    if (!in) return {std::nullopt, doserr::kAccessDenied};
    std::vector<uint8_t> image;
    image.resize(kMaxProgramFile);
    in.read(reinterpret_cast<char*>(image.data()), std::streamsize(image.size()));
    image.resize(size_t(in.gcount()));

    // A native program file names its program; any other file is a real
    // program, a .COM image or an MZ executable.
    auto nativeName = ProgramRegistry::programInImage(image);
    const ProgramEntry* entry = nativeName ? registry.find(*nativeName) : nullptr;
    if (nativeName && (!entry || !entry->create)) return {std::nullopt, doserr::kInvalidFormat};
    LoadPlan plan;
    if (!entry && req.nativeOnly) return {std::nullopt, doserr::kInvalidFormat};
    if (!entry) {
        // An MZ file loads whatever its name; anything else is a .COM image
        // only in a file named so (a text file started by mistake is no
        // program, not code to run).
        if (!isExecutableImage(image) && !hasComExtension(res.path.dosPath()))
            return {std::nullopt, doserr::kInvalidFormat};
        auto planned = planProgram(image);
        if (planned.error) return {std::nullopt, planned.error};
        plan = std::move(planned.plan);
    }

    // The environment: a copy of the parent's (or the one given), then the
    // word 1 and the program's full path after the double NUL.
    std::string dosPath = res.path.dosPath();
    uint16_t parent = currentPsp;
    uint16_t source = req.environment ? req.environment
                                      : parent ? PspView(m.mem(), parent).u16(PspView::kEnvironment) : 0;
    std::string env = environmentStrings(source);
    if (!parent && !req.environment) env = "COMSPEC=" + dosPath + std::string(1, '\0');
    std::string block = env + std::string(1, '\0') + std::string("\x01\x00", 2) + dosPath + std::string(1, '\0');
    uint16_t envParas = uint16_t((block.size() + 15) / 16);
    if (!parent) envParas = std::max(envParas, kRootEnvironmentParas);

    auto envBlock = memory.allocate(envParas, MemoryChain::kOwnerDos);
    if (envBlock.error) return {std::nullopt, envBlock.error};
    uint16_t envSeg = envBlock.segment;
    m.mem().fill(FarPtr(envSeg, 0), size_t(envParas) * 16, 0);
    m.mem().write(FarPtr(envSeg, 0), std::vector<uint8_t>(block.begin(), block.end()));

    // A native program is like an EXE asking for FFFFh paragraphs: the
    // largest free block. A real one gets what its header asks for.
    BlockChoice choice = entry ? BlockChoice{memory.largestFree(), 0} : chooseBlock(plan, memory.largestFree());
    if (entry && choice.paras < kPspParas + entry->dataParas) choice.error = doserr::kInsufficientMemory;
    if (choice.error) {
        memory.free(envSeg);
        return {std::nullopt, choice.error};
    }
    uint16_t paras = choice.paras;
    uint16_t pspSeg = memory.allocate(paras, MemoryChain::kOwnerDos).segment;
    memory.setOwner(pspSeg, pspSeg);
    memory.setOwner(envSeg, pspSeg);
    memory.setName(pspSeg, baseName(dosPath));
    buildPsp(pspSeg, paras, parent ? parent : pspSeg, envSeg, req);

    auto lp = std::make_unique<LoadedProgram>();
    Process& p = lp->process;
    p.psp = pspSeg;
    p.blockParas = paras;
    p.path = dosPath;
    if (entry) {
        p.data = FarPtr(uint16_t(pspSeg + kPspParas), 0);
        p.dataParas = entry->dataParas;
        p.heap = GuestHeap(uint16_t(pspSeg + kPspParas + entry->dataParas), uint16_t(pspSeg + paras));
        m.mem().fill(p.data, size_t(p.dataParas) * 16, 0);
        lp->program = entry->create();
        lp->name = *nativeName;
    } else {
        // The program's memory is its own: no data area, no heap of ours.
        p.data = FarPtr(uint16_t(pspSeg + kPspParas), 0);
        p.heap = GuestHeap(uint16_t(pspSeg + paras), uint16_t(pspSeg + paras));
        lp->program = std::make_unique<X86Program>(loadProgram(m.mem(), plan, image, pspSeg, paras));
        lp->name = baseName(dosPath);
    }

    FarPtr savedDta = dta;
    unimplementedSeen.clear();
    currentPsp = pspSeg;
    dta = FarPtr(pspSeg, PspView::kTail);
    running.push_back(lp.get());
    m.setRunningProgram(lp->name);
    // However the program's frame is left (a machine halt unwinds it too),
    // the caller's context comes back, and the machine names the caller as
    // the program that runs.
    struct Restore {
        Impl& k;
        uint16_t psp;
        FarPtr dta;
        bool done = false;
        void operator()() {
            if (done) return;
            done = true;
            k.running.pop_back();
            k.m.setRunningProgram(k.running.empty() ? "" : k.running.back()->name);
            k.currentPsp = psp;
            k.dta = dta;
        }
        ~Restore() { (*this)(); }
    } restore{*this, parent, savedDta};

    ProgramExit outcome;
    try {
        outcome.code = uint8_t(lp->program->main(m, p));
    } catch (const ProgramExit& e) {
        outcome = e;
    } catch (const GuestFault& f) {
        console.put("\r\n" + lp->name + " stopped by a guest fault: " + f.what() + "\r\n");
        outcome = ProgramExit{255, false, 0};
    }
    currentPsp = pspSeg;  // the program may have switched PSPs (50h)
    endProgram(*lp, outcome, parent);
    if (outcome.resident) residents[pspSeg] = std::move(lp);
    restore();
    lp.reset();
    flushGraveyard();
    return {outcome.code, 0};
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
