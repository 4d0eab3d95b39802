// COMMAND: the platform's command interpreter, a native program like any
// other. It prompts with the current directory, reads command lines from the
// keyboard (or, as the session's own interpreter, from commands the host
// queued), runs internal commands, batch files and programs, and writes
// everything through DOS. Its program file C:\COMMAND.COM is COMSPEC: a
// program that starts it with /C gets one command run and its exit code
// back; without /C it gives a prompt of its own until EXIT.
#pragma once

#include "platform/dos/dos.h"
#include "platform/dos/program.h"

namespace vt {

class ShellLink;

// Where the kit installation puts the interpreter and where the session
// starts it from. A command tail of "/P" makes it run C:\AUTOEXEC.BAT first,
// "/C LINE" runs LINE and ends.
inline constexpr const char* kShellPath = "C:\\COMMAND.COM";
inline constexpr const char* kShellProgram = "COMMAND";

// Registers COMMAND: each instance runs programs through `dos` and reports
// to, and takes queued commands from, `link`.
void registerCommandShell(ProgramRegistry& registry, Dos& dos, ShellLink& link);

}  // namespace vt
