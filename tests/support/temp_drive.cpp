/*
 * Makes a uniquely named temporary directory and removes it, with everything in it, on
 * destruction; whole host files are read and written below it, with parent directories created as
 * needed.
 */
#include "tests/support/temp_drive.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vt::testing {

namespace fs = std::filesystem;

TempDrive::TempDrive(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in tmpl in place, so path_ takes the name of the directory
    // actually made.
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory " + tmpl);
    path_ = tmpl;
}

TempDrive::~TempDrive() {
    // Tests leave read-only files and directories behind; make them
    // removable first.
    std::error_code ec;
    // Every failure lands in ec and is ignored, so destruction never throws; the root gets all
    // owner rights and each entry below it gets owner write.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void TempDrive::write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    writeHostFile(path_ / rel, bytes);
}

void TempDrive::write(const std::string& rel, const std::string& text) const {
    write(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string TempDrive::read(const std::string& rel) const { return readHostFile(path_ / rel); }

void writeHostFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    // An existing file is truncated and replaced by bytes.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string readHostFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vt::testing
