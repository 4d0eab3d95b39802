// Taking a fuzz input apart: the targets whose parser reads more than one
// thing (a command line and a file, a path and a working directory) cut the
// input at its first line end, so the seed files stay readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt::fuzz {

struct InputParts {
    std::string_view firstLine;     // up to the first '\n', without it
    std::span<const uint8_t> rest;  // everything after it (all of it when no '\n')
};

inline InputParts splitFirstLine(const uint8_t* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t nl = all.find('\n');
    if (nl == std::string_view::npos) return {all, {}};
    return {all.substr(0, nl), std::span<const uint8_t>(data + nl + 1, size - nl - 1)};
}

inline std::string asText(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }
inline std::vector<uint8_t> asBytes(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// A violated property of the parser under test: reported like a crash, so
// libFuzzer keeps the input and the replay test fails on it.
[[noreturn]] void fail(const std::string& what);
#define VT_FUZZ_CHECK(cond, what) \
    do {                          \
        if (!(cond)) ::vt::fuzz::fail(what); \
    } while (0)

}  // namespace vt::fuzz
