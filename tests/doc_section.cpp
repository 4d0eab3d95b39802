// The section example of docs/vtshow.md, compiled as VTSHOW's sections are:
// the build takes it from the page (doc_section.inc), so an example that no
// longer fits the framework breaks the build.
#include <cstdint>

#include "demo/framework/framework.h"
#include "demo/framework/graphics_state.h"
#include "demo/framework/section_scope.h"
#include "demo/framework/styled_text.h"
#include "demo/framework/zone_windows.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {
#include "doc_section.inc"
}  // namespace vt::vtshow
