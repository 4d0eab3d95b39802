// Saving the record: the file name VTSCOPE makes of what was typed, and a
// save that never leaves a half-written file under that name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/guest.h"
#include "lib/runtime/dos_calls.h"

namespace vt::vtscope {

// The name without its extension: the first 8 characters typed, cut before
// their last full stop, in upper case ("data.old.x" gives "DATA").
std::string acqBaseName(const std::string& typed);

// The file a typed name is saved in: its base name and ".ACQ"; nothing when
// the name holds a wildcard, which DOS would take as a pattern of names
// rather than one file.
std::optional<std::string> acqFileName(const std::string& typed);

// Writes `bytes` to a temporary file beside `fileName`, then puts it in the
// place of `fileName` (an old file of that name is replaced). `buffer` is
// program memory for the bytes on their way to DOS. False, with the
// temporary file gone and any old file untouched, when DOS refused a step
// before the old file was deleted.
bool saveRecord(Guest& m, DosCalls& dos, FarPtr buffer, const std::string& fileName, const std::vector<uint8_t>& bytes);

}  // namespace vt::vtscope
