// Parsing a file name into the drive and the blank-padded 8.3 fields of a
// file control block, as INT 21h 29h does and as the command interpreter
// fills a program's two default FCBs from its command tail.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vt::fcbname {

// 29h's AL: skip one leading separator; keep the drive, the name, the
// extension already in the FCB when the text gives none.
constexpr uint8_t kSkipSeparator = 0x01, kKeepDrive = 0x02, kKeepName = 0x04, kKeepExtension = 0x08;

// The first 16 bytes of an FCB: drive (0 default, 1 = A:), name, extension,
// and the four bytes after them (current block and record size), which a
// parse clears.
using FcbHead = std::array<uint8_t, 16>;

struct ParseResult {
    size_t consumed = 0;  // characters of the text taken: DS:SI moves past them
    uint8_t al = 0;       // 00h, 01h with wildcards, FFh for a drive that is not there
};

// Parses `text` (a name may end at any terminator, or where the text ends)
// into `fcb` under `flags`; `driveExists` says whether a drive (0 = A:) is
// there.
ParseResult parse(std::span<const uint8_t> text, uint8_t flags, FcbHead& fcb,
                  const std::function<bool(int)>& driveExists);

// The command interpreter's default FCBs: the first and second parameters
// of a command tail parsed as 29h with AL = 01h; `al` of each says whether
// its drive is there (the AX a program starts with).
struct TailFcbs {
    FcbHead first{}, second{};
    uint16_t ax = 0;
};
TailFcbs parseTail(std::span<const uint8_t> tail, const std::function<bool(int)>& driveExists);

// "NAME.EXT" from the 11 blank-padded name characters of an FCB.
std::string fcbFieldsToName(std::span<const uint8_t> elevenChars);

}  // namespace vt::fcbname
