#include "platform/pc/pc.h"

namespace vt {

Pc::Pc(const MachineProfile& profile) : profile_(profile), bios_(machine_, profile_), dos_(machine_, profile_) {
    bios_.install();
    dos_.install();
}

}  // namespace vt
