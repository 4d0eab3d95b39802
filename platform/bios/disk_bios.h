// INT 13h, the disk services of this PC: one diskette drive (A:, as the
// equipment word says) with no diskette in it, and no fixed disk. The
// diskette drive answers its parameters and type and fails every transfer
// as not ready; a drive that is not there fails every call (CF set, AH the
// error), and its type is "no such drive". DOS's drives are host
// directories and never reach this BIOS.
#pragma once

#include "platform/machine/machine.h"

namespace vt {

class DiskBios {
public:
    explicit DiskBios(Machine& m) : m_(m) {}
    void install();

    static constexpr FarPtr kInt13{0xF000, 0xEC59};
    // The diskette parameter table INT 1Eh points at.
    static constexpr FarPtr kDisketteParameters{0xF000, 0xEFC7};

    // AH after a call, as 01h reports it for the last one.
    static constexpr uint8_t kOk = 0x00, kBadCommand = 0x01, kNotReady = 0x80, kParametersFailed = 0x07;

private:
    void services(Regs& r);

    Machine& m_;
    uint8_t lastStatus_ = kOk;
};

}  // namespace vt
