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

// A name cut after its first full stop: the batch file's base name
// (C:\AUTOEXEC.BAT gives C:\AUTOEXEC.).
std::string cutAfterFirstStop(const std::string& name);

}  // namespace vt::vtalign
