#include "shell/kit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/command.h"

#include "platform/devices/sound_blaster_settings.h"

#include "calib/vtalign.h"
#include "diag/portspy.h"
#include "demo/vtshow.h"
#include "diag/vtscope/vtscope.h"
#include "driver/vtdrvr_program.h"
#include "mousepatch/miceoff.h"
#include "tapster/menu_demo.h"
#include "tapster/tapster_program.h"
#include "lib/graphics/graph.h"
#include "tools/artwork/artwork_files.h"
#include "sdk/sdk_files.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

struct KitEntry {
    KitFile file;
    void (*registerProgram)(ProgramRegistry&);
};

// The one list of kit programs that belong in C:\TOUCH.
const std::vector<KitEntry>& kitEntries() {
    static const std::vector<KitEntry> entries = {
        {{"MICEOFF", "MICEOFF.EXE"}, registerMiceoff},
        {{"PORTSPY", "PORTSPY.EXE"}, registerPortspy},
        {{"VTALIGN", "VTALIGN.EXE"}, registerVtalign},
        {{"TAPSTER", "TAPSTER.EXE"}, registerTapster},
        {{"TAPDEMO", "TAPDEMO.EXE"}, registerTapdemo},
        {{"VTDRVR", "VTDRVR.EXE"}, registerVtdrvr},
        {{"VTSCOPE", "VTSCOPE.EXE"}, registerVtscope},
        {{"VTSHOW", "VTSHOW.EXE"}, registerVtshow},
    };
    return entries;
}

// The driver for the default machine: the simulated 7210 on COM1, with the
// calibration range that fits the default sensor exactly.
constexpr const char* kDefaultAutoexec =
    "@ECHO OFF\r\nPATH C:\\TOUCH\r\nCD \\TOUCH\r\nVTDRVR 7210,1,9600 -c705,3641,3412,841,1,255\r\n";

// What is on drive C: is what its DOS sees there.
constexpr const char* kRoot = "C:\\";

std::string notOnDrive(const std::string& dosPath) {
    return dosPath + " on the host is not a file or directory of drive C: (a link leading outside the drive, or "
           "a device file); nothing was written through it";
}

// A new entry goes into the host directory DOS resolved for its parent, under
// its upper-case name, and only where the host has no entry of that name at
// all: O_EXCL never follows a link, so nothing can land outside the drive.
std::string createFile(const std::string& hostDir, const std::string& dosPath, const std::string& name,
                       const std::string& bytes) {
    std::string path = hostDir + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? notOnDrive(dosPath) : "cannot write " + dosPath + ": " + std::strerror(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    int closed = ::close(fd);
    if (done < bytes.size() || closed != 0) return "cannot write " + dosPath;
    return "";
}

std::string writeIfMissing(const Dos& dos, const std::string& hostDir, const std::string& dosDir,
                           const std::string& name, const std::string& bytes) {
    std::string dosPath = dosDir + name;
    if (dos.hostPath(dosPath)) return "";
    return createFile(hostDir, dosPath, name, bytes);
}

// writeIfMissing for each of `files` (each with a DOS name and its bytes).
template <typename Files>
std::string writeAllIfMissing(const Dos& dos, const std::string& hostDir, const std::string& dosDir,
                              const Files& files) {
    for (const auto& file : files) {
        const std::string bytes(file.bytes.begin(), file.bytes.end());
        if (auto err = writeIfMissing(dos, hostDir, dosDir, file.name, bytes); !err.empty()) return err;
    }
    return "";
}

// The host directory of a kit directory (C:\TOUCH, C:\TOUCH\SDK), made in
// the host directory of its parent when DOS sees none.
std::string kitDirectory(const Dos& dos, const std::string& dosPath, const std::string& parentHostDir,
                         std::string& hostDir) {
    if (auto found = dos.hostPath(dosPath)) {
        std::error_code ec;
        if (!fs::is_directory(*found, ec)) return dosPath + " is a file, not a directory";
        hostDir = *found;
        return "";
    }
    hostDir = parentHostDir + "/" + dosPath.substr(dosPath.rfind('\\') + 1);
    if (::mkdir(hostDir.c_str(), 0777) != 0)
        return errno == EEXIST ? notOnDrive(dosPath) : "cannot create " + dosPath + ": " + std::strerror(errno);
    return "";
}

std::string programBytes(const std::string& program) {
    auto image = ProgramRegistry::fileImage(program);
    return std::string(image.begin(), image.end());
}

}  // namespace

std::vector<KitFile> kitFiles() {
    std::vector<KitFile> files;
    for (auto& e : kitEntries()) files.push_back(e.file);
    return files;
}

void registerKitPrograms(ProgramRegistry& registry) {
    for (auto& e : kitEntries()) e.registerProgram(registry);
}

std::string installKit(const Dos& dos, const DriveMount& driveC, bool withKit) {
    auto root = dos.hostPath(kRoot);
    if (!root) return "drive C: directory " + driveC.hostDir + " does not exist";
    if (driveC.readOnly) {
        if (!dos.hostPath(kShellPath)) return "C:\\COMMAND.COM is missing and drive C: is read-only";
        return "";
    }
    if (auto err = writeIfMissing(dos, *root, kRoot, "COMMAND.COM", programBytes(kShellProgram)); !err.empty())
        return "the command interpreter cannot be installed: " + err;
    if (!withKit) return "";

    auto kitError = [](const std::string& err) { return "the kit cannot be installed: " + err; };
    std::string touch;
    if (auto err = kitDirectory(dos, std::string(kRoot) + "TOUCH", *root, touch); !err.empty()) return kitError(err);
    for (auto& kit : kitFiles())
        if (auto err = writeIfMissing(dos, touch, std::string(kRoot) + "TOUCH\\", kit.file, programBytes(kit.program));
            !err.empty())
            return kitError(err);
    // The graphics library's 256-colour driver, which the demonstration
    // installs as a user driver and reads from its directory.
    const auto driver = graphics::vga256DriverFile();
    if (auto err = writeIfMissing(dos, touch, std::string(kRoot) + "TOUCH\\", "VGA256",
                                  std::string(driver.begin(), driver.end()));
        !err.empty())
        return kitError(err);
    // The demonstration's pictures and images, which it reads from its own
    // directory.
    if (auto err = writeAllIfMissing(dos, touch, std::string(kRoot) + "TOUCH\\", vtshow::artworkFiles()); !err.empty())
        return kitError(err);
    // The target file of TAPSTER's demonstration, which it loads from its
    // own directory.
    const auto target = tapdemoTargetFile();
    if (auto err = writeIfMissing(dos, touch, std::string(kRoot) + "TOUCH\\", "TAPDEMO.BIN",
                                  std::string(target.begin(), target.end()));
        !err.empty())
        return kitError(err);
    // The C library for DOS touch programs and its examples, sources and
    // programs.
    std::string sdkDir;
    if (auto err = kitDirectory(dos, std::string(kRoot) + "TOUCH\\SDK", touch, sdkDir); !err.empty())
        return kitError(err);
    if (auto err = writeAllIfMissing(dos, sdkDir, std::string(kRoot) + "TOUCH\\SDK\\", sdk::sdkFiles());
        !err.empty())
        return kitError(err);
    if (auto err = writeIfMissing(dos, *root, kRoot, "AUTOEXEC.BAT", kDefaultAutoexec); !err.empty())
        return kitError(err);
    return "";
}

std::string demoCommand(const MachineProfile& profile) {
    std::string command = "C:\\TOUCH\\VTSHOW";
    const auto& card = profile.module<SoundBlasterSettings>();
    if (card.present && card.base >= 0x200 && card.base <= 0x2FF && card.irq >= 0 && card.irq <= 15 &&
        card.dma >= 1 && card.dma <= 3) {
        char flag[32];
        std::snprintf(flag, sizeof flag, " -b%03X,%d,%d", unsigned(card.base), card.irq, card.dma);
        command += flag;
    }
    return command;
}

std::string kioskCommand(const MachineProfile& profile) { return demoCommand(profile) + " -x -s"; }

ShellSetup kitShell() {
    return {kShellPath, [](Dos& dos, const DriveMount& driveC, ShellLink& link, bool withKit) {
                registerKitPrograms(dos.programs());
                registerCommandShell(dos.programs(), dos, link);
                return installKit(dos, driveC, withKit);
            }};
}

}  // namespace vt
