// What a page sends: one text message for each thing the person does.
//   "d X Y P"  the finger down at, or moved to, glass position (X, Y) in
//              0..1, with pressure P (1 to 255, -1 for the sensor's own)
//   "u"        the finger lifted
//   "k NAME"   a PC key by name (Esc, F1, Ctrl+C, ...)
//   "t TEXT"   typed characters, UTF-8
// Anything else, or numbers out of range, is not input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vt {

struct PageFinger {
    bool down = false;
    double x = 0, y = 0;
    int pressure = -1;
};
struct PageKey {
    std::string name;
};
struct PageText {
    std::string utf8;
};
using PageInput = std::variant<PageFinger, PageKey, PageText>;

std::optional<PageInput> parsePageInput(std::string_view message);

}  // namespace vt
