#include "demo/sections.h"

#include "demo/banking_section.h"

namespace vt::vtshow {

const SectionTable& vtshowSections() {
    static const SectionTable sections = [] {
        SectionTable table{};
        table[7 - 1] = BankingSection;
        return table;
    }();
    return sections;
}

}  // namespace vt::vtshow
