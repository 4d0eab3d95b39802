/*
 * Implements the Memory methods that move blocks and strings, mark ROM pages and map the device
 * window. Block transfers split the way into runs with forEachRun; a run lying wholly in the
 * device window goes to the device in one call, and any other run goes byte by byte through
 * rd8/wr8. setReadOnly and mapDevice rewrite pageKind_, which wr8 consults.
 */
#include "platform/machine/memory.h"

#include <algorithm>
#include <cstdio>

namespace vt {

std::string toString(FarPtr p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X:%04X", p.seg, p.off);
    return buf;
}

Memory::Memory() : bytes_(kSize, 0) {}

void Memory::read(FarPtr p, std::span<uint8_t> out) const {
    forEachRun(p, out.size(), [&](uint32_t linear, size_t index, size_t count, bool device) {
        // A run that only partly overlaps the window arrives with device false; rd8/wr8 then route
        // each byte.
        if (device) return device_->memReadRun(linear, out.subspan(index, count));
        for (size_t i = 0; i < count; ++i) out[index + i] = rd8(linear + uint32_t(i));
    });
}

void Memory::write(FarPtr p, std::span<const uint8_t> in) {
    forEachRun(p, in.size(), [&](uint32_t linear, size_t index, size_t count, bool device) {
        if (device) return device_->memWriteRun(linear, in.subspan(index, count));
        for (size_t i = 0; i < count; ++i) wr8(linear + uint32_t(i), in[index + i]);
    });
}

std::vector<uint8_t> Memory::read(FarPtr p, size_t n) const {
    std::vector<uint8_t> v(n);
    read(p, v);
    return v;
}

void Memory::fill(FarPtr p, size_t n, uint8_t v) { write(p, std::vector<uint8_t>(n, v)); }

void Memory::copy(FarPtr dst, FarPtr src, size_t n) {
    // Reading the whole source first gives overlapping ranges memmove behaviour.
    std::vector<uint8_t> tmp = read(src, n);
    write(dst, tmp);
}

std::string Memory::readAsciiz(FarPtr p, size_t maxLen) const { return readUntil(p, '\0', maxLen); }

std::string Memory::readUntil(FarPtr p, char terminator, size_t maxLen) const {
    std::string s;
    for (size_t i = 0; i < maxLen; ++i) {
        // The offset wraps inside the segment: from offset FFFEh, i=2 reads offset 0000h.
        char c = char(rd8(p + uint16_t(i)));
        if (c == terminator) break;
        s.push_back(c);
    }
    return s;
}

void Memory::writeAsciiz(FarPtr p, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) wr8(p + uint16_t(i), uint8_t(s[i]));
    wr8(p + uint16_t(s.size()), 0);
}

void Memory::setReadOnly(uint32_t begin, uint32_t end, bool ro) {
    // Bumped on every call, even when no page changes. Example: [F0000h,100000h) marks pages
    // F0h-FFh.
    ++romLayout_;
    for (uint32_t page = begin >> 12; page < ((end + 0xFFF) >> 12) && page < kPages; ++page)
        if (pageKind_[page] != kDevicePage) pageKind_[page] = ro ? kRomPage : kRamPage;
}

void Memory::mapDevice(uint32_t begin, uint32_t end, MemoryMappedDevice* device) {
    begin &= ~0xFFFu;
    end = std::min<uint32_t>((end + 0xFFF) & ~0xFFFu, kSize);
    // The old window's pages become RAM, even if they were ROM before it was mapped.
    for (uint32_t page = deviceBegin_ >> 12; page < (deviceBegin_ + deviceSize_) >> 12; ++page)
        pageKind_[page] = kRamPage;
    device_ = device;
    // With nullptr or an empty range the size is 0, so the unsigned compares never match.
    deviceBegin_ = device && begin < end ? begin : 0;
    deviceSize_ = device && begin < end ? end - begin : 0;
    for (uint32_t page = deviceBegin_ >> 12; page < (deviceBegin_ + deviceSize_) >> 12; ++page)
        pageKind_[page] = kDevicePage;
}

void Memory::romWrite(uint32_t linear, std::span<const uint8_t> in) {
    for (size_t i = 0; i < in.size(); ++i) {
        // Writes bytes_ even under ROM or device pages, and records the span so translated code
        // there is dropped.
        uint32_t at = uint32_t(linear + i) & (kSize - 1);
        bytes_[at] = in[i];
        noteWritten(at);
    }
}

}  // namespace vt
