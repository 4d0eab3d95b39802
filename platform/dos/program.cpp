// The guest heap, the program file image and the command tail.
#include "platform/dos/program.h"

#include <algorithm>
#include <cstring>

namespace vt {

// ---- GuestHeap: first fit over paragraphs ---------------------------------

std::optional<FarPtr> GuestHeap::alloc(uint32_t bytes) {
    uint32_t paras = std::max<uint32_t>(1, (bytes + 15) / 16);
    uint32_t cursor = first_;
    for (const auto& [seg, len] : used_) {
        if (seg >= cursor && seg - cursor >= paras) break;
        cursor = std::max<uint32_t>(cursor, uint32_t(seg) + len);
    }
    if (cursor + paras > end_) return std::nullopt;
    used_[uint16_t(cursor)] = uint16_t(paras);
    return FarPtr(uint16_t(cursor), 0);
}

void GuestHeap::free(FarPtr p) { used_.erase(p.seg); }

uint32_t GuestHeap::largestFree() const {
    uint32_t best = 0, cursor = first_;
    for (const auto& [seg, len] : used_) {
        if (seg > cursor) best = std::max<uint32_t>(best, seg - cursor);
        cursor = std::max<uint32_t>(cursor, uint32_t(seg) + len);
    }
    if (end_ > cursor) best = std::max<uint32_t>(best, end_ - cursor);
    return best * 16;
}

// ---- Program files ----------------------------------------------------------
//
// A native program file is a small EXE: a 32-byte "MZ" header (no
// relocations, two header paragraphs, maximum allocation FFFFh), the text a
// reader sees when the file is typed, then the marker and the program name,
// NUL-terminated.

namespace {
constexpr char kStubText[] = "This program runs on the vtpc virtual PC.\r\n$";
constexpr char kMarker[] = "VTPC-NATIVE:";
constexpr size_t kHeaderSize = 32;
}  // namespace

std::vector<uint8_t> ProgramRegistry::fileImage(const std::string& name) {
    // Built as text first: appending to a byte vector trips a false
    // array-bounds warning in GCC 12's optimiser.
    std::string body = std::string(kStubText) + kMarker + name;
    std::vector<uint8_t> img(kHeaderSize + body.size() + 1, 0);
    std::copy(body.begin(), body.end(), img.begin() + kHeaderSize);
    auto put16 = [&](size_t at, uint16_t v) {
        img[at] = uint8_t(v);
        img[at + 1] = uint8_t(v >> 8);
    };
    img[0] = 'M';
    img[1] = 'Z';
    put16(0x08, kHeaderSize / 16);  // header paragraphs
    put16(0x0C, 0xFFFF);            // maximum allocation
    put16(0x18, 0x1C);              // relocation table offset (empty)
    uint32_t size = uint32_t(img.size());
    put16(0x02, uint16_t(size % 512));        // bytes in the last page
    put16(0x04, uint16_t((size + 511) / 512));  // pages
    return img;
}

std::optional<std::string> ProgramRegistry::programInImage(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
    const size_t markerLen = std::strlen(kMarker);
    auto it = std::search(bytes.begin() + kHeaderSize, bytes.end(), kMarker, kMarker + markerLen);
    if (it == bytes.end()) return std::nullopt;
    auto nameBegin = it + long(markerLen);
    auto nameEnd = std::find(nameBegin, bytes.end(), uint8_t(0));
    if (nameEnd == bytes.end() || nameEnd == nameBegin) return std::nullopt;
    return std::string(nameBegin, nameEnd);
}

// ---- Process ------------------------------------------------------------------

std::string Process::commandTail(const Memory& mem) const {
    uint8_t len = std::min<uint8_t>(mem.rd8(FarPtr(psp, 0x80)), 126);
    std::string s;
    for (uint16_t i = 0; i < len; ++i) {
        char c = char(mem.rd8(FarPtr(psp, uint16_t(0x81 + i))));
        if (c == '\r') break;
        s.push_back(c);
    }
    return s;
}

}  // namespace vt
