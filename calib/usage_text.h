// VTALIGN's usage pages.
#pragma once

#include <string>
#include <vector>

namespace vt::vtalign {

// The program's title and maker's lines.
extern const char* const kTitle;
extern const char* const kMakerNotice;

// The usage pages, one vector of lines a page.
const std::vector<std::vector<std::string>>& UsagePages();

}  // namespace vt::vtalign
