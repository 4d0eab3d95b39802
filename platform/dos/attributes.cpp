/*
 * Keeps DOS attributes for host files: read-only is the owner-write permission bit, while hidden,
 * system and archive are one extended-attribute byte, or an in-memory map keyed by host path when
 * that byte cannot be written. `get` combines stat with the stored byte, and `set` changes the
 * mode before storing. `moved` and `forget` keep the map keyed correctly after renames and
 * deletes.
 */
#include "platform/dos/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

namespace vt {

namespace {
constexpr const char* kXattr = "user.dos.attrib";
constexpr uint8_t kStoredBits = dosattr::kHidden | dosattr::kSystem | dosattr::kArchive;
}  // namespace

std::optional<uint8_t> AttributeStore::stored(const std::string& hostPath) const {
    uint8_t v = 0;
    // The extended attribute is tried first and masked to hidden, system and archive, so
    // read-only, volume or directory bits found in the byte are ignored.
    if (getxattr(hostPath.c_str(), kXattr, &v, 1) == 1) return uint8_t(v & kStoredBits);
    auto it = fallback_.find(hostPath);
    if (it != fallback_.end()) return it->second;
    return std::nullopt;
}

std::optional<uint8_t> AttributeStore::get(const std::string& hostPath) const {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return std::nullopt;
    bool dir = S_ISDIR(st.st_mode);
    // With no stored byte a file gets archive and a directory nothing: a writable file reads 20h,
    // and a directory without owner write reads 11h.
    uint8_t a = stored(hostPath).value_or(dir ? 0 : dosattr::kArchive);
    if (dir) a |= dosattr::kDirectory;
    if (!(st.st_mode & S_IWUSR)) a |= dosattr::kReadOnly;
    return a;
}

bool AttributeStore::set(const std::string& hostPath, uint8_t attrib) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    // Setting read-only removes the write bit for owner, group and others; clearing it restores
    // only the owner's write bit.
    mode_t mode = (attrib & dosattr::kReadOnly) ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH))
                                                : (st.st_mode | S_IWUSR);
    if (::chmod(hostPath.c_str(), mode & 07777) != 0) return false;
    uint8_t v = attrib & kStoredBits;
    // If the byte lands in the extended attribute the map entry is dropped; otherwise the map
    // keeps it. Either way `set` succeeds, because chmod already did.
    if (setxattr(hostPath.c_str(), kXattr, &v, 1, 0) == 0) {
        fallback_.erase(hostPath);
    } else {
        fallback_[hostPath] = v;
    }
    return true;
}

// Only map entries need moving: the extended attribute stays with the renamed host file.
void AttributeStore::moved(const std::string& from, const std::string& to) {
    auto it = fallback_.find(from);
    if (it == fallback_.end()) return;
    uint8_t v = it->second;
    fallback_.erase(it);
    fallback_[to] = v;
}

void AttributeStore::forget(const std::string& hostPath) { fallback_.erase(hostPath); }

}  // namespace vt
