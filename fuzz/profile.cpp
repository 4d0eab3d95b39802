// Machine profiles (vtpc --profile): the INI reader checking every line
// against the sections the PC's modules declare.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "platform/machine/profile.h"
#include "platform/pc/pc_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MachineProfile profile;
    std::string error = parseProfile(text, pcSettings(), profile);
    VT_FUZZ_CHECK(error.empty() || error.starts_with("profile line "), "an error that names no line: " + error);
    // Reading the same text onto what it gave ends the same way.
    MachineProfile again = profile;
    std::string second = parseProfile(text, pcSettings(), again);
    VT_FUZZ_CHECK(second.empty() == error.empty(), "a profile read twice ends differently");
    if (error.empty()) VT_FUZZ_CHECK(again == profile, "a profile read twice gives different settings");
    return 0;
}
