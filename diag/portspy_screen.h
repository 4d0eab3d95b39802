// PORTSPY's screen: the header on rows 1 to 6, a double line on row 7 and
// the dump window on rows 8 to 25, where received bytes scroll.
#pragma once

#include <cstdint>
#include <string_view>

#include "lib/console/console.h"

namespace vt::portspy {

struct HeaderInfo {
    int port = 0;
    uint16_t base = 0;
    int irq = 0;
    uint32_t rate = 0;
    bool hexMode = true;
    uint8_t modemStatus = 0;  // read from the UART when the header is drawn
};

class Screen {
public:
    explicit Screen(Console& console) : con_(console) {}

    // The whole screen cleared in grey, the double line on row 7.
    void drawFrame();
    // The header, then the dump window made current and cleared.
    void drawHeader(const HeaderInfo& info);
    // One received byte: [hh] in hex mode, else the character itself.
    void showByte(uint8_t byte, bool hexMode);
    // The whole screen cleared in grey, as PORTSPY leaves it.
    void clearAll();

private:
    void grey(std::string_view text);
    void white(std::string_view text);

    Console& con_;
};

}  // namespace vt::portspy
