// Target files (.BIN): one screen of touch zones in the driver's window-list
// layout (a WindowRecord followed by its ZoneRecords, nothing else), loaded
// into one of the target buffers kept at installation. Also the rule that
// turns a name of a command into a file name (BINPATH / PICPATH).
//
// Results are the error-beep counts of the command language (0 = done), so
// the command that called can sound them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/guest.h"
#include "lib/runtime/dos_calls.h"

namespace vt::tapster {

// Error-beep counts of the file commands.
inline constexpr int kBeepsMalformed = 1;
inline constexpr int kBeepsPictureNotShown = 2;
inline constexpr int kBeepsTargetCannotOpen = 3;
inline constexpr int kBeepsTargetInvalid = 4;
inline constexpr int kBeepsTargetTooLarge = 5;
inline constexpr int kBeepsBufferNumber = 8;

// Room kept for a composed file name; longer names are refused.
inline constexpr size_t kComposedNameMax = 46;

// A name without "\", "." or ":" goes into `directory` (a "\" added unless
// it ends with one; an empty directory means the current one); any other
// name is used as written. `extension` (".BIN", ".PIC") is always appended.
// Nothing when the result is longer than kComposedNameMax.
std::optional<std::string> composeFileName(std::string_view name, std::string_view directory,
                                           std::string_view extension);

// The target buffers: `count` buffers of `bytes` each, consecutive from
// `first`, numbered from 1.
struct TargetBuffers {
    FarPtr first;
    uint16_t count = 1;
    uint16_t bytes = 2082;

    FarPtr buffer(int n) const { return farAdvance(first, uint32_t(n - 1) * bytes); }
};

// Bytes of guest scratch memory loadTargetFile needs (a window header).
inline constexpr uint16_t kTargetScratchBytes = 42;

// Whether `length` bytes at `record` make a target Tapster accepts: word 0
// is 1, the window is enabled and unbounded (bytes 2 and 3 zero), the
// next-window pointer is 0:0, and the length is exactly 42 + 40 x zone count.
bool targetRecordValid(Memory& mem, FarPtr record, uint32_t length);

// Loads the file `path` into the buffer at `buffer` of `bufferBytes`:
// 0 when it is loaded and valid, 3 when it cannot be opened, 5 when it is
// longer than the buffer, 4 when it is not a valid target or cannot be
// read whole. The header is checked in `scratch` (kTargetScratchBytes)
// before anything is read into the buffer, so a file refused for its
// header or length leaves the buffer as it was; nothing is ever written
// past the buffer.
int loadTargetFile(Guest& m, DosCalls& dos, FarPtr scratch, FarPtr buffer, uint16_t bufferBytes,
                   const std::string& path);

// The arguments of "targets to " / "sz": a decimal buffer number, a comma
// (blanks or tabs may stand around it), then the file name to the end.
struct TargetArguments {
    int buffer = 0;
    std::string name;
};
std::optional<TargetArguments> parseTargetArguments(std::string_view arguments);

// The whole command after its keyword: 1 for malformed arguments, 8 for a
// buffer number outside 1..count, 3 for a composed name that is too long
// (no such file can be opened), else loadTargetFile's result. On 0, `loadedBuffer` (when given) gets the
// buffer number, whose loaded flag the caller sets.
int loadTarget(Guest& m, DosCalls& dos, FarPtr scratch, const TargetBuffers& buffers, std::string_view arguments,
               std::string_view binPath, int* loadedBuffer = nullptr);

// One zone of a target file as a program's author writes it: the rectangle
// in the window's translation units, the text a touch types (at most 20
// characters) and the two numbers of the ".*" form.
struct TargetZone {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::string text;
    std::array<uint8_t, 2> numbers{};
    bool disabled = false;
};

// The bytes of a target file: an enabled, unbounded window whose
// translation range is `range` (XLow, XHigh, YLow, YHigh, ZLow, ZHigh),
// followed by the zones.
std::vector<uint8_t> targetFileImage(const std::array<int16_t, 6>& range, const std::vector<TargetZone>& zones);

}  // namespace vt::tapster
