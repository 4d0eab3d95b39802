// The interpreter's standard input or output moved for one command and put
// back after it. Handle 0 or 1 is made, by duplication (INT 21h 45h and
// 46h), to name the file, so every program started meanwhile inherits the
// redirection as it inherits any handle, and the interpreter's own output
// goes there too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/runtime/dos_calls.h"

namespace vt {

class StandardStreams {
public:
    explicit StandardStreams(DosCalls& calls) : calls_(calls) {}
    // Puts back what is still moved, unless the guest side is unwinding
    // (a halt or the program's end), when no DOS call may be made.
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    // Standard input from the file `path`: "" or the message DOS's error
    // calls for ("File not found", ...).
    std::string readFrom(const std::string& path);
    // Standard output to the file `path`, made empty first; with `append`
    // kept, written after its last byte (over a final Ctrl-Z, the end
    // mark of a text file). "" or the message ("File creation error", ...).
    std::string writeTo(const std::string& path, bool append);
    // Standard output to a handle already open, which this takes over.
    std::string writeTo(uint16_t handle);
    // Both back as they were.
    void restore();

private:
    // Handle `standard` made to name what `handle` names, the original kept
    // aside; `handle` is closed.
    bool redirect(uint16_t standard, uint16_t handle);

    DosCalls& calls_;
    std::optional<uint16_t> saved_[2];
};

// The message the interpreter gives when DOS refused to open a file with
// `error`.
std::string openErrorMessage(uint16_t error);

}  // namespace vt
