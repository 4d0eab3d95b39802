// Artwork built into VTSHOW rather than read from its directory (the
// jigsaw's starting picture and finish image): drawn at build time by
// tools/artwork, like the files beside the program, and linked in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vt::vtshow {

// The bytes of the built-in artwork of that name; empty when there is none.
std::span<const uint8_t> BuiltInArt(std::string_view name);

}  // namespace vt::vtshow
