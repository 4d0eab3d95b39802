// [drives] and vtpc's --drive: the host directories behind the drive
// letters. DOS mounts them and the session finds drive C: in them, as
// profile.module<DriveSettings>().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/settings.h"

namespace vt {

struct DriveMount {
    char letter = 'C';
    std::string hostDir;
    bool readOnly = false;
    std::optional<uint64_t> sizeLimit;  // bytes the drive may hold in all
    bool operator==(const DriveMount&) const = default;
};

// "C=DIR[:ro][:limit=BYTES]" as given to --drive and in [drives].
std::optional<DriveMount> parseDriveSpec(const std::string& text, std::string& error);

struct DriveSettings {
    std::vector<DriveMount> mounts;  // in the order they were given

    // Maps the mount's letter, in place of an earlier mapping of it.
    void put(const DriveMount& mount);
    // The mapping of `letter` (either case), or nullptr.
    const DriveMount* find(char letter) const;
    bool operator==(const DriveSettings&) const = default;
};

const SettingsSection& driveSettingsSection();

}  // namespace vt
