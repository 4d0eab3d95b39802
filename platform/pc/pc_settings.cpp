/*
 * Builds the registry once, on the first call, from the section of each pcParts row, in row order.
 */
#include "platform/pc/pc_settings.h"

#include "platform/pc/pc_parts.h"

namespace vt {

const SettingsRegistry& pcSettings() {
    static const SettingsRegistry registry = [] {
        SettingsRegistry r;
        for (const PcPart& part : pcParts()) r.add(part.settings());
        return r;
    }();
    return registry;
}

}  // namespace vt
