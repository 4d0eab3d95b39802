// A booted PC for the fuzz targets whose parser runs as a DOS program
// (picture files, image sets, target files, batch files): the PC vtpc
// builds from a profile, with a temporary drive C:, and each input run as
// the program C:\FUZZ.EXE within a bound of virtual time.
//
// One program runs for many inputs: it waits for the host to hand one over,
// runs the target's body on it with the program's heap whole again, and
// waits for the next. A body that ends the program (a fatal error's exit)
// or runs past the bound on virtual time costs the PC: the next input gets
// a new one, built as vtpc builds it (a machine runs one guest to its end).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/machine/profile.h"
#include "platform/pc/pc.h"
#include "tests/support/temp_drive.h"

namespace vt::fuzz {

class FuzzPc {
public:
    using Body = std::function<void(Machine&, Process&)>;

    // The program gets `dataParas` paragraphs of data.
    explicit FuzzPc(MachineProfile profile = {}, uint16_t dataParas = 0x100);
    ~FuzzPc();
    FuzzPc(const FuzzPc&) = delete;
    FuzzPc& operator=(const FuzzPc&) = delete;

    const std::filesystem::path& drive() const { return drive_.path(); }
    // Writes a file below the drive (its directories made).
    void write(const std::string& rel, std::span<const uint8_t> bytes) const;
    void write(const std::string& rel, const std::string& text) const;

    enum class Outcome {
        Done,       // the body returned
        Exited,     // the body ended the program
        TimeLimit,  // the body was still running after `limit`
    };
    // Runs `body` in the program C:\FUZZ.EXE, within `limit` of virtual time.
    Outcome run(const Body& body, Nanos limit);

    Pc& pc() { return *pc_; }

private:
    void start();

    testing::TempDrive drive_{"vtfuzz"};
    MachineProfile profile_;
    uint16_t dataParas_;
    std::unique_ptr<Pc> pc_;
    Body body_;
    bool pending_ = false, done_ = false;
};

}  // namespace vt::fuzz
