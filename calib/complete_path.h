// File names typed by the user or given on the command line: completion with
// a default directory and name, and the checks a name must pass.
#pragma once

#include <optional>
#include <string>

namespace vt::vtalign {

// `CompletePath`: a name without "\" or ":" goes into `defaultDirectory`; a
// result without a full stop is a directory and gets `defaultName`. Accepted
// (the completed name) when it holds a full stop and its first ":", if any,
// is its second character; nullopt otherwise.
std::optional<std::string> CompletePath(const std::string& name, const std::string& defaultDirectory,
                                        const std::string& defaultName);

// A name cut after the full stop before its extension, the last one after
// its last "\" or ":", so a directory with a full stop in its name stays
// whole (C:\DOS.OLD\AUTOEXEC.BAT gives C:\DOS.OLD\AUTOEXEC.); a name whose
// last part has no extension gets a full stop appended. The batch file's base
// name, and the stem of the calibration file's temporary name.
std::string cutAfterExtensionStop(const std::string& name);

}  // namespace vt::vtalign
