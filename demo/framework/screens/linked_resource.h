// The screen resource linked into VTSHOW, compiled at build time from
// vtshow.screens by tools/screenres.
#pragma once

#include <cstdint>
#include <span>

namespace vt::vtshow {

std::span<const uint8_t> linkedScreenResource();

}  // namespace vt::vtshow
