// How VTSHOW ends when it cannot go on: a data file that cannot be read or
// is shorter than its contents say, or a heap that cannot give what a
// picture, an image or a save area needs. What the program must undo first
// runs once: the cleanups of the scopes still open (a section's, innermost
// first: its graphics, touch and tone), then the program's own (the driver's
// window list and enable state, the sound card's interrupt vector and mask,
// the text mode); then one message line goes to standard output and the
// program ends with the run-time error number as its exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/runtime/dos_calls.h"
#include "platform/machine/guest.h"

namespace vt::vtshow {

// Run-time error numbers (also the exit codes).
inline constexpr uint8_t kFileNotFound = 2;
inline constexpr uint8_t kPathNotFound = 3;
inline constexpr uint8_t kTooManyOpenFiles = 4;
inline constexpr uint8_t kFileAccessDenied = 5;
inline constexpr uint8_t kDiskReadError = 100;
inline constexpr uint8_t kInvalidNumeric = 106;
inline constexpr uint8_t kHeapOverflow = 203;

class FatalErrors {
public:
    FatalErrors(Guest& g, DosCalls& dos) : g_(g), dos_(dos) {}

    // The program's cleanup, which runs last; replaced by the next call.
    void setCleanup(std::function<void()> cleanup) { cleanup_ = std::move(cleanup); }
    // A scope's cleanup, which runs before the program's and before those
    // of the scopes opened earlier; the number takes it back out.
    int pushCleanup(std::function<void()> cleanup);
    void popCleanup(int id);
    // Runs the scopes' cleanups, innermost first, and forgets them.
    void runScopeCleanups();

    // "NAME: " and the error's text: "file not found." (kFileNotFound),
    // "path not found.", "too many open files.", "file access denied." (a
    // directory, a file DOS will not open), "disk read error."
    // (kDiskReadError, a read that fails or comes short). `onNewLine` when
    // the program has begun a line without ending it: the message takes a
    // line of its own.
    [[noreturn]] void fileError(const std::string& name, uint8_t error, bool onNewLine = false);
    // The file could not be opened or read: the error DOS gave (the last
    // failed call) as the run-time error, a read error for any other.
    [[noreturn]] void dosFileError(const std::string& name, bool onNewLine = false);
    // "Not enough memory." (kHeapOverflow).
    [[noreturn]] void outOfMemory();
    // Any other: `line`, then exit code `exitCode`.
    [[noreturn]] void end(const std::string& line, uint8_t exitCode);
    // Ends the program (INT 21h 4Ch) with `exitCode` and nothing run or
    // written first.
    [[noreturn]] void exitProgram(uint8_t exitCode);

private:
    Guest& g_;
    DosCalls& dos_;
    std::function<void()> cleanup_;
    std::vector<std::pair<int, std::function<void()>>> scopes_;
    int nextId_ = 1;
};

}  // namespace vt::vtshow
