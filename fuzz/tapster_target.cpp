// TAPSTER's target files (.BIN), loaded as its "sz" command loads them:
// the input's first line is the command's arguments ("2, MENU"), the rest
// the file C:\TARGETS\FUZZ.BIN (BINPATH is C:\TARGETS). Three buffers lie
// in program memory with guard bytes after them; a target loaded is one
// TAPSTER accepts, and nothing is ever written past the buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_pc.h"
#include "lib/runtime/dos_calls.h"
#include "tapster/target_file.h"

namespace {

using namespace vt;
using namespace vt::tapster;

constexpr uint16_t kBufferBytes = 2082, kBuffers = 3, kGuard = 64;
constexpr uint8_t kGuardByte = 0x5A;
constexpr uint16_t kDataParas =
    (DosCalls::kScratchBytes + kTargetScratchBytes + kBuffers * kBufferBytes + kGuard) / 16 + 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzPc pc({}, kDataParas);
    auto [arguments, file] = fuzz::splitFirstLine(data, size);
    pc.write("TARGETS/FUZZ.BIN", file);
    const std::string args(arguments);
    int result = -1, loaded = 0;
    bool guardKept = true, valid = true;
    auto outcome = pc.run(
        [&](Machine& m, Process& p) {
            DosCalls dos(m, p.data);
            FarPtr scratch = p.data + DosCalls::kScratchBytes;
            TargetBuffers buffers{scratch + kTargetScratchBytes, kBuffers, kBufferBytes};
            FarPtr guard = buffers.buffer(kBuffers + 1);
            m.mem().fill(guard, kGuard, kGuardByte);
            result = loadTarget(m, dos, scratch, buffers, args, "C:\\TARGETS", &loaded);
            for (uint16_t i = 0; i < kGuard; ++i) guardKept = guardKept && m.mem().rd8(guard + i) == kGuardByte;
            if (result == 0) {
                FarPtr at = buffers.buffer(loaded);
                uint32_t length = 42 + 40u * m.mem().rd16(at + 0x28);
                valid = targetRecordValid(m.mem(), at, length);
            }
        },
        60 * kSecond);
    VT_FUZZ_CHECK(outcome == fuzz::FuzzPc::Outcome::Done, "loading a target did not end");
    VT_FUZZ_CHECK(guardKept, "a target written past its buffers");
    VT_FUZZ_CHECK(result >= 0, "the load did not run");
    if (result == 0) {
        VT_FUZZ_CHECK(loaded >= 1 && loaded <= kBuffers, "a target loaded into no buffer");
        VT_FUZZ_CHECK(valid, "a target loaded that TAPSTER does not accept");
    }
    return 0;
}
