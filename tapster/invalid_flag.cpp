/*
 * Holds the usage text printed for -h and after each invalid-flag report, and the report itself.
 * The report draws its marker directly on the screen at the cursor, then prints the message
 * through DOS.
 */
#include "tapster/invalid_flag.h"

#include "lib/textvideo/flag_marker.h"

namespace vt::tapster {

const char kUsageText[] =
    "Usage:\tTAPSTER [Flags]\r\n"
    "Flags:\t-b <count>,<bytes>\t;# of buffers and size of each, default=1,2082\r\n"
    "\t-c <n>\t\t\t;lead-in character (ASCII value), default=255\r\n"
    "\t-i <interrupt>\t\t;VTDRVR software interrupt (hex)\r\n"
    "\t-x\t\t\t;extract Tapster from memory\r\n"
    "\t-h\t\t\t;display this help screen\r\n"
    "Note:\tAll values are decimal\r\n";

void reportInvalidFlag(Guest& m, DosCalls& dos, const std::string& errorWord) {
    writeFlagMarker(m);
    dos.print("Invalid " + errorWord + ".\r\n");
}

}  // namespace vt::tapster
