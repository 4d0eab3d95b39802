#include "platform/devices/uart_settings.h"

#include "platform/machine/profile.h"

namespace vt {

namespace {

SettingKey comPortKey(int index, const char* defaultValue) {
    return {.name = "com" + std::to_string(index + 1),
            .defaultValue = defaultValue,
            .help = "sim:MODEL, host:DEVICE, uart or none, then [,base=HEX][,irq=N][,uart=8250|16450|16550a]",
            .check = [index](const std::string& v) {
                ComPort port = standardComPort(index);
                return parseComPortSpec(v, port);
            },
            .apply = [index](const std::string&, const std::string& v, MachineProfile& p) { return parseComPortSpec(v, p.com[index]); }};
}

}  // namespace

const SettingsSection& serialSettings() {
    static const SettingsSection section{"serial",
                                         "the COM ports: what hangs on each, its address, line and UART",
                                         {comPortKey(0, "sim:7210,base=3F8,irq=4"), comPortKey(1, "uart,base=2F8,irq=3"),
                                          comPortKey(2, "none,base=3E8,irq=4"), comPortKey(3, "none,base=2E8,irq=3")}};
    return section;
}

}  // namespace vt
