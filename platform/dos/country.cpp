#include "platform/dos/country.h"

#include <array>
#include <string>

#include "platform/dos/kernel_layout.h"

namespace vt::country {

namespace {

// Code page 437's characters 80h-FFh in upper case.
constexpr std::array<uint8_t, 128> kUpperHigh = {
    0x80, 0x9A, 0x45, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// The collating sequence: letters sort with their case and accents
// ignored, currency signs with '$', the rest by code.
std::array<uint8_t, 256> collatingSequence() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = uint8_t(c);
    for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = uint8_t(c - 'a' + 'A');
    const std::string high = "CUEAAAACEEEIIIAAEAAOOOUUYOU$$$$$AIOUNN";
    for (size_t i = 0; i < high.size(); ++i) t[0x80 + i] = uint8_t(high[i]);
    t[0xA8] = '?';
    t[0xAD] = '!';
    t[0xAE] = '"';
    t[0xAF] = '"';
    t[0xE1] = 'S';
    return t;
}

// The characters a file name may not hold: the range, then the list.
constexpr uint8_t kTerminators[] = {1,   0x00, 0xFF, 0,   0x00, 0x20, 2,   14,  '.', '"', '/',
                                    '\\', '[', ']',  ':', '|', '<', '>', '+', '=', ';', ','};

void writeTable(Memory& mem, uint16_t at, const uint8_t* bytes, uint16_t size) {
    FarPtr p(kernel::kSegment, at);
    mem.wr16(p, size);
    for (uint16_t i = 0; i < size; ++i) mem.wr8(p + uint16_t(2 + i), bytes[i]);
}

}  // namespace

void installTables(Memory& mem) {
    writeTable(mem, kernel::kUppercaseTable, kUpperHigh.data(), 128);
    writeTable(mem, kernel::kFilenameUppercaseTable, kUpperHigh.data(), 128);
    writeTable(mem, kernel::kFilenameTerminators, kTerminators, sizeof kTerminators);
    auto collate = collatingSequence();
    writeTable(mem, kernel::kCollatingTable, collate.data(), 256);
    mem.fill(FarPtr(kernel::kSegment, kernel::kDbcsTable), 4, 0);  // no lead-byte ranges
}

std::vector<uint8_t> info(FarPtr caseMap) {
    std::vector<uint8_t> v(kInfoSize, 0);
    auto text = [&](size_t at, const char* t) {
        for (size_t i = 0; t[i]; ++i) v[at + i] = uint8_t(t[i]);
    };
    // 00h: the date as month, day, year (0)
    text(0x02, "$");  // currency
    text(0x07, ",");  // thousands
    text(0x09, ".");  // decimals
    text(0x0B, "-");  // date
    text(0x0D, ":");  // time
    // 0Fh: the currency symbol before the amount, no space (0)
    v[0x10] = 2;  // digits after the decimal separator
    // 11h: a 12-hour clock (0)
    v[0x12] = uint8_t(caseMap.off);
    v[0x13] = uint8_t(caseMap.off >> 8);
    v[0x14] = uint8_t(caseMap.seg);
    v[0x15] = uint8_t(caseMap.seg >> 8);
    text(0x16, ",");  // data-list separator
    return v;
}

uint8_t upper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
    return c >= 0x80 ? kUpperHigh[c - 0x80] : c;
}

uint16_t yesNo(uint8_t c) {
    if (c == 'Y' || c == 'y') return 1;
    if (c == 'N' || c == 'n') return 0;
    return 2;
}

}  // namespace vt::country
