// The terminal front end's input: the bytes a terminal sends, in pieces of
// the sizes the input gives (a sequence split over reads), with the escape
// wait's timeout between some of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "platform/frontends/terminal/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt;
    if (size < 2) return 0;
    InputDecoder decoder;
    // The first two bytes: the screen's size in cells (a terminal of any
    // size, the degenerate ones included).
    decoder.setScreenSize(data[0] % 200, data[1] % 80);
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t piece = 1;
    while (!rest.empty()) {
        // The length of the next read comes from its first byte.
        piece = 1 + uint8_t(rest[0]) % 16;
        std::string_view read = rest.substr(0, piece);
        rest.remove_prefix(read.size());
        for (const TerminalEvent& e : decoder.feed(read)) (void)e;
        if (read.size() % 3 == 0) decoder.timeout();
    }
    decoder.timeout();
    VT_FUZZ_CHECK(!decoder.waiting(), "a sequence still waits after the escape wait");
    return 0;
}
