// Scenario scripts (vtpc --script): the whole parser, then the argument
// forms the runner reads from the steps it accepted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "shell/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt;
    ParsedScript script = parseScript(std::string(reinterpret_cast<const char*>(data), size));
    int lastLine = 0;
    for (const ScriptStep& step : script.steps) {
        VT_FUZZ_CHECK(step.line > lastLine, "steps out of line order");
        lastLine = step.line;
        for (const std::string& a : step.args) {
            parseDecimal(a);
            parseHex(a, 4);
            parseSegOff(a);
            splitRegArg(a);
            parseColour(a);
            unescapeKeys(a);
        }
    }
    if (script.error) VT_FUZZ_CHECK(script.error->line >= 1, "an error without its line");
    return 0;
}
