/*
 * Parses VTALIGN's command tail into a Flags record. SplitParameters cuts the tail at blanks and
 * tabs, and ParseFlags then walks the parameters in order, dispatching on the letter after each
 * dash; later flags overwrite or append to what earlier ones set. The first refusal returns at
 * once with usage set, a message, and the flags gathered so far. Numbers come from leadingHex and
 * leadingDecimal, which read only leading digits. File names go through CompletePath before they
 * are stored or checked for existence.
 */
#include "calib/command_line.h"

#include <cctype>

#include "calib/complete_path.h"
#include "calib/mode_catalogue.h"

namespace vt::vtalign {

namespace {

// Each flag's argument is cut to at most this many characters after the letter.
constexpr size_t kMaxArgument = 100;
// The highest mode -c accepts; -c200 is refused with 0200h.
constexpr int kHighestMode = 0x1FF;
const char* const kDefaultCalibrationName = "VTPOINTS.CAL";
const char* const kDefaultBatchDirectory = "C:\\";
// This name already carries its full stop, so a directory given to -u completes to a name that
// passes CompletePath's full-stop check: -u+D: becomes D:\AUTOEXEC.
const char* const kDefaultBatchName = "AUTOEXEC.";

// The text after the first comma; nothing when there is none.
std::string afterComma(const std::string& s) {
    size_t comma = s.find(',');
    return comma == std::string::npos ? std::string() : s.substr(comma + 1);
}

ParseResult usageWith(ParseResult r, std::string message) {
    r.usage = true;
    r.message = std::move(message);
    return r;
}

// -s and -u: the sign, then a file name directly after a plus. The usage
// text writes a comma between them (-s+,NAME), so one comma there is skipped.
struct SignedName {
    bool valid = false;
    Choice choice = Choice::Ask;
    std::string name;
};

SignedName signedName(const std::string& arg) {
    SignedName s;
    // An empty argument, as in a bare -s or -u, or any other first sign is refused as a syntax
    // error.
    if (arg.empty() || (arg[0] != '+' && arg[0] != '-')) return s;
    s.valid = true;
    if (arg[0] == '-') {
        s.choice = Choice::No;
        // A minus ignores whatever follows it.
        return s;
    }
    s.choice = Choice::Yes;
    s.name = arg.substr(1);
    if (!s.name.empty() && s.name[0] == ',') s.name.erase(0, 1);
    return s;
}

}  // namespace

uint16_t leadingHex(const std::string& text) {
    uint16_t v = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        // The value wraps at 16 bits, so 12345 keeps only 0x2345.
        v = uint16_t(v * 16 + d);
    }
    return v;
}

uint16_t leadingDecimal(const std::string& text) {
    uint16_t v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        v = uint16_t(v * 10 + (c - '0'));
    }
    return v;
}

std::vector<std::string> SplitParameters(const std::string& tail) {
    std::vector<std::string> params;
    std::string current;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            if (!current.empty()) params.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) params.push_back(current);
    return params;
}

ParseResult ParseFlags(const std::vector<std::string>& params,
                       const std::function<bool(const std::string&)>& fileExists) {
    ParseResult r;
    Flags& f = r.flags;
    for (const std::string& param : params) {
        // Every parameter must start with a dash; "-m3 /s+" is refused at its second parameter.
        if (param.empty() || param[0] != '-') return usageWith(r, "Flag syntax error.");
        if (param.size() < 2) return usageWith(r, "");
        // The letter is case-insensitive, so -U- and -u- mean the same.
        char letter = char(std::toupper(static_cast<unsigned char>(param[1])));
        std::string arg = param.substr(2, kMaxArgument);
        switch (letter) {
            case 'M': {
                f.batch = true;
                std::string rest = arg;
                // At least one mode is pushed, so a bare -m adds mode 0; a trailing comma ends the
                // list because afterComma then returns nothing.
                do {
                    f.modeList.push_back(leadingHex(rest));
                    rest = afterComma(rest);
                } while (!rest.empty());
                break;
            }
            case 'S': {
                SignedName s = signedName(arg);
                if (!s.valid) return usageWith(r, "Flag syntax error.");
                f.save = s.choice;
                if (!s.name.empty()) {
                    // There is no default directory here: a bare file name stays relative, while a
                    // name without a full stop, such as C:\TOUCH, gets \VTPOINTS.CAL appended.
                    auto completed = CompletePath(s.name, "", kDefaultCalibrationName);
                    if (!completed)
                        return usageWith(r, "Syntax error in specified calibration file path - " + s.name);
                    f.calibrationFile = *completed;
                }
                break;
            }
            case 'U': {
                SignedName s = signedName(arg);
                if (!s.valid) return usageWith(r, "Flag syntax error.");
                f.update = s.choice;
                if (!s.name.empty()) {
                    auto completed = CompletePath(s.name, kDefaultBatchDirectory, kDefaultBatchName);
                    if (!completed)
                        return usageWith(r, "Syntax error in specified AUTOEXEC file path - " + s.name);
                    // Only the stem is kept: BOOT.BAT completes to C:\BOOT.BAT and is stored as
                    // C:\BOOT.
                    f.batchBase = cutAfterExtensionStop(*completed);
                }
                break;
            }
            case 'Q': f.quick = true; break;
            // The last -i wins; an argument without leading hex digits gives 0.
            case 'I': f.interrupt = leadingHex(arg); break;
            case 'C': {
                if (arg.empty()) return usageWith(r, "");
                size_t comma = arg.find(',');
                std::string name = kDefaultCalibrationName;
                // A comma with nothing after it leaves the default name.
                if (comma != std::string::npos && comma + 1 < arg.size()) {
                    std::string typed = arg.substr(comma + 1);
                    auto completed = CompletePath(typed, "", kDefaultCalibrationName);
                    if (!completed)
                        return usageWith(r, "Syntax error in specified calibration file path - " + typed);
                    name = *completed;
                }
                // The checks run in order: path syntax, then mode range, then whether the
                // completed file exists.
                int mode = int16_t(leadingHex(arg));
                if (mode > kHighestMode) return usageWith(r, "Invalid video mode - " + modeHex(mode & 0xFFFF) + "h.");
                if (!fileExists(name)) return usageWith(r, "Could not find file - " + name);
                f.fromFile = true;
                f.fromFileMode = mode;
                f.fromFileName = name;
                break;
            }
            case 'P': {
                f.proprietaryMode = leadingHex(arg);
                std::string rest = afterComma(arg);
                f.proprietaryColumns = leadingDecimal(rest);
                f.proprietaryRows = leadingDecimal(afterComma(rest));
                // The proprietary mode joins the mode list after any -m modes before it but,
                // unlike -m, does not set batch.
                f.modeList.push_back(f.proprietaryMode);
                f.proprietary = true;
                break;
            }
            default: return usageWith(r, "");
        }
    }
    return r;
}

}  // namespace vt::vtalign
