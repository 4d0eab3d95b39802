// The files the kit installs in C:\TOUCH\SDK: the client library for DOS
// programs in C, its examples, and the .COM programs the build compiled
// from them (sdk/CMakeLists.txt).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt::sdk {

struct SdkFile {
    const char* name;  // "VTCLIENT.H"
    std::span<const uint8_t> bytes;
};

std::vector<SdkFile> sdkFiles();

}  // namespace vt::sdk
