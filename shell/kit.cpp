#include "shell/kit.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "shell/command.h"

#include "diag/portspy.h"
#include "driver/vtdrvr_program.h"
#include "mousepatch/miceoff.h"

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
        {{"VTDRVR", "VTDRVR.EXE"}, registerVtdrvr},
    };
    return entries;
}

// The driver for the default machine: the simulated 7210 on COM1, with the
// calibration range that fits the default sensor exactly.
constexpr const char* kDefaultAutoexec =
    "@ECHO OFF\r\nPATH C:\\TOUCH\r\nCD \\TOUCH\r\nVTDRVR 7210,1,9600 -c705,3641,3412,841,1,255\r\n";

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// DOS names are case-insensitive: finds `name` in `dir` whatever its case.
std::optional<fs::path> findEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (upper(e.path().filename().string()) == upper(name)) return e.path();
    return std::nullopt;
}

std::string writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) return "cannot write " + path.string();
    return "";
}

std::string writeIfMissing(const fs::path& dir, const std::string& name, const std::string& bytes) {
    if (findEntry(dir, name)) return "";
    return writeFile(dir / name, bytes);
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

std::string installKit(const DriveMount& driveC, bool withKit) {
    fs::path root = driveC.hostDir;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "drive C: directory " + root.string() + " does not exist";
    if (driveC.readOnly) {
        if (!findEntry(root, "COMMAND.COM")) return "C:\\COMMAND.COM is missing and drive C: is read-only";
        return "";
    }
    if (auto err = writeIfMissing(root, "COMMAND.COM", programBytes(kShellProgram)); !err.empty()) return err;
    if (!withKit) return "";

    fs::path touch = root / "TOUCH";
    if (auto found = findEntry(root, "TOUCH")) {
        touch = *found;
    } else if (!fs::create_directory(touch, ec)) {
        return "cannot create " + touch.string();
    }
    for (auto& kit : kitFiles())
        if (auto err = writeIfMissing(touch, kit.file, programBytes(kit.program)); !err.empty()) return err;
    return writeIfMissing(root, "AUTOEXEC.BAT", kDefaultAutoexec);
}

}  // namespace vt
