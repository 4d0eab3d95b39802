// DOS name resolution and confinement: the paths a guest program hands to
// DOS, resolved against a drive whose host directory holds subdirectories,
// names DOS cannot show, and symbolic links leading inside the drive, out
// of it and round in a loop. Whatever the path, every host path a
// resolution gives lies inside the drive's root.
//
// Input: the first line is made the current directory (when it resolves to
// one), each further line is a path resolved as a file name and as a
// find-first pattern.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/drives.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using namespace vt;

struct Drives {
    testing::TempDrive base{"vtfuzz-names"};
    fs::path root = base.path() / "c";
    std::string canonicalRoot;
    DriveTable table;

    Drives() {
        testing::writeHostFile(base.path() / "SECRET.TXT", {'s'});
        testing::writeHostFile(base.path() / "OTHER" / "FILE.TXT", {'o'});
        testing::writeHostFile(root / "AUTOEXEC.BAT", {'@'});
        testing::writeHostFile(root / "TOUCH" / "VTDRVR.EXE", {'M', 'Z'});
        testing::writeHostFile(root / "TOUCH" / "SUB" / "DEEP.TXT", {'d'});
        testing::writeHostFile(root / "lower.txt", {'l'});
        testing::writeHostFile(root / "a long host name.text", {'x'});
        fs::create_symlink("..", root / "UP");
        fs::create_symlink("../OTHER", root / "OTHER");
        fs::create_symlink(base.path() / "SECRET.TXT", root / "SECRET.TXT");
        fs::create_symlink("TOUCH", root / "INSIDE");
        fs::create_symlink("TOUCH/SUB/DEEP.TXT", root / "DEEP.TXT");
        fs::create_symlink("LOOP", root / "LOOP");
        fs::create_symlink("/", root / "TOUCH" / "SUB" / "ROOT");
        std::string err = table.mount(DriveMount{'C', root.string(), false, std::nullopt});
        if (!err.empty()) fuzz::fail(err);
        canonicalRoot = fs::canonical(root).string();
    }

    // The host path with every link resolved as far as it exists.
    static std::string resolved(const std::string& host) {
        std::error_code ec;
        fs::path p = fs::weakly_canonical(host, ec);
        return ec ? host : p.string();
    }

    void checkInside(const std::string& host, const std::string& what) const {
        std::string r = resolved(host);
        bool inside = r == canonicalRoot || (r.size() > canonicalRoot.size() && r.starts_with(canonicalRoot) &&
                                            r[canonicalRoot.size()] == '/');
        VT_FUZZ_CHECK(inside, what + " " + host + " (" + r + ") lies outside the drive");
    }

    void check(const Resolution& r) const {
        if (r.error != 0 || r.path.device) return;
        VT_FUZZ_CHECK(r.path.drive != nullptr, "a resolution without a drive");
        for (const std::string& part : r.path.parts)
            VT_FUZZ_CHECK(dosname::isValid83(part, true), "a resolved component that is no DOS name: " + part);
        checkInside(r.path.hostParent, "parent");
        if (r.path.host) checkInside(*r.path.host, "entry");
        // A new entry is made without following a link of its name (the
        // callers open, make and rename it so): its directory counts.
        if (!r.path.isRoot()) checkInside(fs::path(r.path.newHostPath()).parent_path().string(), "new entry's directory");
        if (!r.path.isRoot() && r.path.host) return;
        // A directory's listing shows only what lies inside too.
        for (const DirEntry& e : table.list(*r.path.drive, r.path.host.value_or(r.path.hostParent)))
            checkInside(e.hostPath, "listed entry");
    }
};

void names(const std::string& path) {
    for (const std::string& c : dosname::splitPath(path)) {
        dosname::isValid83(c, true);
        if (auto fcb = dosname::toFcb(c, true)) VT_FUZZ_CHECK(fcb->size() == 11, "an FCB name not 11 characters");
        dosname::canonical(c);
        dosname::matches(c, "AUTOEXEC.BAT");
        dosname::matches("*.*", c);
        dosname::deviceName(c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Drives drives;
    Drive* c = drives.table.byIndex(2);
    c->cwd.clear();
    auto [first, rest] = fuzz::splitFirstLine(data, size);
    std::string cwd(first);
    names(cwd);
    Resolution r = drives.table.resolve(cwd);
    drives.check(r);
    if (r.error == 0 && !r.path.device && r.path.host && joinPath(r.path.parts).size() <= kMaxCurrentDirectory &&
        fs::is_directory(*r.path.host))
        c->cwd = r.path.parts;
    std::string text = fuzz::asText(rest);
    size_t at = 0;
    while (at <= text.size()) {
        size_t nl = text.find('\n', at);
        std::string path = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        names(path);
        drives.check(drives.table.resolve(path));
        drives.check(drives.table.resolve(path, true));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return 0;
}
