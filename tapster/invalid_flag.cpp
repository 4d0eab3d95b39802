#include "tapster/invalid_flag.h"

namespace vt::tapster {

namespace {
constexpr char kMarker[] = "   \xC4\xC4\x10  ";
constexpr uint8_t kBlink = 0x80;
}  // namespace

const char kUsageText[] =
    "Usage:\tTAPSTER [Flags]\r\n"
    "Flags:\t-b <count>,<bytes>\t;# of buffers and size of each, default=1,2082\r\n"
    "\t-c <n>\t\t\t;lead-in character (ASCII value), default=255\r\n"
    "\t-i <interrupt>\t\t;VTDRVR software interrupt (hex)\r\n"
    "\t-x\t\t\t;extract Tapster from memory\r\n"
    "\t-h\t\t\t;display this help screen\r\n"
    "Note:\tAll values are decimal\r\n";

void reportInvalidFlag(Guest& m, DosCalls& dos, const std::string& errorWord) {
    Regs r;
    r.ax = 0x0F00;
    m.intr(0x10, r);
    uint16_t page = r.bx & 0xFF00;
    r = Regs{};
    r.ax = 0x0800;
    r.bx = page;
    m.intr(0x10, r);
    uint8_t attribute = r.ah();
    for (const char* c = kMarker; *c; ++c) {
        r = Regs{};
        r.ax = 0x0300;
        r.bx = page;
        m.intr(0x10, r);
        uint16_t cursor = r.dx;
        r = Regs{};
        r.ax = uint16_t(0x0900 | uint8_t(*c));
        r.bx = uint16_t(page | (*c == ' ' ? attribute : attribute | kBlink));
        r.cx = 1;
        m.intr(0x10, r);
        r = Regs{};
        r.ax = 0x0200;
        r.bx = page;
        r.dx = uint16_t(cursor + 1);
        m.intr(0x10, r);
    }
    dos.print("Invalid " + errorWord + ".\r\n");
}

}  // namespace vt::tapster
