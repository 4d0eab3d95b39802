#include "platform/pc/pc.h"

#include <utility>

#include "platform/cpu/x86_processor.h"
#include "platform/dos/dos_settings.h"

namespace vt {

Pc::Pc(const MachineProfile& profile)
    : profile_(profile),
      keyboard_(machine_),
      video_(machine_, profile_),
      bios_(machine_, profile_, keyboard_, video_, std::as_const(profile_).module<DosSettings>().startTime),
      dos_(machine_, profile_) {
    machine_.setProcessor(profile_.cpu);
    machine_.attachX86(std::make_unique<X86Processor>(machine_, profile_.mips));
    bios_.install();
    dos_.setTeletypeCount([this] { return bios_.teletypes(); });
    if (error_ = dos_.install(); !error_.empty()) return;
    simOptions_ = std::as_const(profile_).module<SimOptions>();
    PcSockets sockets{machine_, profile_, glass_, simOptions_, dma_, audio_};
    for (const PcPart& part : pcParts())
        if (part.plug && !(error_ = part.plug(sockets, plugged_)).empty()) return;
}

Pc::~Pc() {
    // A program still running unwinds while DOS and the devices it uses are
    // there; the machine, built first, would otherwise stop it last. Halted,
    // it unwinds in the turn it is handed.
    machine_.stop();
    machine_.runFor(0);
    audio_.finish();
}

}  // namespace vt
