/*
 * Formats and parses the dates and times the interpreter shows and reads. dateText and timeText
 * build fixed-width text with snprintf, and timeText12 maps the hour onto 1-12 before adding "a"
 * or "p". parseDate and parseTime trim the text, split it with fields into short numbers, then
 * check ranges. Any malformed or out-of-range part gives nullopt.
 */
#include "shell/clock_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace vt {

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The numbers of `text` split at any of `separators`; nullopt when a field
// is empty, is no number or has more than `maxDigits` digits.
std::optional<std::vector<int>> fields(const std::string& text, const std::string& separators, size_t maxDigits) {
    std::vector<int> out;
    std::string digits;
    // Running to text.size() inclusive closes the last field like one ending at a separator:
    // "3-5-96" gives {3,5,96}, while "3-5-" fails on its empty last field.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string::npos) {
            if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
            out.push_back(std::stoi(digits));
            digits.clear();
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            digits += text[i];
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

std::string dateText(const ClockDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d-%02d-%04d", kWeekdays[d.weekday % 7], d.month, d.day, d.year);
    return buf;
}

std::string timeText(const ClockTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
    return buf;
}

std::string timeText12(const ClockTime& t) {
    ClockTime twelve = t;
    // Hours 0 and 12 both show as 12: hour 0 gives "12...a", hour 13 gives " 1...p".
    twelve.hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return timeText(twelve) + (t.hour < 12 ? "a" : "p");
}

std::optional<ClockDate> parseDate(const std::string& text) {
    auto f = fields(trimmed(text), "-/.", 4);
    if (!f || f->size() != 3) return std::nullopt;
    ClockDate d;
    d.month = (*f)[0];
    d.day = (*f)[1];
    d.year = (*f)[2];
    // A two-digit year is widened: 96 becomes 1996 and 05 becomes 2005.
    if (d.year < 100) d.year += d.year >= 80 ? 1900 : 2000;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1980 || d.year > 2099) return std::nullopt;
    return d;
}

std::optional<ClockTime> parseTime(const std::string& text) {
    std::string s = trimmed(text);
    std::optional<bool> pm;
    auto upper = [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); };
    // A trailing M is dropped only after A or P, so "1:30pm" becomes "1:30p" and the next step
    // takes the P.
    if (s.size() >= 2 && upper(s.back()) == 'M' && (upper(s[s.size() - 2]) == 'A' || upper(s[s.size() - 2]) == 'P'))
        s.pop_back();
    if (!s.empty() && (upper(s.back()) == 'A' || upper(s.back()) == 'P')) {
        pm = upper(s.back()) == 'P';
        s = trimmed(s.substr(0, s.size() - 1));
    }
    auto f = fields(s, ":.", 2);
    if (!f || f->size() > 4) return std::nullopt;
    // Missing fields are padded with 0, so "9" becomes 9:00:00.00.
    f->resize(4, 0);
    ClockTime t{(*f)[0], (*f)[1], (*f)[2], (*f)[3]};
    if (pm) {
        if (t.hour < 1 || t.hour > 12) return std::nullopt;
        // 12a becomes 0, 12p stays 12 and 1p becomes 13.
        t.hour = t.hour % 12 + (*pm ? 12 : 0);
    }
    // Hundredths need no check, because two digits cap them at 99.
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

}  // namespace vt
