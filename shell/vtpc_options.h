// vtpc's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/machine/profile.h"

namespace vt {

struct VtpcOptions {
    enum class FrontEnd { Auto, Headless, Terminal } frontEnd = FrontEnd::Auto;
    enum class Clock { Default, Fast, Realtime } clock = Clock::Default;
    std::string configFile;
    std::vector<DriveMount> drives;  // from --drive, in order
    bool autoexec = true;
    bool install = true;
    std::vector<std::string> execs;
    std::string scriptFile;
    std::string dumpScreenFile;
    double limitSeconds = 600;
    bool help = false;
    bool version = false;
};

// Parses argv[1..]; on a bad option or value returns nullopt with a
// message in `error`.
std::optional<VtpcOptions> parseVtpcArgs(const std::vector<std::string>& args, std::string& error);

std::string vtpcUsage();
extern const char* const kVtpcVersion;

}  // namespace vt
