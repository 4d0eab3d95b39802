/*
 * Reads, checks and builds target files. composeFileName places a bare name in a directory and
 * appends an extension, and parseTargetArguments splits "number,name". loadTarget chains the two
 * and hands the path to loadTargetFile. loadTargetFile reads the header into scratch memory and
 * runs targetRecordValid on it before anything touches the target buffer, then copies the header
 * across and reads the rest of the file straight after it. targetFileImage goes the other way,
 * laying out the same header and zone bytes in a host vector.
 */
#include "tapster/target_file.h"

#include <cctype>

#include "lib/driverinterface/window_records.h"

namespace vt::tapster {

namespace {

// Word 0 of the window must hold this value for a target; targetFileImage writes it and
// targetRecordValid demands it.
constexpr uint16_t kTargetWindowWord = 1;
// Tapster's bytes of a zone: the two numbers of ".*" and the zone text.
constexpr size_t kZoneNumbers = 10;
constexpr size_t kZoneText = 20;
// At most this many characters of a zone's text are copied. A longer text is cut, and a shorter
// one is followed by the zero bytes the image starts with.
constexpr size_t kZoneTextBytes = 20;

// Only space and tab count as blanks around the buffer number and the comma.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> composeFileName(std::string_view name, std::string_view directory,
                                           std::string_view extension) {
    std::string path;
    // The directory is used only when the name has no backslash, dot or colon. For example, "menu"
    // with "C:\D" becomes "C:\D\menu.BIN", while "a:menu" becomes "a:menu.BIN".
    if (name.find_first_of("\\.:") == std::string_view::npos && !directory.empty()) {
        path = directory;
        // The directory is non-empty here, so back() has a character to look at.
        if (path.back() != '\\') path += '\\';
    }
    path += name;
    path += extension;
    // The limit applies after the extension is added. A 38-character directory, a "\", "abc" and
    // ".BIN" make 46 characters and pass; "abcd" makes 47 and fails.
    if (path.size() > kComposedNameMax) return std::nullopt;
    return path;
}

bool targetRecordValid(Memory& mem, FarPtr record, uint32_t length) {
    using namespace vtdrvr;
    // A file shorter than a header fails here, before any field is read from the record.
    if (length < kWindowHeaderSize) return false;
    RecordView w(mem, record);
    if (w.u16(kWindowApplicationWord) != kTargetWindowWord) return false;
    if (w.u8(kWindowFlags) != 0 || w.u8(kWindowKindFlags) != 0) return false;
    // The driver follows the next-window pointer when a touch misses every
    // zone: a target is one window, so anything but 0:0 would lead it into
    // memory that is not a window list.
    if (!mem.rdFar(w.at(kWindowNext)).isNull()) return false;
    // The length must be exact. For example, 3 zones need 42 + 3 × 40 = 162 bytes, and one byte
    // more or less fails.
    return length == kWindowHeaderSize + uint32_t(kZoneRecordSize) * w.u16(kWindowZoneCount);
}

int loadTargetFile(Guest& m, DosCalls& dos, FarPtr scratch, FarPtr buffer, uint16_t bufferBytes,
                   const std::string& path) {
    using vtdrvr::kWindowHeaderSize;
    auto handle = dos.openForReading(path);
    // A failed open returns before there is a handle to close.
    if (!handle) return kBeepsTargetCannotOpen;
    int result = 0;
    auto length = dos.length(*handle);
    if (!length) {
        result = kBeepsTargetInvalid;
    } else if (*length > bufferBytes) {
        result = kBeepsTargetTooLarge;
    } else {
        // The header first, checked where it cannot spoil a loaded target;
        // then the whole file into the buffer, never more than its length.
        uint32_t head = std::min<uint32_t>(*length, kWindowHeaderSize);
        auto got = dos.read(*handle, scratch, head);
        // The whole file length is passed in, so the zone count must match it. A short header read
        // or a failed check leaves the buffer as it was.
        if (!got || *got != head || !targetRecordValid(m.mem(), scratch, *length)) {
            result = kBeepsTargetInvalid;
        } else {
            // Validation has already refused files shorter than a header, so head is the full
            // header here.
            m.mem().copy(buffer, scratch, head);
            uint32_t rest = *length - head;
            // The rest lands right after the header; with zero zones, rest is 0.
            auto more = dos.read(*handle, farAdvance(buffer, head), rest);
            if (!more || *more != rest) result = kBeepsTargetInvalid;
        }
    }
    dos.close(*handle);
    return result;
}

std::optional<TargetArguments> parseTargetArguments(std::string_view a) {
    size_t i = 0;
    while (i < a.size() && isBlank(a[i])) ++i;
    size_t digits = i;
    int n = 0;
    while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) {
        // Once n reaches 10000, further digits are consumed but not added, which bounds n below
        // 100000. Such a number then fails loadTarget's buffer range check.
        if (n < 10000) n = n * 10 + (a[i] - '0');
        ++i;
    }
    // Text with no digits at all, such as ",menu" or "x,menu", is malformed.
    if (i == digits) return std::nullopt;
    while (i < a.size() && isBlank(a[i])) ++i;
    if (i == a.size() || a[i] != ',') return std::nullopt;
    ++i;
    while (i < a.size() && isBlank(a[i])) ++i;
    // The name runs to the end of the text, trailing blanks included.
    return TargetArguments{n, std::string(a.substr(i))};
}

int loadTarget(Guest& m, DosCalls& dos, FarPtr scratch, const TargetBuffers& buffers, std::string_view arguments,
               std::string_view binPath, int* loadedBuffer) {
    auto args = parseTargetArguments(arguments);
    if (!args) return kBeepsMalformed;
    if (args->buffer < 1 || args->buffer > buffers.count) return kBeepsBufferNumber;
    auto path = composeFileName(args->name, binPath, ".BIN");
    // A name too long to compose is reported as a file that cannot be opened.
    if (!path) return kBeepsTargetCannotOpen;
    int result = loadTargetFile(m, dos, scratch, buffers.buffer(args->buffer), buffers.bytes, *path);
    // loadedBuffer is written only on success, so a refusal leaves the caller's value unchanged.
    if (result == 0 && loadedBuffer) *loadedBuffer = args->buffer;
    return result;
}

std::vector<uint8_t> targetFileImage(const std::array<int16_t, 6>& range, const std::vector<TargetZone>& zones) {
    using namespace vtdrvr;
    // The vector is zero-filled, so the window flags, the next-window pointer and unused zone
    // bytes stay 0, as targetRecordValid requires.
    std::vector<uint8_t> file(kWindowHeaderSize + kZoneRecordSize * zones.size(), 0);
    // Stores a little-endian word; a negative value goes through uint16_t, so -1 becomes FF FF.
    auto put16 = [&](size_t at, int v) {
        file[at] = uint8_t(v);
        file[at + 1] = uint8_t(uint16_t(v) >> 8);
    };
    put16(kWindowApplicationWord, kTargetWindowWord);
    for (size_t i = 0; i < range.size(); ++i) put16(kWindowRange + 2 * i, range[i]);
    put16(kWindowZoneCount, int(zones.size()));
    for (size_t i = 0; i < zones.size(); ++i) {
        const TargetZone& z = zones[i];
        size_t at = kWindowHeaderSize + kZoneRecordSize * i;
        put16(at + kZoneX1, z.x1);
        put16(at + kZoneX2, z.x2);
        put16(at + kZoneY1, z.y1);
        put16(at + kZoneY2, z.y2);
        file[at + kZoneFlags] = z.disabled ? kZoneDisabledBit : 0;
        file[at + kZoneNumbers] = z.numbers[0];
        file[at + kZoneNumbers + 1] = z.numbers[1];
        for (size_t c = 0; c < z.text.size() && c < kZoneTextBytes; ++c) file[at + kZoneText + c] = uint8_t(z.text[c]);
    }
    return file;
}

}  // namespace vt::tapster
