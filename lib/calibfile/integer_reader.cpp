/*
 * Reads the calibration file's integers one token at a time. next() skips separators, takes at
 * most 32 characters up to the next separator, parses them as a signed decimal and keeps the low
 * 16 bits. One position is shared by next, skipLine and both end tests, and next sets error_ on a
 * bad token and never clears it.
 */
#include "lib/calibfile/integer_reader.h"

#include <cctype>
#include <optional>

namespace vt::calibfile {

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr size_t kMaxTokenChars = 32;

bool isSeparator(char c) { return uint8_t(c) <= 0x20; }

// A signed 32-bit decimal number (optional sign, at least one digit).
std::optional<int32_t> parseDecimal(const std::string& token) {
    size_t i = 0;
    bool negative = false;
    // A lone sign leaves no digits, and the check below rejects it.
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i == token.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < token.size(); ++i) {
        if (!std::isdigit(uint8_t(token[i]))) return std::nullopt;
        value = value * 10 + (token[i] - '0');
        // The bound is INT32_MAX + 1 so that -2147483648 parses; +2147483648 passes here but is
        // rejected after the sign is applied.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

}  // namespace

IntegerReader::IntegerReader(std::string text) : text_(std::move(text)) {}

// A Ctrl-Z counts as the end wherever it stands, so nothing after it is ever read.
bool IntegerReader::atEnd(size_t pos) const { return pos >= text_.size() || text_[pos] == kCtrlZ; }

bool IntegerReader::strictEnd() const { return atEnd(pos_); }

bool IntegerReader::blankEnd() const {
    size_t pos = pos_;
    while (!atEnd(pos) && isSeparator(text_[pos])) ++pos;
    return atEnd(pos);
}

int16_t IntegerReader::next() {
    while (!atEnd(pos_) && isSeparator(text_[pos_])) ++pos_;
    if (atEnd(pos_)) return 0;
    size_t start = pos_;
    while (!atEnd(pos_) && !isSeparator(text_[pos_]) && pos_ - start < kMaxTokenChars) ++pos_;
    auto value = parseDecimal(text_.substr(start, pos_ - start));
    if (!value) {
        error_ = kInvalidNumber;
        return 0;
    }
    // For example, 65537 is 10001h and reads as 1, and -32769 is FFFF7FFFh and reads as 32767.
    return int16_t(uint16_t(uint32_t(*value)));  // only the low 16 bits count
}

void IntegerReader::skipLine() {
    while (!atEnd(pos_) && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
    if (!atEnd(pos_) && text_[pos_] == '\r') ++pos_;
    if (!atEnd(pos_) && text_[pos_] == '\n') ++pos_;
}

}  // namespace vt::calibfile
