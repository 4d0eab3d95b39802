// EXEC: a program file read and told apart (native program file, .COM
// image, MZ executable), its environment, its memory block and PSP, its
// program object, and its run with the caller's context put back after it.
#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

// A program's load image fits in conventional memory; the rest of a
// longer file (overlays) is not read.
constexpr size_t kMaxProgramFile = 0xA0000;
constexpr uint16_t kRootEnvironmentParas = 32;  // room for the shell's SET

std::string baseName(const std::string& dosPath) {
    std::string name = dosPath.substr(dosPath.find_last_of('\\') + 1);
    return name.substr(0, name.find('.'));
}

bool hasComExtension(const std::string& dosPath) {
    std::string ext = dosPath.size() >= 4 ? dosPath.substr(dosPath.size() - 4) : "";
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".COM";
}

// A real program's x86 code, started where its file says with DS and ES on
// its PSP and AX saying whether its default FCBs' drives are there; it ends
// through the DOS's exit services (or INT 20h reached by a .COM's final
// RET), which unwind out of startX86 as from native code. A process it
// made and ran itself (a debugger's) that ends comes back here to go on at
// its terminate address.
class X86Program : public Program {
public:
    X86Program(ProgramStart start, uint16_t ax) : start_(start), ax_(ax) {}
    int main(Guest& g, Process& p) override {
        Regs r;
        r.ax = ax_;
        r.ds = r.es = p.psp;
        FarPtr entry = start_.entry, stack = start_.stack;
        for (;;) {
            try {
                g.startX86(r, entry, stack);
                return r.al();
            } catch (const ReturnToParent& back) {
                r = Regs();
                r.ds = r.es = back.parentPsp;
                entry = back.terminateAddress;
                stack = back.stack;
            }
        }
    }

private:
    ProgramStart start_;
    uint16_t ax_;
};

}  // namespace

uint16_t Dos::Impl::readProgramFile(const ExecRequest& req, ProgramFile& file) {
    Resolution res = drives.resolve(req.path);
    if (res.error) return res.error;
    if (res.path.device || !res.path.host) return doserr::kFileNotFound;
    auto attrib = drives.attributes().get(*res.path.host);
    if (!attrib || (*attrib & dosattr::kDirectory)) return doserr::kAccessDenied;

    std::ifstream in(*res.path.host, std::ios::binary);
    if (!in) return doserr::kAccessDenied;
    file.bytes.resize(kMaxProgramFile);
    in.read(reinterpret_cast<char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
    file.bytes.resize(size_t(in.gcount()));
    file.dosPath = res.path.dosPath();
    return 0;
}

// A native program file names its program; any other file is a real
// program, a .COM image or an MZ executable.
uint16_t Dos::Impl::classifyProgram(const ExecRequest& req, ProgramFile& file) {
    auto nativeName = ProgramRegistry::programInImage(file.bytes);
    file.native = nativeName ? registry.find(*nativeName) : nullptr;
    if (nativeName && (!file.native || !file.native->create)) return doserr::kInvalidFormat;
    if (file.native) {
        file.nativeName = *nativeName;
        return 0;
    }
    if (req.nativeOnly) return doserr::kInvalidFormat;
    // An MZ file loads whatever its name; anything else is a .COM image
    // only in a file named so (a text file started by mistake is no
    // program, not code to run).
    if (!isExecutableImage(file.bytes) && !hasComExtension(file.dosPath)) return doserr::kInvalidFormat;
    auto planned = planProgram(file.bytes);
    file.plan = std::move(planned.plan);
    return planned.error;
}

// The environment: a copy of the parent's (or the one given), then the
// word 1 and the program's full path after the double NUL.
uint16_t Dos::Impl::buildEnvironment(const ExecRequest& req, const std::string& dosPath, uint16_t& envSeg) {
    uint16_t parent = currentPsp;
    uint16_t source = req.environment ? req.environment
                                      : parent ? PspView(m.mem(), parent).u16(PspView::kEnvironment) : 0;
    std::string env = environmentStrings(source);
    if (!parent && !req.environment) env = "COMSPEC=" + dosPath + std::string(1, '\0');
    std::string block = env + std::string(1, '\0') + std::string("\x01\x00", 2) + dosPath + std::string(1, '\0');
    uint16_t envParas = uint16_t((block.size() + 15) / 16);
    if (!parent) envParas = std::max(envParas, kRootEnvironmentParas);

    auto envBlock = memory.allocate(envParas, MemoryChain::kOwnerDos);
    if (envBlock.error) return envBlock.error;
    envSeg = envBlock.segment;
    m.mem().fill(FarPtr(envSeg, 0), size_t(envParas) * 16, 0);
    m.mem().write(FarPtr(envSeg, 0), std::vector<uint8_t>(block.begin(), block.end()));
    return 0;
}

// A native program is like an EXE asking for FFFFh paragraphs: the largest
// free block. A real one gets what its header asks for. The block and the
// environment belong to the new PSP, built at the block's start.
uint16_t Dos::Impl::allocateProcess(const ProgramFile& file, uint16_t envSeg, const ExecRequest& req,
                                    uint16_t& pspSeg, uint16_t& paras) {
    BlockChoice choice = file.native ? BlockChoice{memory.largestFree(), 0} : chooseBlock(file.plan, memory.largestFree());
    if (file.native && choice.paras < kPspParas + file.native->dataParas) choice.error = doserr::kInsufficientMemory;
    if (choice.error) return choice.error;
    paras = choice.paras;
    auto block = memory.allocate(paras, MemoryChain::kOwnerDos);
    if (block.error) return block.error;
    pspSeg = block.segment;
    memory.setOwner(pspSeg, pspSeg);
    memory.setOwner(envSeg, pspSeg);
    memory.setName(pspSeg, baseName(file.dosPath));
    uint16_t parent = currentPsp;
    buildPsp(pspSeg, paras, parent ? parent : pspSeg, envSeg, req);
    return 0;
}

std::unique_ptr<LoadedProgram> Dos::Impl::createProgram(const ProgramFile& file, uint16_t pspSeg, uint16_t paras) {
    auto lp = std::make_unique<LoadedProgram>();
    Process& p = lp->process;
    p.psp = pspSeg;
    p.blockParas = paras;
    p.path = file.dosPath;
    p.data = FarPtr(uint16_t(pspSeg + kPspParas), 0);
    if (file.native) {
        p.dataParas = file.native->dataParas;
        p.heap = GuestHeap(uint16_t(pspSeg + kPspParas + file.native->dataParas), uint16_t(pspSeg + paras));
        m.mem().fill(p.data, size_t(p.dataParas) * 16, 0);
        lp->program = file.native->create();
        lp->name = file.nativeName;
    } else {
        // The program's memory is its own: no data area, no heap of ours.
        p.heap = GuestHeap(uint16_t(pspSeg + paras), uint16_t(pspSeg + paras));
        lp->program = std::make_unique<X86Program>(loadProgram(m.mem(), file.plan, file.bytes, pspSeg, paras),
                                                   fcbDriveValidity(pspSeg));
        lp->name = baseName(file.dosPath);
        lp->x86 = true;
    }
    return lp;
}

// Runs the program with its PSP current and its DTA set; however its frame
// is left (a machine halt unwinds it too), the caller's context comes back,
// and the machine names the caller as the program that runs.
uint8_t Dos::Impl::runProcess(std::unique_ptr<LoadedProgram> lp) {
    const uint16_t pspSeg = lp->process.psp;
    const uint16_t parent = currentPsp;
    FarPtr savedDta = dta;
    unimplementedSeen.clear();
    currentPsp = pspSeg;
    dta = FarPtr(pspSeg, PspView::kTail);
    running.push_back(lp.get());
    m.setRunningProgram(lp->name);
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

    // The program runs outside DOS, whatever call of its parent's started it.
    struct NotInDos {
        Impl& k;
        uint8_t busy = k.inDos();
        NotInDos(Impl& impl) : k(impl) { k.setInDos(0); }
        ~NotInDos() { k.setInDos(busy); }
    } notInDos(*this);

    ProgramExit outcome;
    auto stopped = [&](const std::string& why) {
        console.put("\r\n" + lp->name + " stopped by a guest fault: " + why + "\r\n");
        outcome = ProgramExit{255, false, 0};
    };
    try {
        outcome.code = uint8_t(lp->program->main(m, lp->process));
    } catch (const ProgramExit& e) {
        outcome = e;
    } catch (const GuestFault& f) {
        stopped(f.what());
    } catch (const ReturnToParent&) {
        stopped("a process it loaded ended with no x86 code to go back to");
    }
    currentPsp = pspSeg;  // the program may have switched PSPs (50h)
    endProgram(*lp, outcome, parent);
    if (outcome.resident) residents[pspSeg] = std::move(lp);
    restore();
    lp.reset();
    flushGraveyard();
    return outcome.code;
}

uint16_t Dos::Impl::loadOnly(const ExecRequest& req, FarPtr& stack, FarPtr& entry) {
    ProgramFile file;
    if (uint16_t err = readProgramFile(req, file)) return err;
    if (uint16_t err = classifyProgram(req, file)) return err;
    if (file.native) return doserr::kInvalidFormat;  // no x86 code for the caller to run
    uint16_t envSeg = 0, pspSeg = 0, paras = 0;
    if (uint16_t err = buildEnvironment(req, file.dosPath, envSeg)) return err;
    if (uint16_t err = allocateProcess(file, envSeg, req, pspSeg, paras)) {
        memory.free(envSeg);
        return err;
    }
    ProgramStart start = loadProgram(m.mem(), file.plan, file.bytes, pspSeg, paras);
    // The AX the program starts with waits on top of its stack, for the
    // caller to pop.
    stack = FarPtr(start.stack.seg, uint16_t(start.stack.off - 2));
    m.mem().wr16(stack, fcbDriveValidity(pspSeg));
    entry = start.entry;
    detached[pspSeg] = Detached{currentPsp, true};
    currentPsp = pspSeg;
    dta = FarPtr(pspSeg, PspView::kTail);
    return 0;
}

uint16_t Dos::Impl::loadOverlay(const std::string& path, uint16_t segment, uint16_t relocation) {
    ExecRequest req;
    req.path = path;
    ProgramFile file;
    if (uint16_t err = readProgramFile(req, file)) return err;
    auto planned = planOverlay(file.bytes);
    if (planned.error) return planned.error;
    vt::loadOverlay(m.mem(), planned.plan, file.bytes, segment, relocation);
    return 0;
}

Dos::Impl::ExecResult Dos::Impl::execute(const ExecRequest& req) {
    ProgramFile file;
    if (uint16_t err = readProgramFile(req, file)) return {std::nullopt, err};
    if (uint16_t err = classifyProgram(req, file)) return {std::nullopt, err};
    uint16_t envSeg = 0, pspSeg = 0, paras = 0;
    if (uint16_t err = buildEnvironment(req, file.dosPath, envSeg)) return {std::nullopt, err};
    if (uint16_t err = allocateProcess(file, envSeg, req, pspSeg, paras)) {
        memory.free(envSeg);
        return {std::nullopt, err};
    }
    return {runProcess(createProgram(file, pspSeg, paras)), 0};
}

}  // namespace vt
