#include "demo/sections.h"

#include "demo/output_section.h"

namespace vt::vtshow {

const SectionTable& vtshowSections() {
    static const SectionTable sections = [] {
        SectionTable t{};
        t[16 - 1] = OutputSection;
        return t;
    }();
    return sections;
}

}  // namespace vt::vtshow
