// The web page's access token kept in a host file (--token-file), for a
// service whose phones keep a bookmark: the token outlives a restart and is
// never on a command line or in a log. vtpc reads it from the file, or,
// when there is no file or an empty one, makes a fresh one and writes it
// there.
//
// The file holds the token on a line of its own: 16 to 256 characters that
// a URL carries as they are (letters, digits, '-', '.', '_', '~'). It must
// be a regular file, not a symbolic link, that nobody but its owner may
// read or write (mode 0600 or stricter); anything else is refused without
// taking the token from it. A fresh token goes to a file of mode 0600
// beside it, which takes the name once it is complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The token, or nullopt with why not in `error` (naming the file).
std::optional<std::string> tokenFromFile(const std::string& path, std::string& error);

// Whether `token` is one a token file may hold.
bool isFileToken(std::string_view token);

}  // namespace vt
