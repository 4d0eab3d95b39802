// DOS file names: 8.3 validation, upper-casing, path splitting and the
// FCB-style wildcard match that find-first uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt::dosname {

std::string upper(const std::string& s);

// True for a valid 8.3 name (any case): one to eight name characters, then
// optionally a dot and up to three more. "." and ".." are not names.
bool isValid83(const std::string& name, bool allowWildcards = false);

// The 11-character blank-padded form ("MOUSE   COM"); '*' fills the rest of
// its field with '?'. nullopt when the name is not a valid (wildcard) name.
std::optional<std::string> toFcb(const std::string& name, bool allowWildcards);

// The one spelling of a (wildcard-free) name: upper case, and no dot when
// the extension is empty ("abc." is "ABC"), so every service that takes a
// name sees the same entry. Other strings come back upper-cased.
std::string canonical(const std::string& name);

// Does `name` (a host entry, ".", "..") match the find-first `pattern`?
bool matches(const std::string& pattern, const std::string& name);

// Splits on '\' and '/', dropping empty parts.
std::vector<std::string> splitPath(const std::string& path);

// A DOS device name (CON, NUL, PRN, AUX, COM1-4, LPT1-3), extension ignored.
std::optional<std::string> deviceName(const std::string& component);

}  // namespace vt::dosname
