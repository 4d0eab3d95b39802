// The DOS file services MICEOFF uses, called through INT 21h with names and
// messages staged in a scratch area of the program's own memory. Transfers
// of any length run in pieces that each fit one DOS call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine/machine.h"

namespace vt::miceoff {

// `base` moved on by `advance` bytes, as a pointer with the smallest offset
// (buffers may be longer than one segment).
FarPtr farAdvance(FarPtr base, uint32_t advance);

class DosFiles {
public:
    static constexpr uint16_t kScratchBytes = 0x100;

    DosFiles(Machine& m, FarPtr scratch) : m_(m), scratch_(scratch) {}

    std::optional<uint16_t> openForReading(const std::string& name);
    // Creates (or truncates) a file with normal attributes.
    std::optional<uint16_t> create(const std::string& name);
    // The file's length; the file position is back at its start afterwards.
    std::optional<uint32_t> length(uint16_t handle);
    // Bytes moved, or nullopt on an error.
    std::optional<uint32_t> read(uint16_t handle, FarPtr buffer, uint32_t count);
    std::optional<uint32_t> write(uint16_t handle, FarPtr buffer, uint32_t count);
    void close(uint16_t handle);
    // Success, or DOS's error code.
    bool remove(const std::string& name, uint16_t* error = nullptr);
    bool rename(const std::string& from, const std::string& to);
    // Text on standard output (handle 1).
    void print(const std::string& text);

private:
    FarPtr putName(const std::string& name, uint16_t at = 0);
    std::optional<uint16_t> openCall(uint16_t ax, uint16_t cx, const std::string& name);
    std::optional<uint32_t> transfer(uint8_t function, uint16_t handle, FarPtr buffer, uint32_t count);
    std::optional<uint32_t> seek(uint16_t handle, uint8_t origin, uint32_t position);

    Machine& m_;
    FarPtr scratch_;
};

}  // namespace vt::miceoff
