/*
 * Scans VTSHOW's joined command line left to right into Settings. A Scanner gives NUL past the
 * end, so the option readers take characters without checking for the end, and a missing character
 * simply fails the test that follows. ParseCommandLine skips blanks and dashes, reads one option
 * letter and either sets a switch or calls a reader. Each reader returns Run to go on, Usage, or a
 * Message with its one line, and the first result other than Run ends the scan. The readers write
 * their Settings field only after every check has passed.
 */
#include "demo/framework/command_line.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vt::vtshow {

namespace {

using Outcome = CommandLineResult::Outcome;

constexpr const char* kPortMessage = "Error in B flag. Port value must be between 200 and 2FF hex.";
constexpr const char* kMissingParameter = "Error in B flag - Missing Parameter. Type \"VTSHOW -h\" for help.";
constexpr const char* kIrqMessage = "Error in B flag. IRQ value must be between 0 and 15 decimal.";
constexpr const char* kDmaMessage = "Error in B flag. DMA value must be between 1 and 3 decimal.";
constexpr const char* kNameTooLong = "Company name cannot exceed 18 characters.";
constexpr const char* kNoDriverAtVector = "VTDRVR not installed at specified interrupt.";

CommandLineResult usage() { return {Outcome::Usage, ""}; }
CommandLineResult message(const char* line) { return {Outcome::Message, line}; }

// The scan over the joined text; a character past the end reads as NUL.
class Scanner {
public:
    // Only a reference to the text is kept, so the text must outlive the scanner.
    explicit Scanner(const std::string& text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    char take() { return atEnd() ? '\0' : text_[pos_++]; }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

// There is no check for a digit: ';' gives 11 and the NUL past the end gives -48, which the range
// tests then reject.
int digit(char c) { return c - '0'; }

// -b<xxx>,<i>,<d>
CommandLineResult soundBlaster(Scanner& in, SoundCard& card) {
    unsigned port = 0;
    for (int i = 0; i < 3; ++i) {
        char c = in.take();
        // Uppercase A to F count 10 to 15; every other character goes through c - '0', so "2a0"
        // reads as 2, 49, 0, that is 510h, and fails the port test.
        port = (port << 4) + unsigned(c >= 'A' && c <= 'F' ? c - 55 : c - '0');
    }
    // Only the low 16 bits reach the range test, which also catches the wrapped sums that a NUL
    // past the end produces.
    port &= 0xFFFF;
    if (port < 0x200 || port > 0x2FF) return message(kPortMessage);
    if (in.take() != ',') return message(kMissingParameter);
    int irq = digit(in.take());
    // A second digit is read unless a comma follows: "5;1" gives 5 * 10 + 11 = 61 and so the IRQ
    // message.
    if (in.peek() != ',') irq = irq * 10 + digit(in.take());
    if (irq < 0 || irq > 15) return message(kIrqMessage);
    if (in.take() != ',') return message(kMissingParameter);
    // DMA is a single digit; anything after it is left for the option loop, so "-b220,5,12" ends
    // in the usage text at the '2'.
    int dma = digit(in.take());
    if (dma < 1 || dma > 3) return message(kDmaMessage);
    // Written only once every check has passed, so a failing -b leaves Sound as it was.
    card = SoundCard{uint16_t(port), uint8_t(irq), uint8_t(dma)};
    return {};
}

// "<name>": the characters up to the closing quote.
CommandLineResult companyName(Scanner& in, std::string& name) {
    std::string got;
    for (;;) {
        // Text ending before the closing quote gives the usage text; an empty name between two
        // quotes is accepted.
        if (in.atEnd()) return usage();
        char c = in.take();
        if (c == '"') break;
        got += c;
    }
    // Checked after the closing quote was found, so a name that is too long leaves CompanyName as
    // it was.
    if (got.size() > kMaxCompanyName) return message(kNameTooLong);
    name = got;
    return {};
}

// -i<int>: hexadecimal digits after any blanks. The value is kept whole (it
// stops growing once it is no vector), so no run of digits wraps to one.
CommandLineResult driverInterrupt(Scanner& in, uint8_t& vector, const std::function<bool(uint8_t)>& driverAt) {
    constexpr unsigned kPastEveryVector = 0x100;
    while (in.peek() == ' ') in.take();
    unsigned value = 0;
    while (std::isxdigit(uint8_t(in.peek()))) {
        char c = char(std::toupper(uint8_t(in.take())));
        // Clamping at 100h keeps the value there: "10065" reaches 1, 10h, 100h and then stays at
        // 100h instead of wrapping to 65h.
        value = std::min((value << 4) + unsigned(c >= 'A' ? c - 'A' + 10 : c - '0'), kPastEveryVector);
    }
    // No hex digits, or only zeros, read as 0 and give the usage text.
    if (value == 0) return usage();
    // Values of 100h and over fail without asking driverAt.
    if (value >= 256 || !driverAt(uint8_t(value))) return message(kNoDriverAtVector);
    vector = uint8_t(value);
    return {};
}

}  // namespace

std::string JoinArguments(const std::string& commandTail) {
    std::istringstream words(commandTail);
    std::string joined, word;
    while (words >> word) joined += " " + word;
    return joined;
}

CommandLineResult ParseCommandLine(const std::string& text, Settings& settings,
                                   const std::function<bool(uint8_t)>& driverAt) {
    Scanner in(text);
    for (;;) {
        while (in.peek() == ' ' || in.peek() == '-') in.take();
        if (in.atEnd()) return {};
        // Case folds here, so -B and -b are the same option; the dashes and blanks are optional,
        // and "x" alone also works.
        char option = char(std::toupper(uint8_t(in.take())));
        CommandLineResult r;
        switch (option) {
            case 'B': r = soundBlaster(in, settings.Sound); break;
            case 'C':
                // The quote must follow C at once; anything else there gives the usage text.
                if (in.take() != '"') return usage();
                r = companyName(in, settings.CompanyName);
                break;
            // A bare quoted argument names the company without -c.
            case '"': r = companyName(in, settings.CompanyName); break;
            case 'S': settings.MenuScreensaver = true; break;
            case 'T': settings.SectionTimeout = false; break;
            case 'X': settings.MenuTimeout = false; break;
            case 'I': r = driverInterrupt(in, settings.DriverVector, driverAt); break;
            default: return usage();  // -h and every letter without a meaning
        }
        // Switches leave r at Run, so the scan goes on.
        if (r.outcome != Outcome::Run) return r;
    }
}

// Built once, on the first call, and shared by every call after it.
const std::vector<std::string>& UsageText() {
    static const std::vector<std::string> lines = {
        "VTSHOW 2.0b Touchscreen demonstration program.",
        "Copyright (c) Vantor Touch Systems. All rights reserved.",
        "",
        "Syntax:",
        "",
        "   VTSHOW [Flags]",
        "",
        "[Flags]:",
        "  -b<xxx>,<i>,<d> Use Sound Blaster or compatible card at Port <xxx> (hex),",
        "                  Interrupt <i> (decimal), 8-bit DMA channel <d> (decimal).",
        "  -c\"<name>\"      Company name to display during demo.",
        "  -h              Display this help screen.",
        "  -s              Used with -x, activates a screensaver for the main menu.",
        "  -t              Disable automatic timeout for all demo sections.",
        "  -x              Disable automatic timeout for main menu only.",
        "  -i<int>         VTDRVR software interrupt (hex). Default is 65.",
    };
    return lines;
}

}  // namespace vt::vtshow
