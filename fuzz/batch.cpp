// The command interpreter's batch files on a booted PC: the input is
// C:\FUZZ.BAT, run from the prompt as AUTOEXEC.BAT is, with two
// arguments. Labels, GOTO, CALL, SHIFT, IF, SET and the rest run as typed;
// a batch file that loops is ended by the bound on virtual time.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_pc.h"
#include "lib/runtime/dos_calls.h"
#include "platform/pc/shell_link.h"
#include "shell/environment.h"
#include "shell/interpreter.h"

namespace {

using namespace vt;

constexpr uint16_t kDataParas = (DosCalls::kScratchBytes + 15) / 16;
constexpr uint16_t kEnvironmentBytes = 1024;
// A looping batch file runs for this long: about 250 lines, which keeps an
// input well inside the hang bound of a sanitized build (a file that chains
// to itself costs some 10 ms a line there, a fiftieth of that unsanitized).
constexpr Nanos kLimit = 50 * kMillisecond;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzPc pc({}, kDataParas);
    pc.write("FUZZ.BAT", std::span<const uint8_t>(data, size));
    pc.run(
        [](Machine& m, Process& p) {
            // As the interpreter does: the memory it does not use goes back
            // to DOS for the programs it starts.
            Regs r;
            r.ax = 0x4A00;
            r.es = p.psp;
            r.bx = uint16_t(p.data.seg - p.psp + p.dataParas);
            m.intr(0x21, r);
            DosCalls calls(m, p.data);
            Environment env(m, p.psp, p.path, kEnvironmentBytes);
            ShellLink link;
            Interpreter shell(m, pc.pc().dos(), calls, env, link);
            shell.runBatch("C:\\FUZZ.BAT", {"FIRST", "C:\\"});
        },
        kLimit);
    return 0;
}
