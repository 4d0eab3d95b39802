/*
 * Lists the PC's parts as rows and holds the plug functions for the three that the profile may
 * leave out or multiply: the COM ports with what hangs on them, the Sound Blaster, and the bus
 * cards. Each plug reads its module's struct from the profile, adds what it builds to
 * PluggedParts, and returns "" or why the PC cannot be built.
 */
#include "platform/pc/pc_parts.h"

#include <utility>

#include "platform/devices/sound_blaster.h"
#include "platform/devices/sound_blaster_settings.h"
#include "platform/devices/uart_settings.h"
#include "platform/devices/video_settings.h"
#include "platform/dos/dos_settings.h"
#include "platform/dos/drive_settings.h"
#include "platform/host/serial_bridge.h"
#include "platform/machine/machine_settings.h"
#include "platform/sim/bus_cards.h"
#include "platform/sim/port_claims.h"
#include "platform/sim/serial_controllers.h"
#include "platform/sim/sim_settings.h"

namespace vt {

namespace {

// rfind from position 0 can match only at the start, so this is true exactly when s begins with
// prefix.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Each COM port's UART, and on it what the profile attaches: a simulated
// controller, a host device or nothing.
std::string plugComPorts(PcSockets& pc, PluggedParts& plugged) {
    // Overlaps among the onboard port claims are reported before anything is added.
    if (std::string overlap = findPortOverlap(onboardPortClaims(pc.profile)); !overlap.empty()) return overlap;
    // The ports go in before the loop, so UARTs built before a failing port stay in plugged.
    ComPorts& ports = plugged.add(std::make_unique<ComPorts>());
    for (int i = 0; i < 4; ++i) {
        const ComPort& port = pc.profile.module<SerialSettings>().com[i];
        if (port.attach == "none") continue;  // no UART; the BIOS lists none either
        auto& uart = ports.uart[size_t(i)];
        uart = std::make_unique<Uart>(pc.machine, port.base, port.irq, port.uart);
        std::string name = "COM" + std::to_string(i + 1);
        std::unique_ptr<SerialDevice> device;
        std::string err;
        // The prefix is cut off before the rest goes to its factory: "sim:615" gives "615", and
        // "host:/dev/ttyUSB0" gives "/dev/ttyUSB0".
        if (startsWith(port.attach, "sim:"))
            device = makeSimulatedSerialController(port.attach.substr(4), pc.machine, pc.glass, pc.simOptions, err);
        else if (startsWith(port.attach, "host:"))
            device = makeHostSerialBridge(port.attach.substr(5), pc.machine, err);
        else if (!port.attach.empty())
            return name + ": cannot attach \"" + port.attach + "\"";
        else
            continue;  // a UART with nothing attached
        // The error names the port and uses the factory's own reason when it gave one.
        if (!device) return name + ": " + (err.empty() ? "cannot attach \"" + port.attach + "\"" : err);
        uart->attach(std::move(device));
    }
    return "";
}

std::string plugSoundBlaster(PcSockets& pc, PluggedParts& plugged) {
    const auto& sound = pc.profile.module<SoundBlasterSettings>();
    if (sound.present) plugged.add(std::make_unique<SoundBlaster>(pc.machine, pc.dma, pc.audio, sound));
    return "";
}

// Gives the card list a type of its own, so that PluggedParts can find it by type.
struct BusCards {
    std::vector<std::unique_ptr<BusCard>> cards;
};

std::string plugBusCards(PcSockets& pc, PluggedParts& plugged) {
    std::string err;
    auto cards = std::make_unique<BusCards>();
    cards->cards = makeBusCards(pc.machine, pc.glass, pc.profile, pc.simOptions, err);
    if (!err.empty()) return "bus cards: " + err;
    plugged.add(std::move(cards));
    return "";
}

}  // namespace

const std::vector<PcPart>& pcParts() {
    // The row order is both the order of the sections in the help and the order in which Pc plugs
    // the parts in.
    static const std::vector<PcPart> parts{
        {videoSettingsSection},
        {machineSettings},
        {dosSettingsSection},
        {serialSettingsSection, plugComPorts},
        {soundBlasterSettingsSection, plugSoundBlaster},
        {driveSettingsSection},
        {touchSettings},
        {cardSettings, plugBusCards},
    };
    return parts;
}

}  // namespace vt
