// The demonstration's sections, by menu value.
#pragma once

#include "demo/framework/main_menu.h"

namespace vt::vtshow {

// Indexed by menu value - 1; a section not in the table returns to the
// menu at once.
const SectionTable& vtshowSections();

}  // namespace vt::vtshow
