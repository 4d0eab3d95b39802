/*
 * Ends VTSHOW after a fatal error. A file error becomes a line naming the file and the cause. Then
 * every registered scope cleanup runs, newest first, followed by the single program cleanup, and
 * the line is printed through DOS before INT 21h function 4Ch ends the program with the error code
 * as its exit status. pushCleanup hands back an id that popCleanup uses to drop the cleanup once
 * its scope closes normally.
 */
#include "demo/framework/common/fatal_error.h"

#include <utility>

namespace vt::vtshow {

void FatalErrors::fileError(const std::string& name, uint8_t error, bool onNewLine) {
    const char* text = "disk read error.";
    switch (error) {
        case kFileNotFound: text = "file not found."; break;
        case kPathNotFound: text = "path not found."; break;
        case kTooManyOpenFiles: text = "too many open files."; break;
        case kFileAccessDenied: text = "file access denied."; break;
        default: break;
    }
    // onNewLine puts CR LF first, so the message starts on a fresh line.
    end(std::string(onNewLine ? "\r\n" : "") + name + ": " + text, error);
}

void FatalErrors::dosFileError(const std::string& name, bool onNewLine) {
    // Any DOS error other than the four named ones is reported as kDiskReadError.
    const uint16_t dosError = dos_.lastError();
    const bool named = dosError == kFileNotFound || dosError == kPathNotFound || dosError == kTooManyOpenFiles ||
                       dosError == kFileAccessDenied;
    fileError(name, named ? uint8_t(dosError) : kDiskReadError, onNewLine);
}

void FatalErrors::outOfMemory() { end("Not enough memory.", kHeapOverflow); }

int FatalErrors::pushCleanup(std::function<void()> cleanup) {
    scopes_.emplace_back(nextId_, std::move(cleanup));
    return nextId_++;
}

void FatalErrors::popCleanup(int id) {
    // An id already removed, or never issued, removes nothing.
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
    // Function 4Ch goes in AH and the exit code in AL.
    r.ax = uint16_t(0x4C00 | exitCode);
    g_.intr(0x21, r);
    // Reached only when the interrupt returns.
    g_.fault("VTSHOW did not end at INT 21h 4Ch");
    // fault() throws; its [[noreturn]] does not reach the compiler through
    // the virtual call.
    __builtin_unreachable();
}

}  // namespace vt::vtshow
