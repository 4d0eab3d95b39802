#include "demo/sections.h"

#include "demo/overlay_section.h"

namespace vt::vtshow {

const SectionTable& vtshowSections() {
    static const SectionTable sections = [] {
        SectionTable t{};
        t[15 - 1] = RunOverlayWindows;
        return t;
    }();
    return sections;
}

}  // namespace vt::vtshow
