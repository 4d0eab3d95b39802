// The Dos facade and DOS start-up: vectors, memory arena, drives, clock.
#include "platform/dos/dos.h"

#include <utility>

#include "platform/dos/country.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/drive_settings.h"
#include "platform/dos/kernel.h"

namespace vt {

Dos::Impl::Impl(Machine& machine, const MachineProfile& prof)
    : m(machine),
      profile(prof),
      settings(prof.module<DosSettings>()),
      memory(machine.mem(), [&machine](uint32_t b, uint32_t e) { machine.dropRoutines(b, e); }),
      console(machine) {}

Dos::Impl::~Impl() = default;

void Dos::Impl::install() {
    installVectors();

    uint32_t topSeg = std::min<uint32_t>(profile.conventionalKiB, 640) * 64;
    memory.build(kFirstMcb, uint16_t(topSeg));
    Memory& mem = m.mem();
    mem.wr16(FarPtr(kKernelSeg, uint16_t(kListOfLists - 2)), kFirstMcb);
    installTables();

    auto device = [&](OpenFile::Kind kind, const char* name) {
        OpenFile f;
        f.kind = kind;
        f.hostPath = name;
        sft.add(std::move(f));
    };
    device(OpenFile::Kind::Console, "CON");
    device(OpenFile::Kind::Null, "AUX");
    device(OpenFile::Kind::Null, "PRN");

    clock.boot(settings.startDate, settings.startTime, m.now());
    console.setBreakHandler([] { throw ConsoleBreak{}; });
    console.setIdleHandler([this] {
        if (inCriticalHandler) return;  // not while a critical error is being answered
        Regs r;
        m.intr(0x28, r);
    });
}

void Dos::Impl::installVectors() {
    // The kernel's entry points, 16 bytes apart at 0070:0000.
    struct Entry {
        std::optional<uint8_t> vector;  // none: a far routine only (the country's case map)
        NativeRoutine fn;
    };
    Entry entries[] = {
        {0x20, [this](Regs& r) { terminateCaller(r.cs); }},
        {0x21, [this](Regs& r) { int21(r); }},
        {0x23, [this](Regs& r) { defaultBreakHandler(r); }},
        {0x24, [this](Regs& r) { defaultCriticalHandler(r); }},
        {0x27, [this](Regs& r) {
             // DX: the first byte after what stays, counted from the PSP.
             terminate(ProgramExit{0, true, uint16_t((uint32_t(r.dx) + 15) / 16)});
         }},
        {0x2F, [](Regs& r) {
             // The multiplex chain ends here: an installation check of a
             // number nobody claimed (the print spooler's, the network's,
             // the XMS driver's...) answers "not installed, ok to install";
             // the DPMI host's check (1687h) keeps its AX, "none".
             if (r.al() == 0x00) r.setAl(0x00);
         }},
        {0x1B, [this](Regs&) { breakRequested = true; }},  // Ctrl-Break: the next check sees it
        {0x25, [this](Regs& r) { absoluteDisk(r, false); }},
        {0x26, [this](Regs& r) { absoluteDisk(r, true); }},
        {0x28, [](Regs&) {}},  // DOS is idle: nothing of its own to do
        {0x29, [this](Regs& r) { console.put(r.al()); }},  // fast console output
        {std::nullopt, [](Regs& r) { r.setAl(country::upper(r.al())); }},
    };
    uint16_t off = kernel::kEntries;
    for (auto& e : entries) {
        FarPtr at(kKernelSeg, off);
        m.registerRoutine(at, std::move(e.fn));
        if (e.vector) m.setVector(*e.vector, at);
        else caseMapRoutine = at;
        off = uint16_t(off + kernel::kEntrySize);
    }
}

// The records programs are handed pointers to: the list of lists with its
// NUL device, the empty file table chain, the drives' device header, the
// country tables and the chain of drive parameter blocks.
void Dos::Impl::installTables() {
    Memory& mem = m.mem();
    const FarPtr none(0xFFFF, 0xFFFF);
    RecordView lol(mem, FarPtr(kKernelSeg, kListOfLists));
    lol.setFar(kernel::lol::kFirstDpb, FarPtr(kKernelSeg, kernel::kDpbs));
    lol.setFar(kernel::lol::kFirstSft, FarPtr(kKernelSeg, kernel::kSftHeader));
    lol.set16(kernel::lol::kMaxSectorBytes, 512);
    lol.set8(kernel::lol::kBlockDevices, 26);
    lol.set8(kernel::lol::kLastDrive, 26);
    auto deviceHeader = [&](uint16_t at, uint16_t attributes, const char* name) {
        RecordView d(mem, FarPtr(kKernelSeg, at));
        d.setFar(0, none);
        d.set16(4, attributes);
        for (uint16_t i = 0; i < 8; ++i) d.set8(uint16_t(10 + i), uint8_t(name[i]));
    };
    deviceHeader(uint16_t(kListOfLists + kernel::lol::kNulDevice), 0x8004, "NUL     ");
    deviceHeader(kernel::kBlockDevice, 0x0800, "\x1a\0\0\0\0\0\0\0");  // a unit for every letter
    RecordView sftHeader(mem, FarPtr(kKernelSeg, kernel::kSftHeader));
    sftHeader.setFar(0, none);
    sftHeader.set16(4, 0);
    country::installTables(mem);
    for (int i = 0; i < 26; ++i) {
        RecordView dpb(mem, FarPtr(kKernelSeg, uint16_t(kernel::kDpbs + i * kernel::kDpbSize)));
        dpb.set8(0x00, uint8_t(i));
        dpb.set8(0x18, 0xFF);  // not accessed yet
        dpb.setFar(0x13, FarPtr(kKernelSeg, kernel::kBlockDevice));
        dpb.setFar(0x19, i < 25 ? FarPtr(kKernelSeg, uint16_t(kernel::kDpbs + (i + 1) * kernel::kDpbSize)) : none);
    }
}

void Dos::Impl::bury(uint16_t psp) {
    auto it = residents.find(psp);
    if (it == residents.end()) return;
    graveyard.emplace_back(running.size(), std::move(it->second));
    residents.erase(it);
}

void Dos::Impl::flushGraveyard() {
    std::erase_if(graveyard, [&](auto& g) { return g.first > running.size(); });
}

// ---- Facade --------------------------------------------------------------

Dos::Dos(Machine& m, const MachineProfile& profile) : impl_(std::make_unique<Impl>(m, profile)) {}
Dos::~Dos() = default;

std::string Dos::install() {
    impl_->install();
    for (const auto& d : std::as_const(impl_->profile).module<DriveSettings>().mounts)
        if (std::string err = mount(d); !err.empty()) return err;
    return "";
}
ProgramRegistry& Dos::programs() { return impl_->registry; }
std::string Dos::mount(const DriveMount& drive) { return impl_->drives.mount(drive); }
void Dos::setStdoutSink(std::function<void(const std::string&)> sink) { impl_->console.setSink(std::move(sink)); }
void Dos::setDebugLog(std::function<void(const std::string&)> log) { impl_->debugLog = std::move(log); }
void Dos::setTeletypeCount(std::function<uint64_t()> teletypes) { impl_->console.setTeletypeCount(std::move(teletypes)); }

std::optional<uint8_t> Dos::exec(const std::string& path, const std::string& tail, uint16_t* dosError,
                                bool nativeOnly) {
    Impl::ExecRequest req;
    req.path = path;
    req.nativeOnly = nativeOnly;
    req.tail.assign(tail.begin(), tail.end());
    req.fcbsFromTail = true;  // as the command interpreter fills them
    auto res = impl_->execute(req);
    if (dosError) *dosError = res.error;
    return res.code;
}

std::optional<std::string> Dos::hostPath(const std::string& dosPath) const {
    Resolution res = impl_->drives.resolve(dosPath);
    if (res.error || res.path.device || !res.path.host) return std::nullopt;
    return res.path.host;
}

}  // namespace vt
