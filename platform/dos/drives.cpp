/*
 * Holds 26 drive slots indexed from A and resolves DOS paths to host paths beneath a drive's
 * canonical root. resolve walks each component through lookup and list, so only 8.3-valid names
 * that pass visible can be reached. visible follows a symbolic link only when its target stays
 * inside the root, and it admits only regular files and directories. resolve also records in
 * notReady_ the diskette drive that was missing, and usedBytes totals a drive's files.
 */
#include "platform/dos/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"

namespace vt {

namespace {

std::optional<std::string> canonical(const std::string& path) {
    char buf[PATH_MAX];
    if (!::realpath(path.c_str(), buf)) return std::nullopt;
    return std::string(buf);
}

// The character after the prefix must be a separator: with root "/a/b", "/a/b/c" is inside but
// "/a/bc" is not. Root "/" contains every absolute path.
bool isInside(const std::string& root, const std::string& path) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root == "/" || path[root.size()] == '/'));
}

}  // namespace

std::string joinPath(const std::vector<std::string>& parts) {
    std::string s;
    // {"TOUCH","SUB"} gives "TOUCH\SUB"; an empty vector gives "".
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? "\\" : "") + parts[i];
    return s;
}

std::string ResolvedPath::dosPath() const { return std::string{drive ? drive->letter : '?', ':', '\\'} + joinPath(parts); }

std::string DriveTable::mount(const DriveMount& m) {
    char letter = char(std::toupper(static_cast<unsigned char>(m.letter)));
    if (letter < 'A' || letter > 'Z') return std::string("invalid drive letter ") + m.letter;
    auto root = canonical(m.hostDir);
    struct stat st {};
    if (!root || ::stat(root->c_str(), &st) != 0)
        return "drive " + std::string(1, letter) + ": host directory " + m.hostDir + " does not exist";
    if (!S_ISDIR(st.st_mode))
        return "drive " + std::string(1, letter) + ": host directory " + m.hostDir + " is not a directory";
    int i = letter - 'A';
    // Remounting a letter also resets its current directory to the root, since cwd starts empty.
    drives_[size_t(i)] = Drive{letter, *root, m.readOnly, m.sizeLimit, {}};
    mounted_[size_t(i)] = true;
    // current_ starts at 2 (C:); if C: is never mounted, the first drive that is mounted becomes
    // current.
    if (!mounted_[size_t(current_)]) current_ = i;
    return "";
}

Drive* DriveTable::byIndex(int index) {
    if (index < 0 || index >= 26 || !mounted_[size_t(index)]) return nullptr;
    return &drives_[size_t(index)];
}

const Drive* DriveTable::byIndex(int index) const { return const_cast<DriveTable*>(this)->byIndex(index); }

bool DriveTable::select(int index) {
    if (!byIndex(index)) return false;
    current_ = index;
    return true;
}

int DriveTable::lastIndex() const {
    for (int i = 25; i >= 0; --i)
        if (mounted_[size_t(i)]) return i;
    return -1;
}

bool DriveTable::visible(const Drive& drive, const std::string& hostPath, bool* isDir) const {
    struct stat st {};
    // lstat looks at the link itself, so a link is followed only after its canonical target is
    // checked against the root.
    if (::lstat(hostPath.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        auto target = canonical(hostPath);
        if (!target || !isInside(drive.hostRoot, *target)) return false;
        if (::stat(target->c_str(), &st) != 0) return false;
    }
    // FIFOs, sockets and device files are invisible.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
    *isDir = S_ISDIR(st.st_mode);
    return true;
}

std::vector<DirEntry> DriveTable::list(const Drive& drive, const std::string& hostDir) const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(hostDir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (dosname::isValid83(n)) names.push_back(n);
        }
        ::closedir(d);
    }
    // The sort is byte-wise, so upper-case host names come first: "README" wins over "readme".
    std::sort(names.begin(), names.end());
    std::vector<DirEntry> out;
    for (const auto& n : names) {
        std::string dos = dosname::canonical(n);
        // Two host names that differ only in case: the first one wins.
        if (std::any_of(out.begin(), out.end(), [&](const DirEntry& e) { return e.dosName == dos; })) continue;
        DirEntry e{dos, hostDir + "/" + n, false};
        if (visible(drive, e.hostPath, &e.directory)) out.push_back(e);
    }
    return out;
}

std::optional<DirEntry> DriveTable::lookup(const Drive& drive, const std::string& hostDir,
                                           const std::string& name) const {
    // Each lookup re-lists the whole directory.
    for (auto& e : list(drive, hostDir))
        if (e.dosName == name) return e;
    return std::nullopt;
}

Resolution DriveTable::resolve(const std::string& dosPath, bool wildcards) const {
    Resolution r;
    std::string rest = dosPath;
    int index = current_;
    if (rest.size() >= 2 && rest[1] == ':') {
        // "D:FOO" selects index 3 whatever the current drive; a non-letter gives an index that
        // byIndex rejects.
        index = std::toupper(static_cast<unsigned char>(rest[0])) - 'A';
        rest = rest.substr(2);
    }
    const Drive* drive = byIndex(index);
    if (!drive) {
        // An unmounted A: or B: is "not ready" and is remembered for notReadyDrive; any other
        // unmounted letter is an invalid drive.
        r.error = present(index) ? doserr::kDriveNotReady : doserr::kInvalidDrive;
        if (present(index)) notReady_ = index;
        return r;
    }
    r.path.drive = const_cast<Drive*>(drive);

    std::vector<std::string> parts;
    // A path without a leading backslash or slash continues from the drive's current directory.
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) parts = drive->cwd;
    auto given = dosname::splitPath(rest);
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& c = given[i];
        bool last = i + 1 == given.size();
        if (c == ".") continue;
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();  // the root is its own parent
            continue;
        }
        if (last) {
            // A device name counts only as the last component and ends the resolution with no host
            // path.
            if (auto dev = dosname::deviceName(c)) {
                r.path.device = dev;
                r.path.parts = {*dev};
                return r;
            }
        }
        if (!dosname::isValid83(c, last && wildcards)) {
            r.error = doserr::kPathNotFound;
            return r;
        }
        bool pattern = c.find_first_of("*?") != std::string::npos;
        // Patterns are only upper-cased, because canonical form applies to real names.
        parts.push_back(pattern ? dosname::upper(c) : dosname::canonical(c));
    }

    std::string host = drive->hostRoot;
    // Every component but the last must be a visible directory.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto e = lookup(*drive, host, parts[i]);
        if (!e || !e->directory) {
            r.error = doserr::kPathNotFound;
            return r;
        }
        host = e->hostPath;
    }
    r.path.parts = parts;
    if (parts.empty()) {
        r.path.hostParent = drive->hostRoot;
        r.path.host = drive->hostRoot;
        return r;
    }
    r.path.hostParent = host;
    // For a wildcard last component, host stays empty and hidden false.
    bool wild = parts.back().find_first_of("*?") != std::string::npos;
    if (!wild) {
        struct stat st {};
        if (auto e = lookup(*drive, host, parts.back())) r.path.host = e->hostPath;
        else r.path.hidden = ::lstat(r.path.newHostPath().c_str(), &st) == 0;
    }
    return r;
}

uint64_t DriveTable::usedBytes(const Drive& drive) const {
    namespace fs = std::filesystem;
    uint64_t total = 0;
    std::error_code ec;
    // Counting stops at the first filesystem error; links are neither followed nor counted, and
    // files with non-8.3 names still count.
    for (fs::recursive_directory_iterator it(drive.hostRoot, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_symlink(ec)) continue;
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    }
    return total;
}

}  // namespace vt
