// The keys a text types: "|" is Enter (0Dh), "`" a separator (0), a code
// "~n~" (n at most 255 in magnitude) the key n, or scan code -n with no
// character when n is negative; characters above 7Eh become their
// sign-extended value. A malformed code ends the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vt::tapster {

struct TypedKeys {
    std::vector<uint16_t> keys;  // the keys before a malformed code, if any
    bool malformed = false;
};

TypedKeys textKeys(std::string_view text);

// The code starting with the "~" at text[pos]: its key, with `pos` moved
// past the closing "~"; nothing when it is malformed.
std::optional<uint16_t> tildeCode(std::string_view text, size_t& pos);

// The key of one character of a zone text taken alone (the character
// setting): "|" is Enter, "~" starts a code, anything else is itself.
std::optional<uint16_t> firstCharacterKey(std::string_view text);

}  // namespace vt::tapster
