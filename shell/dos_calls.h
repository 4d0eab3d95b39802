// The DOS and BIOS services the command interpreter uses, called through
// INT 21h and INT 16h like any program would, with a scratch area in the
// interpreter's own memory for buffers and the disk transfer area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace vt {

struct FoundFile {
    std::string name;  // "NAME.EXT"
    uint8_t attr = 0;
    uint32_t size = 0;
    uint16_t date = 0, time = 0;  // DOS packed date and time
    bool isDir() const { return attr & 0x10; }
};

class DosCalls {
public:
    // Bytes of scratch memory the calls need.
    static constexpr uint16_t kScratchBytes = 0x0A00;

    DosCalls(Machine& m, FarPtr scratch) : m_(m), scratch_(scratch) {}

    // Standard output (handle 1).
    void write(const std::string& text);
    // A whole file, or nullopt when it cannot be opened or read.
    std::optional<std::string> readFile(const std::string& path);
    // Find first / find next over `pattern` with the search attributes.
    std::vector<FoundFile> find(const std::string& pattern, uint16_t attrs);
    bool exists(const std::string& pattern) { return !find(pattern, 0).empty(); }

    bool chdir(const std::string& path);
    // Current directory of drive (0 = A:), as "C:\DIR".
    std::optional<std::string> cwd(int drive);
    int currentDrive();  // 0 = A:
    bool setDrive(int drive);
    std::pair<int, int> version();
    std::optional<uint64_t> freeBytes(int drive);

    // Keyboard through the BIOS: a waiting key (AL ASCII, AH scan code).
    bool keyReady();
    uint16_t readKey();

private:
    FarPtr at(uint16_t off) const { return scratch_ + off; }
    FarPtr putPath(const std::string& path);
    Regs regsAt(FarPtr p) const;

    Machine& m_;
    FarPtr scratch_;
};

}  // namespace vt
