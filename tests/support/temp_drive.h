// A temporary host directory for a test's drive, made on construction and
// removed (read-only entries included) on destruction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/drive_settings.h"

namespace vt::testing {

class TempDrive {
public:
    // `prefix` names the directory under the system's temporary directory.
    explicit TempDrive(const std::string& prefix = "vtpc");
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The drive mounted as `letter`, writable and unlimited.
    DriveMount mount(char letter = 'C') const { return DriveMount{letter, path_.string(), false, std::nullopt}; }

    // Writes a file at `rel` below the drive, making its directories.
    void write(const std::string& rel, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& rel, const std::string& text) const;
    std::string read(const std::string& rel) const;

private:
    std::filesystem::path path_;
};

// Writes a host file, making its directories; the whole contents of a host
// file (empty when it cannot be read).
void writeHostFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);
std::string readHostFile(const std::filesystem::path& p);

}  // namespace vt::testing
