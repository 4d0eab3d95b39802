// SHA-256 of a byte string, as lower-case hex (expect-file sha256=...).
#pragma once

#include <string>

namespace vt {

std::string sha256Hex(const std::string& bytes);

}  // namespace vt
