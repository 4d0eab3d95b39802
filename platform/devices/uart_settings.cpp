/*
 * Defines the [serial] settings section, whose four comN keys turn a text spec into a ComPort.
 * parseComPortSpec does the parsing for both the check and the apply path. standardComPort
 * supplies the fixed addresses and lines of COM1 to COM4 that validation parses into.
 */
#include "platform/devices/uart_settings.h"

#include <sstream>
#include <vector>

#include "platform/machine/profile.h"

namespace vt {

namespace {

// Key N is named com(N+1). check parses into a throwaway copy of the standard port, so validating
// a value never touches the profile. apply parses into the profile's own port, so options left out
// keep whatever that port already holds.
SettingKey comPortKey(int index, const char* defaultValue) {
    return {.name = "com" + std::to_string(index + 1),
            .defaultValue = defaultValue,
            .help = "sim:MODEL, host:DEVICE, uart or none, then [,base=HEX][,irq=N][,uart=8250|16450|16550a]",
            .check = [index](const std::string& v) {
                ComPort port = standardComPort(index);
                return parseComPortSpec(v, port);
            },
            .apply = [index](const std::string&, const std::string& v, MachineProfile& p) {
                return parseComPortSpec(v, p.module<SerialSettings>().com[index]);
            }};
}

}  // namespace

ComPort standardComPort(int index) {
    static const ComPort ports[4] = {{"none", 0x3F8, 4}, {"none", 0x2F8, 3}, {"none", 0x3E8, 4}, {"none", 0x2E8, 3}};
    // index & 3 wraps any index into 0-3, so 4 gives COM1 and -1 gives COM4.
    return ports[index & 3];
}

std::string parseComPortSpec(const std::string& text, ComPort& c) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    // Each comma-separated part is trimmed. An empty text gives no parts and so an empty head,
    // which counts as a bare UART.
    for (std::string part; std::getline(in, part, ',');) parts.push_back(settingTrim(part));
    std::string head = parts.empty() ? "" : parts[0];
    size_t colon = head.find(':');
    // With a colon, the kind is the lowered prefix up to and including it: "SIM:7210" gives kind
    // "sim:" and attach "sim:7210", and the rest keeps its case. Without a colon the whole head is
    // the kind, so "None" matches "none" but "none:x" is rejected.
    std::string kind = settingLower(colon == std::string::npos ? head : head.substr(0, colon + 1));
    if (kind == "sim:" || kind == "host:") {
        if (head.size() == kind.size()) return "\"" + head + "\" needs a " + (kind == "sim:" ? "model" : "device");
        c.attach = kind + head.substr(kind.size());
    } else if (kind == "none") {
        c.attach = "none";
    } else if (kind == "uart" || kind.empty()) {
        c.attach = "";
    } else {
        return "a COM port holds sim:MODEL, host:DEVICE, none or uart, not \"" + head + "\"";
    }
    // Each option is stored in c as soon as it parses. An error on a later option therefore
    // returns with the attach and the earlier options already written.
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string opt = settingLower(parts[i]);
        size_t eq = opt.find('=');
        std::string name = opt.substr(0, eq), value = eq == std::string::npos ? "" : opt.substr(eq + 1);
        // Options are lowered before matching, but error messages quote the part as typed.
        auto bad = [&](const char* allowed) { return "bad value in '" + parts[i] + "': " + name + " takes " + allowed; };
        std::optional<long long> n;
        if (eq == std::string::npos) {
            return "unknown serial option '" + parts[i] + "' (base=HEX, irq=N or uart=MODEL)";
        } else if (name == "base") {
            // A trailing h is dropped only when something precedes it, so "3f8h" parses as 3F8.
            std::string hex = value.size() > 1 && value.back() == 'h' ? value.substr(0, value.size() - 1) : value;
            if (!(n = settingNumber(hex, 16)) || *n <= 0 || *n > 0xFFF8) return bad("a hexadecimal port from 1 to FFF8");
            c.base = uint16_t(*n);
        } else if (name == "irq") {
            if (!(n = settingNumber(value, 10)) || *n < 0 || *n > 15) return bad("an interrupt line from 0 to 15");
            c.irq = int(*n);
        } else if (name == "uart") {
            if (value == "8250") c.uart = UartModel::Uart8250;
            else if (value == "16450") c.uart = UartModel::Uart16450;
            else if (value == "16550a" || value == "16550") c.uart = UartModel::Uart16550A;
            else return bad("8250, 16450 or 16550a");
        } else {
            return "unknown serial option '" + parts[i] + "' (base=HEX, irq=N or uart=MODEL)";
        }
    }
    return "";
}

bool SerialSettings::hasHostPort() const {
    for (const ComPort& port : com)
        if (settingLower(port.attach).rfind("host:", 0) == 0) return true;
    return false;
}

const SettingsSection& serialSettingsSection() {
    // Built once, on the first call. Each default parses to the matching entry of SerialSettings'
    // initial com array; for example "uart,base=2F8,irq=3" gives attach "", 0x2F8 and IRQ 3.
    static const SettingsSection section{"serial",
                                         "the COM ports: what hangs on each, its address, line and UART",
                                         {comPortKey(0, "sim:7210,base=3F8,irq=4"), comPortKey(1, "uart,base=2F8,irq=3"),
                                          comPortKey(2, "none,base=3E8,irq=4"), comPortKey(3, "none,base=2E8,irq=3")}};
    return section;
}

}  // namespace vt
