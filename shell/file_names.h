// File names in the 8.3 form DOS matches and renames them by (an FCB's
// eleven characters), kept free of the machine.
#pragma once

#include <string>

namespace vt {

// "READ*.?" -> "READ????" "?  ": the name and the extension padded with
// blanks, each '*' spread as '?' over the rest of its field; characters
// past a field's length dropped.
std::string fcbForm(const std::string& name);

// Whether a pattern names every file of its directory (*.*, ????????.???):
// DEL asks first.
bool namesEveryFile(const std::string& pattern);

// The name REN gives `name` for the new-name pattern: each '?' (and each
// place a '*' covers) keeps the character of the old name there, anything
// else is the pattern's. "FOO.C" with "*.BAK" is "FOO.BAK".
std::string renamedName(const std::string& name, const std::string& pattern);

// The directory part of a path, with its separator ("C:\DIR\" of
// "C:\DIR\*.TXT", "A:" of "A:X"), or "".
std::string directoryPart(const std::string& path);

}  // namespace vt
