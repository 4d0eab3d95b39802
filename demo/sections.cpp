#include "demo/sections.h"

namespace vt::vtshow {

const SectionTable& vtshowSections() {
    static const SectionTable sections{};
    return sections;
}

}  // namespace vt::vtshow
