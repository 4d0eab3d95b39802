// The run-time library's DOS and keyboard calls for guest programs: each one
// goes through INT 21h (or INT 16h) like any program's would, with names,
// buffers and the disk transfer area staged in a scratch area of the
// program's own memory. Transfers of any length run in pieces that each fit
// one DOS call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/guest.h"

namespace vt {

struct FoundFile {
    std::string name;  // "NAME.EXT"
    uint8_t attr = 0;
    uint32_t size = 0;
    uint16_t date = 0, time = 0;  // DOS packed date and time
    bool isDir() const { return attr & 0x10; }
};

struct DosDate {
    uint16_t year = 1980;
    uint8_t month = 1, day = 1;
    uint8_t weekday = 0;  // 0 = Sunday
};

struct DosTime {
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// `base` moved on by `advance` bytes, as a pointer with the smallest offset
// (buffers may be longer than one segment).
FarPtr farAdvance(FarPtr base, uint32_t advance);

class DosCalls {
public:
    // Bytes of scratch memory the calls need.
    static constexpr uint16_t kScratchBytes = 0x0A00;

    DosCalls(Guest& m, FarPtr scratch) : m_(m), scratch_(scratch) {}

    // Text on standard output (handle 1), or on another handle.
    void print(const std::string& text) { print(1, text); }
    void print(uint16_t handle, const std::string& text);
    // A line from standard input (INT 21h 0Ah: typed with the console's
    // editing, or read from a redirected input) of at most `maxChars`.
    std::string readLine(uint8_t maxChars);

    // Handles: nullopt (or false) when DOS refuses; `error` gets DOS's code.
    // The DOS error code of the last call that failed (0 before any).
    uint16_t lastError() const { return lastError_; }
    std::optional<uint16_t> openForReading(const std::string& name);
    std::optional<uint16_t> create(const std::string& name);  // normal attributes; truncates
    std::optional<uint16_t> openForWriting(const std::string& name);  // read and write, kept as it is
    // A new file under a name of its own in `directory` (5Ah): the handle
    // and the file's full name.
    std::optional<std::pair<uint16_t, std::string>> createUnique(const std::string& directory);
    // A second handle on what `handle` names (45h); `to` made to name what
    // `from` names, closing what it named before (46h).
    std::optional<uint16_t> duplicate(uint16_t handle);
    bool forceDuplicate(uint16_t from, uint16_t to);
    // Whether a handle names a device rather than a file, and whether it is
    // the console's keyboard (44h 00h).
    bool isDevice(uint16_t handle);
    bool isConsoleInput(uint16_t handle);
    // Moves the file pointer (42h) from `origin` (0 start, 1 here, 2 end);
    // the new position. Offsets wrap at 32 bits, as DOS's do.
    std::optional<uint32_t> seek(uint16_t handle, uint8_t origin, uint32_t offset);
    // Up to `count` bytes (at most 2K) read into a string.
    std::optional<std::string> readText(uint16_t handle, uint16_t count);
    // The file's length; the file position is back at its start afterwards.
    std::optional<uint32_t> length(uint16_t handle);
    // Bytes moved, or nullopt on an error.
    std::optional<uint32_t> read(uint16_t handle, FarPtr buffer, uint32_t count);
    std::optional<uint32_t> write(uint16_t handle, FarPtr buffer, uint32_t count);
    void close(uint16_t handle);
    bool remove(const std::string& name, uint16_t* error = nullptr);
    bool rename(const std::string& from, const std::string& to);

    // A whole file, or nullopt when it cannot be opened or read.
    std::optional<std::string> readFile(const std::string& path);
    // Find first / find next over `pattern` with the search attributes.
    std::vector<FoundFile> find(const std::string& pattern, uint16_t attrs);
    bool exists(const std::string& pattern) { return !find(pattern, 0).empty(); }

    bool chdir(const std::string& path);
    bool makeDirectory(const std::string& path);    // 39h
    bool removeDirectory(const std::string& path);  // 3Ah
    // Current directory of drive (0 = A:), as "C:\DIR".
    std::optional<std::string> cwd(int drive);
    int currentDrive();  // 0 = A:
    bool setDrive(int drive);
    std::pair<int, int> version();
    std::optional<uint64_t> freeBytes(int drive);

    // Memory blocks (INT 21h 48h, 49h, 4Ah), in paragraphs. A program owns
    // the largest block when it starts: it gives some back (resize its
    // prefix's block) before it can allocate.
    // The segment of a new block of `paras`, or nullopt.
    std::optional<uint16_t> allocate(uint16_t paras);
    bool free(uint16_t segment);
    bool resize(uint16_t segment, uint16_t paras);
    // When the last allocate or resize failed for want of memory (error 8):
    // the paragraphs DOS could have given (BX), 0 before any.
    uint16_t largestAvailable() const { return largestAvailable_; }

    // The date and the time of day (INT 21h 2Ah and 2Ch).
    DosDate date();
    DosTime time();

    // Keyboard through the BIOS: a waiting key (AL ASCII, AH scan code).
    bool keyReady();
    uint16_t readKey();

private:
    FarPtr at(uint16_t off) const { return scratch_ + off; }
    FarPtr putPath(const std::string& path, uint16_t slot = 0);
    Regs regsAt(FarPtr p) const;
    std::optional<uint16_t> openCall(uint16_t ax, const std::string& name);
    bool pathCall(uint16_t ax, const std::string& path);
    std::optional<uint16_t> deviceInformation(uint16_t handle);
    std::optional<uint32_t> transfer(uint8_t function, uint16_t handle, FarPtr buffer, uint32_t count);

    // Records a failed call's code (AX with CF set); true when it failed.
    bool failed(const Regs& r);
    // The same for a memory call, keeping the largest block it offered.
    bool failedForMemory(const Regs& r);

    Guest& m_;
    FarPtr scratch_;
    uint16_t lastError_ = 0;
    uint16_t largestAvailable_ = 0;
};

}  // namespace vt
