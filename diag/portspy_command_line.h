// PORTSPY's command line: "PORTSPY <COM port 1-4> [Baud Rate] [IRQ]".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::portspy {

struct Arguments {
    int port = 0;        // character code of parameter 1 minus that of '0'
    uint32_t rate = 9600;  // 0 when parameter 2 is not a decimal number
    int irq = 0;         // 0: derived from the port's address
};

// The command tail cut into blank-separated parameters.
std::vector<std::string> splitParameters(const std::string& tail);

// The arguments, or nothing when the usage text is due: more than three
// parameters, a first one that is not one character, COM3 or above without
// all three, or an IRQ that is not 1 to 15. A port or rate that cannot be
// opened passes here and is refused when the port is opened.
std::optional<Arguments> parseArguments(const std::vector<std::string>& params);

// The usage text, lines ended with CR LF.
std::string usageText();

}  // namespace vt::portspy
