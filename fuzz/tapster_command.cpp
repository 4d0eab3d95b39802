// TAPSTER's command text: the argument readers its commands share (numbers,
// commas, switches, number pairs), the target arguments and the file names
// composed from them, and the keys a zone's or a command's text types.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "tapster/command_text.h"
#include "tapster/target_file.h"
#include "tapster/type_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt::tapster;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string lower = lowerAscii(text);
    VT_FUZZ_CHECK(lower.size() == text.size(), "lower case changed the length");

    // The readers in the order a command takes its arguments.
    std::string_view args(lower);
    while (!args.empty()) {
        size_t before = args.size();
        if (!takeSigned(args) && !takeUnsigned(args) && !takeComma(args)) args.remove_prefix(1);
        VT_FUZZ_CHECK(args.size() < before, "an argument reader took nothing and said it took something");
    }
    parseSwitch(lower);
    parseNumberPair(lower);

    if (auto target = parseTargetArguments(lower)) {
        for (std::string_view dir : {std::string_view(""), std::string_view("C:\\TOUCH"), std::string_view("A:\\")}) {
            auto name = composeFileName(target->name, dir, ".BIN");
            if (name) VT_FUZZ_CHECK(name->size() <= kComposedNameMax, "a composed name longer than its room");
        }
    }

    TypedKeys keys = textKeys(text);
    VT_FUZZ_CHECK(keys.keys.size() <= text.size(), "more keys than characters");
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '~') continue;
        size_t at = pos;
        if (tildeCode(text, at)) VT_FUZZ_CHECK(at > pos && at <= text.size(), "a code read past the text");
    }
    firstCharacterKey(text);
    return 0;
}
