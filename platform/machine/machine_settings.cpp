/*
 * Builds the machine's settings section: the expansion bus, processor class, speed and
 * conventional memory. Each setting has a default, help text, an allowed list or a range check,
 * and an apply function that writes the parsed value into a MachineProfile.
 */
#include "platform/machine/machine_settings.h"

#include "platform/machine/profile.h"

namespace vt {

const SettingsSection& machineSettings() {
    // A function-local static is built on the first call only, so every caller gets a reference to
    // the same section.
    static const SettingsSection section{
        "machine",
        "the bus, the processor, its speed and the memory",
        {
            {.name = "bus",
             .defaultValue = "isa",
             .help = "the expansion bus: the PC bus, or Micro Channel",
             .allowed = {"isa", "mca", "microchannel"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 // Anything other than "isa" becomes MicroChannel, so "mca" and "microchannel"
                 // both select it.
                 p.bus = v == "isa" ? Bus::ISA : Bus::MicroChannel;
                 return std::string();
             }},
            {.name = "cpu",
             .defaultValue = "386",
             .help = "the processor class",
             .allowed = {"86", "88", "186", "286", "386", "486"},
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 // The class name is read as a decimal number: "486" sets cpu to 486.
                 p.cpu = int(*settingNumber(v, 10));
                 return std::string();
             }},
            {.name = "mips",
             .defaultValue = "20",
             .help = "how fast x86 code runs, in millions of instructions a second of virtual time (20: a 486)",
             .check = numberBetween(10, 1, 10000, "mips is millions of instructions a second, 1 to 10000"),
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 // The check keeps this between 1 and 10000, so it fits in 32 bits.
                 p.mips = uint32_t(*settingNumber(v, 10));
                 return std::string();
             }},
            {.name = "memory",
             .defaultValue = "640",
             .help = "KiB of conventional memory, 64 to 640",
             .check = numberBetween(10, 64, 640, "memory is KiB of conventional memory, 64 to 640"),
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.conventionalKiB = uint32_t(*settingNumber(v, 10));
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
