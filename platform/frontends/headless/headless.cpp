#include "platform/frontends/headless/headless.h"

#include <algorithm>
#include <ostream>

namespace vt {

namespace {

constexpr Nanos kForever = UINT64_MAX / 2;

}  // namespace

bool runSessionUntil(Session& session, const std::function<bool()>& done, Nanos maxWait) {
    for (Nanos spent = 0;; spent += kScriptStep) {
        if (done()) return true;
        if (spent >= maxWait) return false;
        if (!session.runFor(std::min(kScriptStep, maxWait - spent))) return done();
    }
}

std::string timeLimitMessage(const Session& session) {
    Nanos limit = session.options().timeLimit;
    return "vtpc: the run reached its time limit of " + std::to_string(limit / kSecond) +
           " seconds of virtual time and was stopped";
}

int runHeadless(Session& session, const HeadlessOptions& options, std::ostream& err) {
    for (auto& command : options.commands) session.queueCommand(command);
    // Queued commands run after AUTOEXEC.BAT, one after the other; the run is
    // over once the shell is back at its prompt with nothing left to do.
    runSessionUntil(session, [&] { return session.atPrompt(); }, kForever);
    if (session.timeLimitHit()) {
        err << timeLimitMessage(session) << "\n";
        return kExitTimeLimit;
    }
    if (session.finished() && !session.endMessage().empty()) err << "vtpc: " << session.endMessage() << "\n";
    return options.commands.empty() ? 0 : session.lastExitCode().value_or(0);
}

}  // namespace vt
