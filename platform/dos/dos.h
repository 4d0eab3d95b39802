// DOS of the virtual PC: INT 21h (and 20h, 23h, 24h, 2Fh), drives mapped to
// host directories, the memory-block chain, processes and residency.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos/program.h"
#include "platform/machine/machine.h"
#include "platform/dos/drive_settings.h"
#include "platform/machine/profile.h"

namespace vt {

class Dos {
public:
    Dos(Machine& m, const MachineProfile& profile);
    ~Dos();

    // Hooks the DOS vectors, builds the memory chain and mounts the
    // profile's drives. Call after the BIOS is installed. Returns "" or why a
    // drive cannot be mounted (its host directory is missing or no
    // directory), which leaves the DOS unusable.
    std::string install();

    ProgramRegistry& programs();

    // Mounts (or replaces) a drive; returns an error message or "".
    std::string mount(const DriveMount& drive);

    // Every line written to standard output or standard error (handles 1 and
    // 2, functions 02h, 06h, 09h, 40h) is also handed to this host sink, one
    // call per completed line, without the line ending: the characters that
    // reached the screen, when `teletypes` (the video BIOS's count of the
    // characters its teletype wrote) is given, so that what a program
    // hooking INT 10h takes for itself (TAPSTER's commands) is not there.
    void setStdoutSink(std::function<void(const std::string&)> sink);
    // Where the DOS reports what a program asked for and did not get (an
    // INT 21h function it does not offer): one line each, without the line
    // ending. Without a log nothing is reported.
    void setDebugLog(std::function<void(const std::string&)> log);
    void setTeletypeCount(std::function<uint64_t()> teletypes);

    // Runs a program file (a DOS path) with a command tail, as INT 21h 4Bh
    // does, from guest code; returns its exit code, or nullopt with an
    // error code in `dosError` when it could not be started. With
    // `nativeOnly` (the command interpreter the session boots) anything but
    // a native program file is an invalid format.
    std::optional<uint8_t> exec(const std::string& path, const std::string& tail, uint16_t* dosError = nullptr,
                                bool nativeOnly = false);

    // Host path for a DOS path under the confinement rules, if it resolves
    // to something on a mounted drive (used by scripts' expect-file).
    std::optional<std::string> hostPath(const std::string& dosPath) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vt
