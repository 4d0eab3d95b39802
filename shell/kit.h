// The kit's program files and their installation on drive C:.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/program.h"
#include "platform/machine/profile.h"
#include "platform/pc/session.h"

namespace vt {

struct KitFile {
    std::string program;  // the native program's name in the registry
    std::string file;     // its file name in C:\TOUCH
};

// Every kit program that is built in, with its file in C:\TOUCH.
std::vector<KitFile> kitFiles();

// Registers every built-in kit program.
void registerKitPrograms(ProgramRegistry& registry);

// Writes C:\COMMAND.COM when it is missing (there is no machine without
// it); with `withKit` also the missing kit files in C:\TOUCH and a default
// C:\AUTOEXEC.BAT when there is none. Never overwrites a file. A read-only
// drive is left alone. What exists is what `dos` sees on its drive C:, with
// the confinement programs get: a host entry DOS cannot see (a symbolic
// link leading outside the drive, a device file) is never written through,
// and installing over it fails. Returns "" or an error message.
std::string installKit(const Dos& dos, const DriveMount& driveC, bool withKit);

// The command that starts the demonstration on a PC of `profile`: VTSHOW
// in C:\TOUCH with the Sound Blaster the profile places, when it has one.
std::string demoCommand(const MachineProfile& profile);
// The demonstration as a kiosk runs it: the same, whose menu never ends the
// program and starts the screensaver after a minute without a touch.
std::string kioskCommand(const MachineProfile& profile);

// The shell a session runs: C:\COMMAND.COM with every kit program
// registered, installed by installKit.
ShellSetup kitShell();

}  // namespace vt
