// The status reports: the power-on self-test line and the Orvata (730, 731)
// revision and touchscreen lines.
#include <cstdio>

#include "driver/detection_session.h"

namespace vt::vtdrvr::detection {

namespace {

// Two uppercase hex digits, with room for the terminating NUL; 7 gives "07".
std::string hexByte(uint8_t v) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v);
    return text;
}

}  // namespace

// Only bytes 4 and 5 decide pass or fail. Example: 00h and 07h print "failed - code 00-07 -
// touchscreen may not be connected.", and the hint also appears when byte 4 is 20h.
void printSelfTestReport(Session& s) {
    const auto& info = s.result.controllerInfo;
    s.print("Power-on self-tests ");
    if (info[4] == 0 && info[5] == 0) {
        s.print("passed.\r\n");
        return;
    }
    s.print("failed - code " + hexByte(info[4]) + "-" + hexByte(info[5]));
    if (info[5] == 0x07 || info[4] == 0x20) s.print(" - touchscreen may not be connected.");
    s.print("\r\n");
}

// Revision numbers are stored cut to 8 bits but printed whole in decimal, so 2 and 5 give "2.5"
// with info[3]=2 and info[2]=5. Setting orvataWaitTime marks the controller as identified.
void printOrvataReport(Session& s, uint16_t revisionMajor, uint16_t revisionMinor, uint8_t selfTestCode) {
    s.result.orvataWaitTime = true;
    auto& info = s.result.controllerInfo;
    info[3] = uint8_t(revisionMajor);
    info[2] = uint8_t(revisionMinor);
    s.print("Controller revision level: " + std::to_string(revisionMajor) + "." + std::to_string(revisionMinor) +
            "\r\nTouchscreen type: Orvata(R)\r\n");
    info[5] = selfTestCode;
    printSelfTestReport(s);
}

}  // namespace vt::vtdrvr::detection
