// What VTALIGN's file steps stand on: DOS calls, a transfer buffer in the
// program's memory, and where their messages go. Files are read whole and
// replaced through a temporary file that is renamed over the old one only
// once it is complete, so the old file survives every failure before that.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/machine/guest.h"
#include "lib/runtime/dos_calls.h"

namespace vt::vtalign {

// Text for standard output, line ends included ("...\r\n").
using Output = std::function<void(const std::string& text)>;

struct FileAccess {
    // Bytes of the program's memory `buffer` must hold.
    static constexpr uint16_t kBufferBytes = 0x400;

    Guest& guest;
    DosCalls& dos;
    FarPtr buffer;
};

// Every function below answers with a run-time error code as ErrorReport
// reports it (error_report.h); 0 when the step went through.

// True when a directory search finds the file `name` (read-only, hidden and
// system files included).
bool fileExists(FileAccess& files, const std::string& name);
// The whole of file `name` into `text`.
int readWholeFile(FileAccess& files, const std::string& name, std::string& text);
// Creates `name` (truncating it) and writes `text` into it.
int writeWholeFile(FileAccess& files, const std::string& name, const std::string& text);
// Writes `text` to `tempName`, deletes `name` and renames `tempName` to
// `name`. When writing the temporary file fails it is deleted again and
// `name` stays as it was.
int replaceFile(FileAccess& files, const std::string& name, const std::string& tempName, const std::string& text);

}  // namespace vt::vtalign
