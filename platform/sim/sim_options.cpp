/*
 * Reads the [touch] section's key/value map into SimOptions. parseSimOptions sends each key to a
 * lambda that checks the trimmed value and writes only the fields that key owns. Helpers trim
 * blanks, split lists on commas and parse numbers with std::from_chars, which must consume the
 * whole text. std::map iterates its keys in sorted order. The first unknown key or bad value stops
 * the loop and returns an error prefixed "[touch]", but keys handled before it have already
 * written into options.
 */
#include "platform/sim/sim_options.h"

#include <charconv>
#include <functional>
#include <vector>

namespace vt {
namespace {

// Only spaces and tabs are trimmed; a value that is blank or all blanks gives "". When b is found,
// e is found too.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Always yields at least one item: "" gives one empty item, "a,,b" gives "a", "", "b", and a
// trailing comma adds an empty last item.
std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t comma = value.find(',', start);
        items.push_back(trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

template <typename T>
bool parseNumber(const std::string& text, T& out, int base = 10) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    // The text must be non-empty, in range and fully consumed: "12x", " 12", "+5" and a value too
    // large for T all fail. An unsigned T rejects a leading minus.
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool parseReal(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Flags are matched through member pointers. selfTest is not in the table, so a faults line leaves
// it alone.
std::string parseFaults(const std::string& value, ControllerFaults& f) {
    const std::map<std::string, bool ControllerFaults::*> names = {
        {"silent", &ControllerFaults::silent},         {"dsr-low", &ControllerFaults::dsrLow},
        {"wrong-replies", &ControllerFaults::wrongReplies}, {"continuous", &ControllerFaults::continuous},
        {"bad-checksums", &ControllerFaults::badChecksums}, {"framing", &ControllerFaults::framingErrors},
        {"parity", &ControllerFaults::parityErrors},   {"overrun", &ControllerFaults::overrun},
        {"break", &ControllerFaults::lineBreak},       {"stops-mid-wave", &ControllerFaults::stopsMidWave},
    };
    // The value is the whole list: a later `faults` line replaces an earlier one.
    for (const auto& [name, flag] : names) f.*flag = false;
    // "none" counts only as the whole value; "none,silent" fails as an unknown fault "none".
    // "silent," fails on its empty last item.
    if (trim(value) == "none" || trim(value).empty()) return "";
    for (const std::string& name : splitList(value)) {
        auto it = names.find(name);
        // An unknown name stops the loop, leaving the earlier names of the list set and all the
        // rest cleared. A name repeated in the list does no harm.
        if (it == names.end()) return "unknown fault \"" + name + "\"";
        f.*(it->second) = true;
    }
    return "";
}

std::string parseSelfTest(const std::string& value, ControllerFaults& f) {
    auto items = splitList(value);
    unsigned bytes[2];
    // Base 16 with no prefix: "00,07" gives 0 and 7, while "0x07" and "100" are rejected.
    if (items.size() != 2 || !parseNumber(items[0], bytes[0], 16) || !parseNumber(items[1], bytes[1], 16) ||
        bytes[0] > 0xFF || bytes[1] > 0xFF)
        return "expected two hexadecimal bytes such as 00,07";
    f.selfTest[0] = uint8_t(bytes[0]);
    f.selfTest[1] = uint8_t(bytes[1]);
    return "";
}

std::string parseSensorEdges(const std::string& value, SensorMapping& s) {
    auto items = splitList(value);
    int edges[4];
    if (items.size() != 4) return "expected four numbers: left,right,top,bottom";
    // Each edge must lie from 0 to maxUnits. The edges need not be ascending: the default sets top
    // to 3412 and bottom to 841.
    for (int i = 0; i < 4; ++i)
        if (!parseNumber(items[size_t(i)], edges[i]) || edges[i] < 0 || edges[i] > s.maxUnits)
            return "\"" + items[size_t(i)] + "\" is not a sensor unit (0 to " + std::to_string(s.maxUnits) + ")";
    // The fields are written only after all four values pass, so a bad item leaves the mapping
    // unchanged.
    s.xLeft = edges[0];
    s.xRight = edges[1];
    s.yTop = edges[2];
    s.yBottom = edges[3];
    return "";
}

}  // namespace

std::string parseSimOptions(const std::map<std::string, std::string>& section, SimOptions& options) {
    using Parser = std::function<std::string(const std::string&)>;
    // The lambdas capture options by reference, and the table is rebuilt on each call.
    const std::map<std::string, Parser> keys = {
        {"faults", [&](const std::string& v) { return parseFaults(v, options.faults); }},
        {"self-test", [&](const std::string& v) { return parseSelfTest(v, options.faults); }},
        {"sensor", [&](const std::string& v) { return parseSensorEdges(v, options.sensor); }},
        {"rotated",
         [&](const std::string& v) -> std::string {
             // The match is exact and case-sensitive, so "Yes" is rejected.
             if (v != "yes" && v != "no") return "expected yes or no";
             options.sensor.rotated = v == "yes";
             return "";
         }},
        {"noise",
         [&](const std::string& v) -> std::string {
             double noise;
             if (!parseReal(v, noise) || noise < 0) return "expected a number of units, 0 or more";
             options.sensor.noise = noise;
             return "";
         }},
        {"pressure",
         [&](const std::string& v) -> std::string {
             int pressure;
             // For example, "0" and "256" are both rejected.
             if (!parseNumber(v, pressure) || pressure < 1 || pressure > 255) return "expected 1 to 255";
             options.sensor.pressure = pressure;
             return "";
         }},
        {"seed",
         [&](const std::string& v) -> std::string {
             if (!parseNumber(v, options.noiseSeed)) return "expected a whole number";
             return "";
         }},
        {"wave-samples",
         [&](const std::string& v) -> std::string {
             int samples;
             if (!parseNumber(v, samples) || samples < 0 || samples > 65535) return "expected 0 to 65535";
             options.waveSamples = samples;
             return "";
         }},
    };
    for (const auto& [key, rawValue] : section) {
        auto it = keys.find(key);
        if (it == keys.end()) return "[touch] unknown key \"" + key + "\"";
        // Values are trimmed before they are parsed, so " yes " is accepted.
        std::string error = it->second(trim(rawValue));
        if (!error.empty()) return "[touch] " + key + ": " + error;
    }
    return "";
}

}  // namespace vt
