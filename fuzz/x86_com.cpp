// The x86 processor under any code: the input is run as C:\FUZZ.COM on a
// booted PC, started as EXEC starts it, for a bounded virtual time. Whatever
// its bytes do (any instruction, exception, port, interrupt, BIOS or DOS
// call), the host neither crashes nor reports, and once the program has
// ended the machine is still usable: with memory put back as it was before
// the program (a program may overwrite anything a PC lets it, the interrupt
// vectors and DOS's memory chain included), a known program run next,
// PROBE.COM, handles its own divide errors and ends with their count.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_pc.h"
#include "platform/dos/dos.h"

namespace {

using namespace vt;

// About a million instructions at the default speed.
constexpr Nanos kLimit = 50 * kMillisecond;
// A BIOS or DOS service (a mode set clearing video memory, a disk transfer)
// costs its caller one yield point of virtual time and the host much more:
// here each costs as much virtual time as the host may spend on one, so that
// a program doing nothing but calling them stays within the bound on host
// time an input gets too.
constexpr Nanos kYieldCost = 100 * kMicrosecond;
constexpr uint32_t kConventional = 0xA0000;
constexpr size_t kLargestCom = 0xFF00;

// PROBE.COM: mov ax,2500h / mov dx,115h / int 21h / xor cx,cx / div cx / div cx /
// mov al,[123h] / mov ah,4Ch / int 21h /
// 115h: push bp / mov bp,sp / add word [bp+2],2 / inc byte [cs:123h] / pop bp / iret / 123h: db 0
const std::vector<uint8_t> kProbe = {0xb8, 0x00, 0x25, 0xba, 0x15, 0x01, 0xcd, 0x21, 0x31, 0xc9, 0xf7, 0xf1,
                                     0xf7, 0xf1, 0xa0, 0x23, 0x01, 0xb4, 0x4c, 0xcd, 0x21, 0x55, 0x89, 0xe5,
                                     0x83, 0x46, 0x02, 0x02, 0x2e, 0xfe, 0x06, 0x23, 0x01, 0x5d, 0xcf, 0x00};
constexpr uint8_t kProbeExit = 2;

// Puts conventional memory back as `saved` holds it, through the machine's
// own writes, so the processor translates afresh what changed.
void restore(Memory& mem, const std::vector<uint8_t>& saved) {
    const uint8_t* now = mem.raw(0);
    for (uint32_t a = 0; a < kConventional; ++a)
        if (now[a] != saved[a]) mem.wr8(a, saved[a]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzPc pc;
    if (size == 0 || size > kLargestCom) return 0;  // no .COM DOS starts
    pc.write("FUZZ.COM", std::span<const uint8_t>(data, size));
    std::optional<uint8_t> probe;
    bool started = false;
    auto outcome = pc.run(
        [&](Machine& m, Process& p) {
            m.setYieldCost(kYieldCost);
            // The fuzz program keeps only its own memory: the rest is for
            // the programs it starts.
            Regs r;
            r.ax = 0x4A00;
            r.es = p.psp;
            r.bx = uint16_t(p.data.seg - p.psp + p.dataParas);
            m.intr(0x21, r);
            const std::vector<uint8_t> saved(m.mem().raw(0), m.mem().raw(0) + kConventional);
            Dos& dos = pc.pc().dos();
            started = dos.exec("C:\\FUZZ.COM", "").has_value();
            VT_FUZZ_CHECK(!m.x86()->active(), "the processor still runs after the program ended");
            restore(m.mem(), saved);
            pc.write("PROBE.COM", kProbe);  // whatever the program did to the drive
            probe = dos.exec("C:\\PROBE.COM", "");
            restore(m.mem(), saved);
        },
        kLimit);
    VT_FUZZ_CHECK(outcome != fuzz::FuzzPc::Outcome::Done || started, "a .COM file DOS did not start");
    if (outcome == fuzz::FuzzPc::Outcome::Done)
        VT_FUZZ_CHECK(probe == kProbeExit, "a program run next did not run as written");
    return 0;
}
