// The web front end's messages: one page message per input, decoded, and
// what the front end makes of a key name or typed text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "platform/devices/key_names.h"
#include "platform/frontends/terminal/cp437.h"
#include "platform/frontends/web/page_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt;
    // parsePageInput gives an optional variant, and a message it cannot decode ends the run here
    // with nothing checked.
    auto input = parsePageInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!input) return 0;
    if (auto* f = std::get_if<PageFinger>(&*input)) {
        // Only a finger that is down must lie on the unit square with a finite position; a lifted
        // finger's fields are not checked.
        if (f->down) {
            VT_FUZZ_CHECK(std::isfinite(f->x) && std::isfinite(f->y), "a finger at no finite position");
            VT_FUZZ_CHECK(f->x >= 0 && f->x <= 1 && f->y >= 0 && f->y <= 1, "a finger off the glass");
            // The pressure is either -1 or a value from 1 to 255, so 0 is out of range.
            VT_FUZZ_CHECK(f->pressure == -1 || (f->pressure >= 1 && f->pressure <= 255), "a pressure out of range");
        }
    } else if (auto* k = std::get_if<PageKey>(&*input)) {
        // A key name with no known chord is passed over; a known chord is expanded into bytes only
        // so appendChord runs, and the bytes are not checked.
        if (auto chord = kbd::chordByName(k->name)) {
            std::vector<uint8_t> bytes;
            kbd::appendChord(bytes, *chord);
        }
    } else {
        // Neither a finger nor a key leaves typed text, whose code page 437 form may never be
        // longer than its UTF-8.
        std::string cp437 = utf8ToCp437(std::get<PageText>(*input).utf8);
        VT_FUZZ_CHECK(cp437.size() <= std::get<PageText>(*input).utf8.size(), "typed text grew in code page 437");
    }
    return 0;
}
