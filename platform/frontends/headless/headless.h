// The headless front end: no screen and no keyboard of its own. It lets the
// machine run in virtual time, runs commands at the prompt and reports how
// the run ended through the exit code.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/pc/session.h"

namespace vt {

// Exit codes of a headless run beside a program's own.
constexpr int kExitUsage = 2;
constexpr int kExitTimeLimit = 253;
constexpr int kExitExpectationFailed = 254;
constexpr int kExitMalformedScript = 255;

struct HeadlessOptions {
    std::vector<std::string> commands;  // run at the prompt in turn, after AUTOEXEC.BAT
};

// Runs AUTOEXEC.BAT (booted already) and then each command. Returns the
// exit code of the last command that ended (0 when none ran), or
// kExitTimeLimit, with a message on `err`, when the time limit was reached.
int runHeadless(Session& session, const HeadlessOptions& options, std::ostream& err);

// The beat at which runSessionUntil looks at `done`: slices of this much
// virtual time, each from where the machine handed back the last.
constexpr Nanos kScriptStep = 10 * kMillisecond;

// Lets the machine run until `done` holds, the shell ends, or `maxWait` of
// virtual time has passed. Returns whether `done` held.
bool runSessionUntil(Session& session, const std::function<bool()>& done, Nanos maxWait);

// The message for a run that reached its time limit.
std::string timeLimitMessage(const Session& session);

}  // namespace vt
