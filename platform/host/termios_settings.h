// How a PC UART's line settings map onto a host terminal's termios, and the
// host's modem line bits onto the UART's modem status.
#pragma once

#include <termios.h>

#include <cstdint>

#include "platform/devices/serial_line.h"

namespace vt {

// The standard termios rate closest to `baud`, and that rate in bits/s.
// Closeness is measured as a ratio (what matters for bit timing), so a PC
// divisor that gives no standard rate, say 7200 (divisor 16), goes to 9600
// rather than 4800; a rate exactly between two neighbours goes to the
// lower one. Rates below 110 give 110, rates above 115200 give 115200.
struct StandardSpeed {
    speed_t code;
    uint32_t baud;
};
StandardSpeed nearestStandardSpeed(uint32_t baud);

// Whether this host can represent the parity (mark and space parity need
// CMSPAR).
bool parityRepresentable(char parity);

// Puts `format` into `t`: speed (left alone while the divisor is 0, i.e.
// not programmed), character size, parity and stop bits. Everything else in
// `t` is kept. A parity the host cannot represent is sent as no parity.
void applyLineFormat(termios& t, const LineFormat& format);

// Raw, 8-bit clean, receiver on, modem lines not used to gate the line and
// no flow control of the host's own: the guest drives RTS and DTR itself.
void makeRawLine(termios& t);

// TIOCM_* bits to and from the UART's view of the modem lines.
ModemStatus modemStatusFromBits(int tiocmBits);

}  // namespace vt
