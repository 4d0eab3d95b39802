/*
 * Turns PORTSPY's command tail into arguments. splitParameters cuts the tail on spaces and tabs
 * and drops empty words. parseArguments checks the number of parameters, the port and the IRQ, and
 * reads the numbers with decimal.
 */
#include "diag/portspy_command_line.h"

namespace vt::portspy {

namespace {

// A decimal number, or nothing for anything else (empty, signs, letters, or
// more digits than any rate or line could need).
std::optional<uint32_t> decimal(const std::string& s) {
    // Nine digits at most keep n * 10 + digit inside uint32_t, because 999999999 fits.
    if (s.empty() || s.size() > 9) return std::nullopt;
    uint32_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint32_t(c - '0');
    }
    return n;
}

}  // namespace

std::vector<std::string> splitParameters(const std::string& tail) {
    std::vector<std::string> params;
    std::string word;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) params.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) params.push_back(word);
    return params;
}

std::optional<Arguments> parseArguments(const std::vector<std::string>& params) {
    if (params.empty() || params.size() > 3 || params[0].size() != 1) return std::nullopt;
    Arguments args;
    // The port is not range-checked here: 'A' gives 17 and '/' gives -1.
    args.port = static_cast<unsigned char>(params[0][0]) - '0';
    // A first character above '2' (COM3, COM4 or anything higher) needs all three parameters.
    if (args.port > 2 && params.size() < 3) return std::nullopt;
    // A rate that is not a decimal number becomes 0, and the port open refuses it later.
    if (params.size() >= 2) args.rate = decimal(params[1]).value_or(0);
    if (params.size() == 3) {
        auto irq = decimal(params[2]);
        // An IRQ that is missing its digits or lies outside 1 to 15 is a usage error.
        if (!irq || *irq < 1 || *irq > 15) return std::nullopt;
        args.irq = int(*irq);
    }
    return args;
}

std::string usageText() {
    return "PORTSPY (1.7) - COM port monitor of the VT touch kit\r\n"
           "Usage:\r\n"
           "  PORTSPY <COM port 1-4> [Baud Rate] [IRQ]\r\n"
           "Where:\r\n"
           "  Default Baud Rate is 9600\r\n"
           "  Baud Rate and IRQ are required for COM3 and COM4\r\n"
           "Examples:\r\n"
           "  PORTSPY 2\r\n"
           "  PORTSPY 4 9600 10\r\n";
}

}  // namespace vt::portspy
