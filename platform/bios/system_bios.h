// The BIOS services that are neither keyboard nor video: the data area at
// power-on, the timer tick (08h, 1Ch), equipment (11h), memory size (12h),
// system services (15h) and the time of day (1Ah).
#pragma once

#include <string>
#include <utility>

#include "platform/machine/machine.h"
#include "platform/machine/profile.h"

namespace vt {

class SystemBios {
public:
    // `startTime`: the time of day at power-on, "HH:MM:SS", or "" for the
    // host's (the DOS start time of the profile).
    SystemBios(Machine& m, const MachineProfile& profile, std::string startTime)
        : m_(m), profile_(profile), startTime_(std::move(startTime)) {}
    void install();

    // ROM addresses of the routines and tables this part owns.
    static constexpr FarPtr kInt08{0xF000, 0xFEA5};
    static constexpr FarPtr kInt11{0xF000, 0xF84D};
    static constexpr FarPtr kInt12{0xF000, 0xF841};
    static constexpr FarPtr kInt15{0xF000, 0xF859};
    static constexpr FarPtr kInt1A{0xF000, 0xFE6E};
    static constexpr FarPtr kConfigTable{0xF000, 0xE6F5};

    // Micro Channel set-up (INT 15h C4h): the POS registers of the slot
    // opened through the adapter set-up port appear at kPosBase.
    static constexpr uint16_t kPosBase = 0x0100;
    static constexpr uint16_t kAdapterSetupPort = 0x96;
    static constexpr uint8_t kSlotSetupEnable = 0x08;
    static constexpr int kSlots = 8;

private:
    void fillDataArea();
    void timerTick(Regs& r);
    void advanceTicks(uint64_t n);
    bool countTicks(uint64_t n);
    void systemServices(Regs& r);
    void slotSetup(Regs& r);
    void timeOfDay(Regs& r);

    Machine& m_;
    const MachineProfile& profile_;
    std::string startTime_;
};

}  // namespace vt
