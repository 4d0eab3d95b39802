#include "fuzz/support/fuzz_pc.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "platform/dos/drive_settings.h"
#include "platform/pc/pc_settings.h"
#include "tests/support/lambda_program.h"

namespace vt::fuzz {

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

namespace {

// How long the host lets the guest run at a time while it works on an input.
constexpr Nanos kSlice = 20 * kMillisecond;

}  // namespace

FuzzPc::FuzzPc(MachineProfile profile, uint16_t dataParas) : profile_(std::move(profile)), dataParas_(dataParas) {
    // Nothing the parsers under test use is left out but the sound card and
    // the COM ports, which cost most of a PC's making.
    std::string error =
        parseProfile("[sound]\nblaster = no\n[serial]\ncom1 = none\ncom2 = none\n", pcSettings(), profile_);
    if (!error.empty()) fail(error);
    profile_.module<DriveSettings>().mounts = {drive_.mount('C')};
}

FuzzPc::~FuzzPc() = default;

void FuzzPc::start() {
    pc_.reset();
    pc_ = std::make_unique<Pc>(profile_);
    if (!pc_->error().empty()) fail("the PC cannot be built: " + pc_->error());
    testing::installProgram(pc_->dos(), drive(), "FUZZ.EXE", "FUZZ",
                            [this](Machine& m, Process& p) {
                                const GuestHeap heap = p.heap;
                                for (;;) {
                                    while (!pending_) m.idle();
                                    pending_ = false;
                                    p.heap = heap;  // each input starts with the whole heap free
                                    body_(m, p);
                                    done_ = true;
                                }
                                return 0;
                            },
                            dataParas_);
    Machine& m = pc_->machine();
    m.setTimeLimit(m.now() + kSecond);
    m.startGuest([this] { pc_->dos().exec("C:\\FUZZ.EXE", ""); });
    // Up to the program's first wait for an input.
    if (!m.runFor(kSlice)) fail("the fuzz program did not start: " + m.guestEndMessage());
}

void FuzzPc::write(const std::string& rel, std::span<const uint8_t> bytes) const {
    testing::writeHostFile(drive() / rel, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void FuzzPc::write(const std::string& rel, const std::string& text) const {
    write(rel, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

FuzzPc::Outcome FuzzPc::run(const Body& body, Nanos limit) {
    if (!pc_ || pc_->machine().guestFinished()) start();
    Machine& m = pc_->machine();
    body_ = body;
    done_ = false;
    pending_ = true;
    m.setTimeLimit(m.now() + limit);
    while (!done_) {
        if (!m.runFor(kSlice)) {
            // The program ended (a fatal error's exit) or the bound on
            // virtual time stopped it, perhaps while it waited for the next
            // input after the body: the next input gets a new PC.
            if (done_) break;
            return m.timeLimitHit() ? Outcome::TimeLimit : Outcome::Exited;
        }
    }
    return Outcome::Done;
}

}  // namespace vt::fuzz
