#include "platform/machine/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt {

namespace {

std::string errnoText(const std::string& path) { return path + ": " + std::strerror(errno); }

// Why a file of this mode is no text to read, or "".
std::string notARegularFile(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode)) return path + " is a directory";
    if (!S_ISREG(mode)) return path + " is not a regular file";
    return "";
}

}  // namespace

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

std::string parseProfile(const std::string& text, const SettingsRegistry& registry, MachineProfile& profile) {
    // Every key of a machine profile puts its value into the profile
    // (SettingKey::apply); the values map is only for the reader's own use.
    SettingValues unapplied;
    return parseSettings(text, registry, unapplied, &profile);
}

std::string loadProfile(const std::string& path, const SettingsRegistry& registry, MachineProfile& profile) {
    std::string text;
    if (std::string why = readInputFile(path, text); !why.empty()) return "cannot read machine profile: " + why;
    if (std::string err = parseProfile(text, registry, profile); !err.empty()) return path + ": " + err;
    return "";
}

bool ModuleSettings::operator==(const ModuleSettings& other) const {
    static const std::any kNone;
    auto side = [](const std::map<std::type_index, Slot>& m, std::type_index t) -> const std::any& {
        auto it = m.find(t);
        return it == m.end() ? kNone : it->second.value;
    };
    for (const auto* m : {&values_, &other.values_}) {
        for (const auto& [type, slot] : *m)
            if (!slot.equal(side(values_, type), side(other.values_, type))) return false;
    }
    return true;
}

std::vector<std::string> settingDefaultsThatDiffer(const SettingsRegistry& registry) {
    std::vector<std::string> differing;
    const MachineProfile fresh;
    for (const SettingsSection& section : registry.sections()) {
        for (const SettingKey& key : section.keys) {
            if (key.matches || key.defaultValue.empty()) continue;
            MachineProfile profile;
            std::string line = "[" + section.name + "]\n" + key.name + " = " + key.defaultValue + "\n";
            if (!parseProfile(line, registry, profile).empty() || !(profile == fresh))
                differing.push_back("[" + section.name + "] " + key.name);
        }
    }
    return differing;
}

}  // namespace vt
