// Runs a parsed scenario script against a booted session.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/pc/session.h"
#include "shell/script_parser.h"

namespace vt {

// Waits for AUTOEXEC.BAT to reach the prompt, then runs the steps in order.
// Returns the exit code of the last command that ended (0 when none did),
// kExitExpectationFailed when a step fails, kExitTimeLimit when the run
// reached its time limit; failures are described on `err` with the line.
// `out` receives what `int` and `peek` print; `afterStep`, when given, is
// called after each step that passed.
using StepObserver = std::function<void(const ScriptStep&)>;
int runScript(Session& session, const ParsedScript& script, std::ostream& out, std::ostream& err,
              const StepObserver& afterStep = {});

// The glass position (0..1) of the centre of pixel (x, y) of the graphics
// mode the session shows (BIOS or VESA, at its native resolution), or of
// the 1-based cell (x, y) of a text mode.
std::pair<double, double> glassPoint(const Session& session, long x, long y);

// Writes the text screen as UTF-8 lines; "" or why the file could not be
// written (then nothing is left under `path`). A graphics mode has no text:
// nothing is written, and that is the reason.
std::string dumpScreen(const Session& session, const std::string& path);

// Writes the picture the session shows now as a PNG at its native
// resolution; "" or why the file could not be written.
std::string snapScreen(const Session& session, const std::string& path);

}  // namespace vt
