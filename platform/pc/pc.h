// A whole virtual PC as vtpc, the tests and the benchmarks build it: the
// machine, its BIOS and DOS, set up from one profile.
#pragma once

#include <memory>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/profile.h"

namespace vt {

class Pc {
public:
    explicit Pc(const MachineProfile& profile);

    Machine& machine() { return machine_; }
    Bios& bios() { return bios_; }
    Dos& dos() { return dos_; }
    const MachineProfile& profile() const { return profile_; }

private:
    MachineProfile profile_;
    Machine machine_;
    Bios bios_;
    Dos dos_;
};

}  // namespace vt
