/*
 * Gets the web access token from a host file, or makes one when the file is missing or blank.
 * tokenFromFile opens without following a link or blocking, and refuses anything that is not a
 * regular file, or that has group or other permission bits. It reads only slightly past
 * kMaxFileBytes and trims the result. writeFreshToken writes through a temporary file made by
 * mkstemp and renames it into place. Each failure leaves a message naming the file in `error`.
 */
#include "platform/frontends/web/token_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/frontends/web/web_server.h"

namespace vt {

namespace {

// Past this many bytes a file holds no token.
constexpr size_t kMaxFileBytes = 4096;

std::string trimmed(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return "";
    // Only the ends are trimmed, so "two words" keeps its inner space and then fails isFileToken.
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

std::string modeText(mode_t mode) {
    char text[8];
    // Only the permission and special bits are kept, as four octal digits, for example "0640".
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

// Writes a fresh token to `path` through a file of mode 0600 beside it.
std::optional<std::string> writeFreshToken(const std::string& path, std::string& error) {
    std::filesystem::path target(path);
    // The temporary file sits in the target's own directory (or "." if there is none) so the
    // rename stays within one file system: "token" becomes "./.token.XXXXXX".
    std::string temporary =
        (target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path()) /
        ("." + target.filename().string() + ".XXXXXX");
    auto failed = [&](int err) -> std::optional<std::string> {
        error = "cannot write the token file " + path + ": " + std::strerror(err);
        return std::nullopt;
    };
    int fd = ::mkstemp(temporary.data());  // made 0600, whatever the umask
    if (fd < 0) return failed(errno);
    std::string token = newAccessToken(), line = token + "\n";
    bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it.
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    // The file is renamed only after the whole line is written and synced, so the path never names
    // a partly written token. On any failure the temporary file is removed.
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return token;
    if (written) err = errno;
    ::unlink(temporary.c_str());
    return failed(err);
}

}  // namespace

bool isFileToken(std::string_view token) {
    if (token.size() < 16 || token.size() > 256) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '_' || c == '~'))
            return false;
    return true;
}

std::optional<std::string> tokenFromFile(const std::string& path, std::string& error) {
    const std::string named = "the token file " + path;
    // Not through a link, and never waiting on a pipe.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file gets a fresh token. If the directory itself is missing, mkstemp fails too
        // and that error is returned.
        if (errno == ENOENT) return writeFreshToken(path, error);
        error = errno == ELOOP ? named + " is a symbolic link: name the file itself"
                               : "cannot read " + named + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + named + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = named + " is not a regular file";
    } else if (st.st_mode & 077) {
        error = named + " may be read or written by others (mode " + modeText(st.st_mode) + "): make it 0600";
    } else {
        char buf[kMaxFileBytes + 1];
        ssize_t n = 0;
        while (bytes.size() <= kMaxFileBytes && (n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
        if (n < 0) error = "cannot read " + named + ": " + std::strerror(errno);
    }
    ::close(fd);
    // The descriptor is closed before this check, so every path releases it.
    if (!error.empty()) return std::nullopt;
    std::string token = trimmed(bytes);
    // A blank file is replaced with a fresh token, just as a missing one is.
    if (token.empty()) return writeFreshToken(path, error);
    if (bytes.size() > kMaxFileBytes || !isFileToken(token)) {
        error = named + " holds no token: one line of 16 to 256 letters, digits, '-', '.', '_' or '~'";
        return std::nullopt;
    }
    return token;
}

}  // namespace vt
