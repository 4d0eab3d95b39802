// Drives mapped to host directories, and the resolution of DOS paths to host
// paths under confinement: a DOS path names only entries below its drive's
// root. ".." stops at the root, host names that are not valid 8.3 names are
// invisible, and a host symbolic link whose target lies outside the root (or
// a device file) is treated as if it did not exist, except that its name is
// taken: a call that would write an entry of that name fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/attributes.h"
#include "platform/dos/drive_settings.h"

namespace vt {

// A path below a drive's root as DOS spells it: "TOUCH\SUB" (no drive, no
// leading backslash: the form 47h reports).
std::string joinPath(const std::vector<std::string>& parts);

// The longest current directory, in that form: 47h hands it back in a
// 64-byte buffer with its NUL, so DOS refuses to change into anything deeper.
constexpr size_t kMaxCurrentDirectory = 63;

struct Drive {
    char letter = 'C';
    std::string hostRoot;  // canonical (symbolic links resolved)
    bool readOnly = false;
    std::optional<uint64_t> sizeLimit;
    std::vector<std::string> cwd;  // current directory, upper-case components
};

// A visible entry of a host directory.
struct DirEntry {
    std::string dosName;   // upper case
    std::string hostPath;
    bool directory = false;
};

struct ResolvedPath {
    Drive* drive = nullptr;
    std::vector<std::string> parts;     // canonical upper-case components
    std::string hostParent;             // host directory that holds the last part
    std::optional<std::string> host;    // the existing entry, if any
    std::optional<std::string> device;  // "CON", "NUL", ... when the name is a device
    // No visible entry has the name, but the host holds one the drive hides
    // under it (a link leading outside, a device file): nothing may write it.
    bool hidden = false;
    bool isRoot() const { return parts.empty(); }
    const std::string& name() const { return parts.back(); }
    // Where a new entry of this name goes: upper case, in the parent.
    std::string newHostPath() const { return hostParent + "/" + parts.back(); }
    std::string dosPath() const;  // "C:\TOUCH\MICEOFF.EXE"
};

struct Resolution {
    ResolvedPath path;
    uint16_t error = 0;  // DOS error code, 0: resolved
};

// A: and B: are the PC's diskette drives: without a directory mounted there
// they are drives with no diskette in them, "not ready" (a critical error),
// rather than drives that are not there.
constexpr int kDisketteDrives = 2;

class DriveTable {
public:
    // Mounts or replaces a drive; returns an error message or "".
    std::string mount(const DriveMount& m);
    Drive* byIndex(int index);  // 0 = A:
    const Drive* byIndex(int index) const;
    int currentIndex() const { return current_; }
    bool select(int index);
    int lastIndex() const;  // highest mounted drive index
    // A drive letter the PC has: mounted, or a diskette drive.
    bool present(int index) const { return byIndex(index) || (index >= 0 && index < kDisketteDrives); }
    // The drive the last resolution found not ready (0 = A:).
    int notReadyDrive() const { return notReady_; }

    // Resolves a DOS path. The last component may hold wildcards when
    // `wildcards` is set (find-first); it is then not looked up.
    Resolution resolve(const std::string& dosPath, bool wildcards = false) const;

    // The visible 8.3 entries of a host directory of `drive`, sorted.
    std::vector<DirEntry> list(const Drive& drive, const std::string& hostDir) const;

    // Total bytes of the regular files on the drive.
    uint64_t usedBytes(const Drive& drive) const;

    AttributeStore& attributes() { return attributes_; }
    const AttributeStore& attributes() const { return attributes_; }

private:
    std::optional<DirEntry> lookup(const Drive& drive, const std::string& hostDir, const std::string& name) const;
    bool visible(const Drive& drive, const std::string& hostPath, bool* isDir) const;

    std::vector<Drive> drives_ = std::vector<Drive>(26);
    std::vector<bool> mounted_ = std::vector<bool>(26, false);
    int current_ = 2;
    mutable int notReady_ = 0;
    AttributeStore attributes_;
};

}  // namespace vt
