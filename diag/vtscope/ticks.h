// VTSCOPE's clock: the BIOS tick count, 18.2 ticks a second, read with
// interrupts held off.
#pragma once

#include <cstdint>

#include "platform/hw/bios_ticks.h"
#include "platform/machine/guest.h"

namespace vt::vtscope {

class TickTimer {
public:
    explicit TickTimer(Guest& m) : m_(m), start_(readBiosTicks(m)) {}
    uint32_t elapsed() const { return readBiosTicks(m_) - start_; }
    void restart() { start_ = readBiosTicks(m_); }

private:
    Guest& m_;
    uint32_t start_;
};

}  // namespace vt::vtscope
