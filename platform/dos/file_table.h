// The system file table: every open file or device, shared by the handles
// of all processes (a process's handles are indexes into it, kept in the job
// file table of its PSP).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace vt {

struct Drive;

struct OpenFile {
    enum class Kind { File, Console, Null };
    Kind kind = Kind::File;
    int fd = -1;
    std::string hostPath;
    Drive* drive = nullptr;
    uint8_t mode = 2;  // open mode: access in bits 0-2, no-inherit in bit 7
    uint32_t pos = 0;
    int refs = 0;
    bool written = false;
    bool raw = false;  // a device in binary mode (IOCTL): no Ctrl-C checks, no line editing
    // Opened through a file control block: by which process, the serial the
    // FCB holds to find this entry again, and when it was last used (the
    // least recently used one is closed when too many are open).
    bool fcb = false;
    uint16_t owner = 0;
    uint16_t fcbSerial = 0;
    uint64_t lastUse = 0;
    // Regions locked with 5Ch: offset and length.
    std::vector<std::pair<uint32_t, uint32_t>> locks;

    static constexpr uint8_t kNoInherit = 0x80;
    bool canRead() const { return (mode & 7) != 1; }
    bool canWrite() const { return (mode & 7) == 1 || (mode & 7) == 2; }
};

class SystemFileTable {
public:
    static constexpr int kEntries = 40;  // FILES=40

    std::optional<uint8_t> add(OpenFile f);
    OpenFile* at(uint8_t index);
    void retain(uint8_t index);
    // Drops one reference; the last one closes the host file after
    // `beforeClose` had its look at it. False when the host reported an
    // error at the close (a write it had deferred failed).
    bool release(uint8_t index, const std::function<void(OpenFile&)>& beforeClose);
    // The indexes of the entries `match` picks.
    std::vector<uint8_t> find(const std::function<bool(const OpenFile&)>& match) const;

private:
    std::vector<std::optional<OpenFile>> entries_ = std::vector<std::optional<OpenFile>>(kEntries);
};

}  // namespace vt
