/*
 * Turns a DOS command tail into a CommandLine. A Reader trims the tail at a carriage return or a
 * semicolon, skips blanks, and hands out characters and 16-bit numbers. When the tail does not
 * start with a minus, readInfo looks up the controller with modelParams and reads the fields its
 * connection needs. readFlag then takes each minus-prefixed letter in turn. Reader keeps only the
 * first error word, so any read after a failure still fails, and parseCommandLine returns that
 * word with no action chosen.
 */
#include "driver/command_line.h"

#include <array>
#include <cctype>

#include "driver/model_params.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtdrvr {

namespace {

// COM1 to COM4 base ports, indexed by the COM number minus one.
constexpr uint16_t kComBase[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
// The only baud rates accepted; 9601 or a missing rate gives "baud rate".
constexpr uint16_t kBaudRates[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// Reads the command tail from left to right; the first failure records its
// error word and every later read fails at once.
class Reader {
public:
    // Anything after the first CR or semicolon is never seen, so "630,1,9600\r-x" installs and
    // ignores the -x.
    explicit Reader(const std::string& tail) {
        for (char c : tail) {
            if (c == '\r' || c == ';') break;
            text_ += c;
        }
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    bool atEnd() {
        skipBlanks();
        return pos_ == text_.size();
    }
    // Returns NUL at the end of the text, which accept never matches against a real character.
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    char take() {
        char c = peek();
        if (c != '\0') ++pos_;
        return c;
    }
    bool accept(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    // A number of at least one digit, accumulated in 16 bits.
    std::optional<uint16_t> number(int radix) {
        skipBlanks();
        uint16_t value = 0;
        size_t start = pos_;
        for (; pos_ < text_.size(); ++pos_) {
            int digit = digitValue(text_[pos_], radix);
            if (digit < 0) break;
            // The value wraps modulo 65536: "66036" builds 66036 - 65536 = 500.
            value = uint16_t(value * radix + digit);
        }
        // When no digit is read, the position is unchanged and the caller sees nullopt.
        if (pos_ == start) return std::nullopt;
        return value;
    }

    // Returns false so callers can write `return in.fail(...)` or `value || in.fail(...)`; only
    // the first word is kept.
    bool fail(const char* word) {
        if (error_.empty()) error_ = word;
        return false;
    }
    const std::string& error() const { return error_; }

private:
    static int digitValue(char c, int radix) {
        // Hex letters map to 10 to 15 in either case; a digit at or above the radix ends the
        // number, so 'A' stops a decimal read.
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                                                                : -1;
        return d < radix ? d : -1;
    }

    std::string text_;
    size_t pos_ = 0;
    std::string error_;
};

bool validBusPort(uint16_t model, uint16_t port) {
    // 616 and 731 cards sit on 20h boundaries, so 288h is refused here but allowed for a 7601,
    // which needs only 8-byte steps.
    if (model == 616 || model == 731) return port % 0x20 == 0 && port >= 0x100 && port <= 0x3E0;
    return port % 8 == 0 && port >= 0x100 && port <= 0x3F8;  // 7601, 7201
}

bool readSerialInfo(Reader& in, CommandLine& line) {
    if (!in.accept(',')) return in.fail("syntax");
    auto com = in.number(10);
    if (!com || *com > 4) return in.fail("COM port");
    line.comPort = *com;
    // Nothing further is read after a module COM number, and the base port stays 0.
    if (*com == info::kComPortModule) return true;
    line.basePort = kComBase[*com - 1];

    if (!in.accept(',')) return in.fail("syntax");
    auto baud = in.number(10);
    bool known = false;
    // A missing number leaves known false, so "7210,1," also reports "baud rate".
    for (uint16_t rate : kBaudRates) known = known || (baud && *baud == rate);
    if (!known) return in.fail("baud rate");
    line.baudRate = *baud;

    if (in.accept(',')) {
        auto irq = in.number(10);
        if (!irq || *irq > 15) return in.fail("interrupt (IRQ)");
        line.irq = uint8_t(*irq);
    }
    // COM3 and COM4 need an explicit IRQ; an IRQ of 0 counts as not given.
    if (line.irq == 0 && *com >= 3) return in.fail("interrupt (IRQ)");
    // Default IRQ from the base's high byte plus one: 3F8h gives 3 + 1 = 4, and 2F8h gives 2 + 1 =
    // 3.
    if (line.irq == 0) line.irq = uint8_t((line.basePort >> 8) + 1);
    return true;
}

// The bus base port is read in hex and the IRQ in decimal, limited to 2 to 7.
bool readBusInfo(Reader& in, CommandLine& line, uint16_t model) {
    line.comPort = info::kComPortBus;
    if (!in.accept(',')) return in.fail("syntax");
    auto port = in.number(16);
    if (!port || !validBusPort(model, *port)) return in.fail("Base I/O Port");
    line.basePort = *port;
    if (!in.accept(',')) return in.fail("syntax");
    auto irq = in.number(10);
    if (!irq || *irq < 2 || *irq > 7) return in.fail("interrupt (IRQ)");
    line.irq = uint8_t(*irq);
    return true;
}

bool readInfo(Reader& in, CommandLine& line) {
    auto controller = in.number(10);
    auto model = controller ? modelParams(*controller) : std::nullopt;
    if (!model) return in.fail("controller");
    line.controller = *controller;
    switch (model->connection) {
        case Connection::Serial: return readSerialInfo(in, line);
        case Connection::Bus: return readBusInfo(in, line, model->modelCode);
        // A Micro Channel controller takes nothing after its number.
        case Connection::MicroChannel: line.comPort = info::kComPortBus; return true;
    }
    // Reached only for a connection outside the three handled cases.
    return false;
}

std::optional<bool> readSign(Reader& in) {
    // The character is consumed even when it is not a sign.
    char c = in.take();
    if (c == '+') return true;
    if (c == '-') return false;
    return std::nullopt;
}

// Reads six comma-separated words; a leading minus is accepted only when signedWords is set. Fewer
// words, or any non-number, gives nullopt.
std::optional<RangeWords> readRange(Reader& in, bool signedWords) {
    std::array<int16_t, 6> words{};
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && !in.accept(',')) return std::nullopt;
        bool minus = signedWords && in.accept('-');
        auto n = in.number(10);
        if (!n) return std::nullopt;
        // Negation wraps in 16 bits: 5 becomes FFFBh, which reads back as -5.
        words[i] = int16_t(minus ? uint16_t(-*n) : *n);
    }
    return RangeWords{words[0], words[1], words[2], words[3], words[4], words[5]};
}

// A number flag within [low, high].
std::optional<uint16_t> readLimited(Reader& in, int radix, uint16_t low, uint16_t high) {
    auto n = in.number(radix);
    if (!n || *n < low || *n > high) return std::nullopt;
    return n;
}

// One flag after its minus sign. -h and -x change the action.
bool readFlag(Reader& in, CommandLine& line, bool& help, bool& remove) {
    // Takes the letter after skipping blanks, so "- r" works, and a lone minus yields NUL, which
    // reports "flag".
    char letter = char(std::tolower(static_cast<unsigned char>(in.take())));
    switch (letter) {
        case 'b': {
            auto n = readLimited(in, 10, 3, 1000);
            if (!n) return in.fail("buffer size flag");
            line.bufferSize = *n;
            return true;
        }
        case 'c':
            line.calibration = readRange(in, false);
            // An empty optional tests false, so the flag stays unset and the error word is
            // recorded.
            return line.calibration || in.fail("calibration range");
        case 'r':
            line.translation = readRange(in, true);
            return line.translation || in.fail("translation range");
        case 'f': {
            auto s = readSign(in);
            if (!s) return in.fail("FIFO flag");
            line.fifoAllowed = *s;
            return true;
        }
        case 'p': {
            auto s = readSign(in);
            if (!s) return in.fail("program setup flag");
            line.programSetup = *s;
            return true;
        }
        case 's':
            // The optional is tested for presence, not value, so "-s-" succeeds and stores false.
            line.xySwap = readSign(in);
            return line.xySwap || in.fail("XY swap flag");
        case 'i': {
            auto n = readLimited(in, 16, 0x30, 0xFF);
            if (!n) return in.fail("software interrupt flag");
            line.interrupt = uint8_t(*n);
            return true;
        }
        case 'm':
            // Presence is tested here too, so "-m0" is a valid mode.
            line.mode = readLimited(in, 16, 0, 0x1FF);
            return line.mode || in.fail("mode flag");
        case 'w':
            line.waitTime = readLimited(in, 10, 0, 500);
            return line.waitTime || in.fail("wait time flag");
        // -h and -x take no argument.
        case 'h': help = true; return true;
        case 'x': remove = true; return true;
        default: return in.fail("flag");
    }
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::string& tail) {
    ParsedCommandLine result;
    CommandLine& line = result.line;
    Reader in(tail);
    // An empty or blank tail returns the defaults: valid, and the quick reference.
    if (in.atEnd()) return result;

    // A tail that starts with a flag skips <Info> and becomes an update or a removal.
    bool install = in.peek() != '-';
    bool help = false, remove = false;
    bool ok = !install || readInfo(in, line);
    while (ok && in.accept('-')) ok = readFlag(in, line, help, remove);
    // Leftover text ends in "syntax", for example the second 5 in "-b5 5".
    if (ok && !in.atEnd()) ok = in.fail("syntax");
    // Removal takes no <Info>: an installed driver is removed by flags alone.
    if (ok && install && remove) ok = in.fail("flag");
    if (!ok) {
        result.errorWord = in.error();
        return result;
    }
    // Help outranks everything, so "7210,1,9600 -H" parses the info but still asks for the quick
    // reference.
    line.action = help ? Action::QuickReference : install ? Action::Install : remove ? Action::Remove : Action::Update;
    return result;
}

}  // namespace vt::vtdrvr
