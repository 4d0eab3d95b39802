/*
 * Builds the section table once, indexed by menu value - 1. Only values 7, 14, 15 and 16 get
 * sections; the other entries stay empty and run nothing.
 */
#include "demo/sections.h"

#include "demo/banking_section.h"
#include "demo/keyboard_section.h"
#include "demo/output_section.h"
#include "demo/overlay_section.h"

namespace vt::vtshow {

const SectionTable& vtshowSections() {
    static const SectionTable sections = [] {
        SectionTable s{};
        s[7 - 1] = BankingSection;
        s[14 - 1] = KeyboardSection;
        s[15 - 1] = OverlaySection;
        s[16 - 1] = OutputSection;
        return s;
    }();
    return sections;
}

}  // namespace vt::vtshow
