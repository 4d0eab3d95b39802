// The showcase's directory: 49 names, people (surname first) and small
// businesses, in alphabetical order. Each fits a list row: at most
// kDirectoryNameChars characters of the 8x8 font from x 500 stay on the
// screen.
#pragma once

#include <string_view>

namespace vt::vtshow::showcase {

inline constexpr int kDirectoryNameChars = 17;

// Entry n (1-49); "" outside the directory.
std::string_view DirectoryEntry(int n);

}  // namespace vt::vtshow::showcase
