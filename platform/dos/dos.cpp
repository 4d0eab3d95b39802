// The Dos facade and DOS start-up: vectors, memory arena, drives, clock.
#include "platform/dos/dos.h"

#include <utility>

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
    // The kernel's entry points, 16 bytes apart at 0070:0000.
    struct Entry {
        uint8_t vector;
        NativeRoutine fn;
    };
    Entry entries[] = {
        {0x20, [this](Regs&) { terminate(ProgramExit{0, false, 0}); }},
        {0x21, [this](Regs& r) { int21(r); }},
        {0x23, [this](Regs&) { terminate(ProgramExit{0, false, 0, true}); }},
        {0x24, [](Regs& r) { r.setAl(3); }},  // critical error: fail the call
        {0x27, [this](Regs& r) {
             // DX: the first byte after what stays, counted from the PSP.
             terminate(ProgramExit{0, true, uint16_t((uint32_t(r.dx) + 15) / 16)});
         }},
        {0x2F, [](Regs& r) {
             // The multiplex chain ends here: an installation check of a
             // number nobody claimed answers "not installed, ok to install".
             if (r.al() == 0x00) r.setAl(0x00);
         }},
    };
    uint16_t off = 0;
    for (auto& e : entries) {
        FarPtr at(kKernelSeg, off);
        m.registerRoutine(at, std::move(e.fn));
        m.setVector(e.vector, at);
        off = uint16_t(off + 16);
    }

    uint32_t topSeg = std::min<uint32_t>(profile.conventionalKiB, 640) * 64;
    memory.build(kFirstMcb, uint16_t(topSeg));
    m.mem().wr16(FarPtr(kKernelSeg, uint16_t(kListOfLists - 2)), kFirstMcb);

    sft.add(OpenFile{OpenFile::Kind::Console, -1, "CON", nullptr, 2});
    sft.add(OpenFile{OpenFile::Kind::Null, -1, "AUX", nullptr, 2});
    sft.add(OpenFile{OpenFile::Kind::Null, -1, "PRN", nullptr, 2});

    clock.boot(settings.startDate, settings.startTime, m.now());
    console.setBreakHandler([this] { ctrlBreak(); });
}

void Dos::Impl::ctrlBreak() {
    Regs r;
    m.intr(0x23, r);
    if (r.cf()) terminate(ProgramExit{0, false, 0, true});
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
