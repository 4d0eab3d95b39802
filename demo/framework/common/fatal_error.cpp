#include "demo/framework/common/fatal_error.h"

#include <utility>

namespace vt::vtshow {

void FatalErrors::fileError(const std::string& name, uint8_t error) {
    end(name + (error == kFileNotFound ? ": file not found." : ": disk read error."), error);
}

void FatalErrors::outOfMemory() { end("Not enough memory.", kHeapOverflow); }

int FatalErrors::pushCleanup(std::function<void()> cleanup) {
    scopes_.emplace_back(nextId_, std::move(cleanup));
    return nextId_++;
}

void FatalErrors::popCleanup(int id) {
    std::erase_if(scopes_, [id](const auto& scope) { return scope.first == id; });
}

void FatalErrors::runScopeCleanups() {
    // A cleanup may itself fail fatally; each runs once.
    auto scopes = std::exchange(scopes_, {});
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) it->second();
}

void FatalErrors::end(const std::string& line, uint8_t exitCode) {
    runScopeCleanups();
    // The cleanup may itself fail fatally; it runs once.
    if (auto cleanup = std::exchange(cleanup_, nullptr)) cleanup();
    dos_.print(line + "\r\n");
    exitProgram(exitCode);
}

void FatalErrors::exitProgram(uint8_t exitCode) {
    Regs r;
    r.ax = uint16_t(0x4C00 | exitCode);
    g_.intr(0x21, r);
    g_.fault("VTSHOW did not end at INT 21h 4Ch");
    // fault() throws; its [[noreturn]] does not reach the compiler through
    // the virtual call.
    __builtin_unreachable();
}

}  // namespace vt::vtshow
