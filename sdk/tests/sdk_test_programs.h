// The SDK tests' DOS programs, compiled by bcc at build time
// (sdk/CMakeLists.txt), copied onto a test's drive.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdk_build_paths.h"
#include "tests/support/temp_drive.h"

namespace vt::sdk::testing {

// Copies the program FILE ("GETPOINT.COM") from the build onto the drive's
// root; fails the test when the build did not make it.
inline void copyTestProgram(const vt::testing::TempDrive& drive, const std::string& file) {
    const std::string bytes = vt::testing::readHostFile(std::filesystem::path(kTestPrograms) / file);
    ASSERT_FALSE(bytes.empty()) << file << " was not built in " << kTestPrograms;
    drive.write(file, bytes);
}

}  // namespace vt::sdk::testing
