#include "platform/pc/pc.h"

#include <utility>

#include "platform/cpu/x86_processor.h"
#include "platform/dos/dos_settings.h"
#include "platform/host/serial_bridge.h"
#include "platform/sim/port_claims.h"
#include "platform/sim/serial_controllers.h"

namespace vt {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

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
    if (error_ = plugComPorts(); !error_.empty()) return;
    std::string err;
    cards_ = makeBusCards(machine_, glass_, profile_, simOptions_, err);
    if (!err.empty()) {
        error_ = "bus cards: " + err;
        return;
    }
    const auto& sound = std::as_const(profile_).module<SoundBlasterSettings>();
    if (sound.present) soundBlaster_ = std::make_unique<SoundBlaster>(machine_, dma_, audio_, sound);
}

Pc::~Pc() {
    // A program still running unwinds while DOS and the devices it uses are
    // there; the machine, built first, would otherwise stop it last. Halted,
    // it unwinds in the turn it is handed.
    machine_.stop();
    machine_.runFor(0);
    audio_.finish();
}

std::string Pc::plugComPorts() {
    if (std::string overlap = findPortOverlap(comPortClaims(profile_)); !overlap.empty()) return overlap;
    for (int i = 0; i < 4; ++i) {
        const ComPort& port = std::as_const(profile_).module<SerialSettings>().com[i];
        if (port.attach == "none") continue;  // no UART; the BIOS lists none either
        auto& uart = com_[size_t(i)];
        uart = std::make_unique<Uart>(machine_, port.base, port.irq, port.uart);
        std::string name = "COM" + std::to_string(i + 1);
        std::unique_ptr<SerialDevice> device;
        std::string err;
        if (startsWith(port.attach, "sim:"))
            device = makeSimulatedSerialController(port.attach.substr(4), machine_, glass_, simOptions_, err);
        else if (startsWith(port.attach, "host:"))
            device = makeHostSerialBridge(port.attach.substr(5), machine_, err);
        else if (!port.attach.empty())
            return name + ": cannot attach \"" + port.attach + "\"";
        else
            continue;  // a UART with nothing attached
        if (!device) return name + ": " + (err.empty() ? "cannot attach \"" + port.attach + "\"" : err);
        uart->attach(std::move(device));
    }
    return "";
}

}  // namespace vt
