#include "platform/machine/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace vt {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool parseNumber(const std::string& v, long long& out, int base = 0) {
    if (v.empty()) return false;
    std::string s = v;
    int b = base;
    if (b == 0) {
        b = 10;
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2), b = 16;
        else if (!s.empty() && (s.back() == 'h' || s.back() == 'H')) s.pop_back(), b = 16;
    }
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, b);
    return end && *end == '\0' && !s.empty();
}

// Three decimal fields separated by `sep`, field i holding between
// minDigits[i] and maxDigits[i] digits and nothing else.
std::optional<std::array<int, 3>> threeFields(const std::string& text, char sep, const std::array<size_t, 3>& minDigits,
                                              const std::array<size_t, 3>& maxDigits) {
    std::array<int, 3> out{};
    size_t pos = 0;
    for (size_t i = 0; i < 3; ++i) {
        size_t end = i < 2 ? text.find(sep, pos) : text.size();
        if (end == std::string::npos) return std::nullopt;
        size_t n = end - pos;
        if (n < minDigits[i] || n > maxDigits[i]) return std::nullopt;
        int v = 0;
        for (size_t k = pos; k < end; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
            v = v * 10 + (text[k] - '0');
        }
        out[i] = v;
        pos = end + 1;
    }
    return out;
}

std::string errnoText(const std::string& path) { return path + ": " + std::strerror(errno); }

// Why a file of this mode is no text to read, or "".
std::string notARegularFile(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode)) return path + " is a directory";
    if (!S_ISREG(mode)) return path + " is not a regular file";
    return "";
}

}  // namespace

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap);
}

std::optional<CivilDate> parseStartDate(const std::string& text) {
    auto f = threeFields(text, '-', {4, 1, 1}, {4, 2, 2});
    if (!f) return std::nullopt;
    CivilDate d{(*f)[0], (*f)[1], (*f)[2]};
    if (d.year < 1980 || d.year > 2107 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::optional<TimeOfDay> parseStartTime(const std::string& text) {
    auto f = threeFields(text, ':', {1, 2, 2}, {2, 2, 2});
    if (!f) return std::nullopt;
    TimeOfDay t{(*f)[0], (*f)[1], (*f)[2]};
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::string readInputFile(const std::string& path, std::string& text) {
    text.clear();
    if (path.empty()) return "no file name given";
    // Look before opening, so that no device is ever opened, and look again
    // at what was opened in case the path changed in between. Opening without
    // blocking keeps a named pipe with no writer from hanging the open.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errnoText(path);
    if (auto why = notARegularFile(path, st.st_mode); !why.empty()) return why;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errnoText(path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return errnoText(path);
    if (auto why = notARegularFile(path, st.st_mode); !why.empty()) return why;

    std::string tooLarge = path + " is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB";
    if (uint64_t(st.st_size) > kMaxInputFileBytes) return tooLarge;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errnoText(path);
        if (n == 0) break;
        // The size seen above may have changed since: the bound holds for
        // what is actually read.
        if (text.size() + size_t(n) > kMaxInputFileBytes) {
            text.clear();
            return tooLarge;
        }
        text.append(buf, size_t(n));
    }
    size_t start = 0;
    for (size_t line = 1;; ++line) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline;
        if (end - start > kMaxInputLineBytes) {
            text.clear();
            return path + " line " + std::to_string(line) + " is longer than " + std::to_string(kMaxInputLineBytes) +
                   " bytes";
        }
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return "";
}

ComPort standardComPort(int index) {
    static const ComPort ports[4] = {{"none", 0x3F8, 4}, {"none", 0x2F8, 3}, {"none", 0x3E8, 4}, {"none", 0x2E8, 3}};
    return ports[index & 3];
}

std::string parseComPortSpec(const std::string& text, ComPort& c) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(trim(part));
    std::string head = parts.empty() ? "" : parts[0];
    size_t colon = head.find(':');
    std::string kind = lower(colon == std::string::npos ? head : head.substr(0, colon + 1));
    if (kind == "sim:" || kind == "host:") {
        if (head.size() == kind.size()) return "\"" + head + "\" needs a " + (kind == "sim:" ? "model" : "device");
        c.attach = kind + head.substr(kind.size());
    } else if (kind == "none") {
        c.attach = "none";
    } else if (kind == "uart" || kind.empty()) {
        c.attach = "";
    } else {
        return "a COM port holds sim:MODEL, host:DEVICE, none or uart, not \"" + head + "\"";
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string opt = lower(parts[i]);
        std::string hex = opt.size() > 5 && opt.back() == 'h' ? opt.substr(0, opt.size() - 1) : opt;
        long long n = 0;
        if (opt.rfind("base=", 0) == 0 && parseNumber(hex.substr(5), n, 16) && n > 0 && n <= 0xFFF8) c.base = uint16_t(n);
        else if (opt.rfind("irq=", 0) == 0 && parseNumber(opt.substr(4), n, 10) && n >= 0 && n < 16) c.irq = int(n);
        else if (opt == "uart=8250") c.uart = UartModel::Uart8250;
        else if (opt == "uart=16450") c.uart = UartModel::Uart16450;
        else if (opt == "uart=16550a" || opt == "uart=16550") c.uart = UartModel::Uart16550A;
        else return "unknown serial option '" + parts[i] + "'";
    }
    return "";
}

bool hasHostSerialPort(const MachineProfile& profile) {
    for (auto& port : profile.com)
        if (lower(port.attach).rfind("host:", 0) == 0) return true;
    return false;
}

std::optional<DriveMount> parseDriveSpec(const std::string& text, std::string& error) {
    if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != '=') {
        error = "drive must be given as LETTER=DIR[:ro][:limit=BYTES]: " + text;
        return std::nullopt;
    }
    DriveMount d;
    d.letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    std::string rest = text.substr(2);
    // Options are trailing ":ro" and ":limit=N"; the directory itself may hold colons.
    for (;;) {
        size_t colon = rest.rfind(':');
        if (colon == std::string::npos) break;
        std::string opt = lower(rest.substr(colon + 1));
        if (opt == "ro") {
            d.readOnly = true;
        } else if (opt.rfind("limit=", 0) == 0) {
            long long n = 0;
            if (!parseNumber(opt.substr(6), n, 10) || n < 0) {
                error = "bad drive size limit: " + text;
                return std::nullopt;
            }
            d.sizeLimit = uint64_t(n);
        } else {
            break;
        }
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) {
        error = "drive needs a directory: " + text;
        return std::nullopt;
    }
    d.hostDir = rest;
    return d;
}

std::string parseVbeModes(const std::string& text, std::vector<uint16_t>& modes) {
    const std::string bad = "vbe_modes must be all or hexadecimal modes and ranges from 100 to 11B";
    if (lower(trim(text)) == "all") {
        modes = allVbeModes();
        return "";
    }
    std::vector<uint16_t> out;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        item = trim(item);
        size_t dash = item.find('-');
        long long first = 0, last = 0;
        if (!parseNumber(item.substr(0, dash), first, 16)) return bad;
        last = first;
        if (dash != std::string::npos && !parseNumber(item.substr(dash + 1), last, 16)) return bad;
        if (first < 0x100 || last > 0x11B || first > last) return bad;
        for (long long m = first; m <= last; ++m)
            if (std::find(out.begin(), out.end(), uint16_t(m)) == out.end()) out.push_back(uint16_t(m));
    }
    if (out.empty()) return bad;
    std::sort(out.begin(), out.end());
    modes = out;
    return "";
}

std::string parseProfile(const std::string& text, const SettingsRegistry& registry, MachineProfile& profile) {
    return parseSettings(text, registry, profile.settings, &profile);
}

std::string loadProfile(const std::string& path, const SettingsRegistry& registry, MachineProfile& profile) {
    std::string text;
    if (std::string why = readInputFile(path, text); !why.empty()) return "cannot read machine profile: " + why;
    if (std::string err = parseProfile(text, registry, profile); !err.empty()) return path + ": " + err;
    return "";
}

}  // namespace vt
