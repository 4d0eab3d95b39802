// DOS file attributes on host files.
//
// Read-only is the host's owner-write permission: a DOS read-only file is a
// host file without S_IWUSR, so both sides agree. Hidden, system and archive
// have no host equivalent; they are kept in the user extended attribute
// "user.dos.attrib" (one byte), and in memory when the host file system has
// no extended attributes. A file without a stored byte has the archive bit,
// a directory has none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vt {

namespace dosattr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace dosattr

class AttributeStore {
public:
    // Attributes of an existing host entry (nullopt: it does not exist).
    std::optional<uint8_t> get(const std::string& hostPath) const;
    // Sets read-only, hidden, system and archive; false on a host error.
    bool set(const std::string& hostPath, uint8_t attrib);
    // The entry moved (rename) or went away (delete): keep the fallback in step.
    void moved(const std::string& from, const std::string& to);
    void forget(const std::string& hostPath);

private:
    std::optional<uint8_t> stored(const std::string& hostPath) const;
    std::map<std::string, uint8_t> fallback_;
};

}  // namespace vt
