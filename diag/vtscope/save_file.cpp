/*
 * Turns a typed name into an upper-case base name of at most 8 characters plus ".ACQ", refusing
 * wildcards. A record is saved by writing a temporary file in the target's directory, deleting any
 * file of the target name, then renaming the temporary into place. A failure before the deletion
 * leaves the old file untouched and removes the temporary.
 */
#include "diag/vtscope/save_file.h"

#include <cctype>

namespace vt::vtscope {

namespace {

constexpr size_t kMaxNameLength = 8;
constexpr const char* kTemporaryName = "VTSCOPE.$$$";

// The drive and directory part of a path, with its last separator.
std::string directoryOf(const std::string& path) {
    // The colon counts as a separator, so "D:DATA.ACQ" gives "D:" and the temporary file lands on
    // drive D.
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

}  // namespace

std::string acqBaseName(const std::string& typed) {
    // The name is cut to 8 characters before the full stop is searched for, so "abcdefghi.j" keeps
    // "ABCDEFGH".
    std::string name = typed.substr(0, kMaxNameLength);
    size_t stop = name.rfind('.');
    if (stop != std::string::npos) name.resize(stop);
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::optional<std::string> acqFileName(const std::string& typed) {
    std::string name = acqBaseName(typed);
    if (name.find_first_of("*?") != std::string::npos) return std::nullopt;
    return name + ".ACQ";
}

bool saveRecord(Guest& m, DosCalls& dos, FarPtr buffer, const std::string& fileName, const std::vector<uint8_t>& bytes) {
    std::string temporary = directoryOf(fileName) + kTemporaryName;
    auto handle = dos.create(temporary);
    if (!handle) return false;
    for (size_t i = 0; i < bytes.size(); ++i) m.mem().wr8(buffer + uint16_t(i), bytes[i]);
    auto written = dos.write(*handle, buffer, uint32_t(bytes.size()));
    dos.close(*handle);
    bool complete = written && *written == bytes.size();
    // A failed removal of the old file clears complete, and the temporary file is then removed.
    if (complete && dos.exists(fileName)) complete = dos.remove(fileName);
    if (complete && dos.rename(temporary, fileName)) return true;
    dos.remove(temporary);
    return false;
}

}  // namespace vt::vtscope
