// VTSHOW's spine: the start-up checks and settings, the main menu with the
// sections it is handed, and the shut-down that gives the PC back as it was.
#pragma once

#include "demo/framework/main_menu.h"
#include "lib/dataarea/data_area.h"
#include "platform/dos/program.h"

namespace vt::vtshow {

// The program's data area: the framework's records and the menu's window.
inline constexpr dataarea::DataArea kVtshowDataArea{{
    {"framework", kFrameworkArea.bytes(), 2},
    {"menu window", kMenuWindowBytes, 2},
}};

// Runs the demonstration from its command line to its exit code.
int RunVtshow(Guest& g, Process& p, const SectionTable& sections);

}  // namespace vt::vtshow
