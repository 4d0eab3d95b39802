// VTALIGN's command line: one flag a parameter, a dash and a letter with its
// argument written directly behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt::vtalign {

// Save and update choices: ask, without asking (+), not at all (-).
enum class Choice { Ask = 0, Yes = 1, No = 2 };

struct Flags {
    bool batch = false;   // -m given
    bool quick = false;   // -q
    Choice save = Choice::Ask;
    Choice update = Choice::Ask;
    std::string calibrationFile;  // completed -s+ name; empty: VTPOINTS.CAL
    std::string batchBase;        // completed -u+ name cut after its extension's full stop; empty: none given
    std::vector<int> modeList;    // -m and -p modes in command-line order
    int interrupt = 0;            // -i; 0: search for the driver
    bool fromFile = false;        // -c
    int fromFileMode = 0;
    std::string fromFileName;
    bool proprietary = false;     // -p
    uint16_t proprietaryMode = 0, proprietaryColumns = 0, proprietaryRows = 0;
};

struct ParseResult {
    Flags flags;
    // When set, the run ends with the usage pages; `message`, when not
    // empty, is the line written (with an empty line) before them.
    bool usage = false;
    std::string message;
};

// `params`: the command tail's blank-separated parameters. `fileExists`
// answers for the -c file.
ParseResult ParseFlags(const std::vector<std::string>& params,
                       const std::function<bool(const std::string&)>& fileExists);

// The command tail cut into parameters at blanks and tabs.
std::vector<std::string> SplitParameters(const std::string& tail);

// The leading run of hexadecimal (or decimal) digits as a 16-bit value; an
// empty run gives 0.
uint16_t leadingHex(const std::string& text);
uint16_t leadingDecimal(const std::string& text);

}  // namespace vt::vtalign
