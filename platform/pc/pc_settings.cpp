#include "platform/pc/pc_settings.h"

#include "platform/devices/sound_blaster_settings.h"
#include "platform/devices/uart_settings.h"
#include "platform/devices/video_settings.h"
#include "platform/dos/dos_settings.h"
#include "platform/dos/drive_settings.h"
#include "platform/machine/machine_settings.h"
#include "platform/sim/sim_settings.h"

namespace vt {

const SettingsRegistry& pcSettings() {
    static const SettingsRegistry registry = [] {
        SettingsRegistry r;
        for (const SettingsSection* s :
             {&videoSettingsSection(), &machineSettings(), &dosSettingsSection(), &serialSettingsSection(),
              &soundBlasterSettingsSection(), &driveSettingsSection(), &touchSettings(), &cardSettings()})
            r.add(*s);
        return r;
    }();
    return registry;
}

}  // namespace vt
