/*
 * Turns an AcqRecord into its fixed 3105-byte little-endian image, and formats the date and time
 * text that the record carries. bytes() starts from an all-zero buffer, so any byte it does not
 * write is zero padding. The format byte and the three header text fields are written only when
 * headerFilled is set; the P7 flag byte, the three waves and the trailing words are always
 * written. Wave::add fills a wave's sample arrays in order until kMaxSamples. recordDate and
 * recordTime build the clamped text that bytes() later copies into the header.
 */
#include "diag/vtscope/acq_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace vt::vtscope {

namespace {

constexpr uint8_t kRecordFormat = 2;
constexpr const char* kIdentification = "0000";

// A length byte, the characters and zero padding: `field` bytes in all.
void putText(std::vector<uint8_t>& out, size_t at, size_t field, const std::string& text) {
    // The length byte is capped at field - 1 so that it and the text fit the field. "05/14/96" has
    // 8 characters and fills a 9-byte field exactly. Any unused tail stays zero from the buffer.
    size_t n = std::min(text.size(), field - 1);
    out[at] = uint8_t(n);
    std::copy_n(text.begin(), n, out.begin() + std::ptrdiff_t(at + 1));
}

void putWord(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

std::string twoDigits(int a, int b, int c, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", a, separator, b, separator, c);
    return text;
}

}  // namespace

void Wave::add(uint16_t a, uint16_t b) {
    // Once the wave is full, later samples are dropped without notice and the count stops at 499.
    if (samples >= kMaxSamples) return;
    first[size_t(samples)] = uint8_t(a);
    second[size_t(samples)] = uint8_t(b);
    ++samples;
}

std::vector<uint8_t> AcqRecord::bytes() const {
    std::vector<uint8_t> out(kBytes, 0);
    if (headerFilled) {
        out[0] = kRecordFormat;
        putText(out, 2, 16, kIdentification);
        putText(out, 18, 9, date);
        putText(out, 27, 9, time);
    }
    out[36] = p7() != 0 ? 1 : 0;
    // Wave w's first values at 1036 * w + 36 + k, its second values 500 on.
    for (size_t w = 0; w < waves.size(); ++w) {
        // Sample k lands at base + k, so byte base and byte base + 500 never hold a sample. For
        // wave A, byte 36 carries the P7 flag instead. Wave B's first values start at 1037 and its
        // second values at 1537.
        size_t base = 36 + 1000 * w;
        for (int k = 1; k <= waves[w].samples; ++k) {
            out[base + size_t(k)] = waves[w].first[size_t(k - 1)];
            out[base + 500 + size_t(k)] = waves[w].second[size_t(k - 1)];
        }
    }
    putWord(out, 3037, xAgc);
    putWord(out, 3039, yAgc);
    for (size_t i = 0; i < 6; ++i) putWord(out, 3041 + 2 * i, p[i]);  // P3 to P8; P9 further on
    for (size_t i = 0; i < q.size(); ++i) putWord(out, 3053 + 2 * i, q[i]);
    putWord(out, 3073, romFirst);
    putWord(out, 3075, romSecond);
    putWord(out, 3077, selfTestFlags);
    putWord(out, 3079, selfTestSecond);
    putWord(out, 3081, p[6]);
    out[3083] = bus ? 1 : 0;
    out[3084] = vireo ? 1 : 0;
    for (size_t i = 0; i < counters.size(); ++i) putWord(out, 3085 + 2 * i, counters[i]);
    return out;
}

std::string recordDate(int year, int month, int day) {
    int yy = year - 1900;
    // Examples: 1996 gives 96. 2026 gives 126, which is then recomputed as 26. 2000 gives 0.
    if (yy >= 100) yy = year - 2000;
    return twoDigits(std::clamp(month, 0, 12), std::clamp(day, 0, 31), std::clamp(yy, 0, 99), '/');
}

std::string recordTime(int hours, int minutes, int seconds) {
    return twoDigits(std::clamp(hours, 0, 23), std::clamp(minutes, 0, 59), std::clamp(seconds, 0, 59), ':');
}

}  // namespace vt::vtscope
