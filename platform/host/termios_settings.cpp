/*
 * Maps a UART's line format onto termios flags and a standard speed, sets a terminal up as a raw
 * line, and turns TIOCM modem bits into a ModemStatus. applyLineFormat picks its speed through
 * nearestStandardSpeed and its parity through parityRepresentable.
 */
#include "platform/host/termios_settings.h"

#include <sys/ioctl.h>

#include <array>

namespace vt {

namespace {

constexpr std::array<StandardSpeed, 13> kSpeeds{{
    {B110, 110},
    {B150, 150},
    {B300, 300},
    {B600, 600},
    {B1200, 1200},
    {B1800, 1800},
    {B2400, 2400},
    {B4800, 4800},
    {B9600, 9600},
    {B19200, 19200},
    {B38400, 38400},
    {B57600, 57600},
    {B115200, 115200},
}};

// Any count other than 5, 6 or 7, including 0, gives 8 bits.
tcflag_t characterSize(uint8_t dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

}  // namespace

StandardSpeed nearestStandardSpeed(uint32_t baud) {
    // Rates at or below 110 stop here, so the loop only sees rates above the first entry.
    if (baud <= kSpeeds.front().baud) return kSpeeds.front();
    for (size_t i = 1; i < kSpeeds.size(); ++i) {
        const StandardSpeed& upper = kSpeeds[i];
        if (baud > upper.baud) continue;
        const StandardSpeed& lower = kSpeeds[i - 1];
        // baud/lower <= upper/baud, compared without division.
        uint64_t b = baud;
        // For 7200 between 4800 and 9600, 7200 squared is 51,840,000, which is more than 4800 *
        // 9600 = 46,080,000, so it picks 9600. The 64-bit products cannot overflow for any 32-bit
        // baud.
        return b * b <= uint64_t(lower.baud) * upper.baud ? lower : upper;
    }
    // Only rates above 115200 reach this.
    return kSpeeds.back();
}

bool parityRepresentable(char parity) {
#ifdef CMSPAR
    (void)parity;
    return true;
#else
    return parity != 'M' && parity != 'S';
#endif
}

void applyLineFormat(termios& t, const LineFormat& format) {
    if (format.baud != 0) {
        speed_t code = nearestStandardSpeed(format.baud).code;
        cfsetispeed(&t, code);
        cfsetospeed(&t, code);
    }
    // Clearing these fields first makes the format replace the old one rather than add to it,
    // while the other c_cflag bits stay.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB);
#ifdef CMSPAR
    t.c_cflag &= ~tcflag_t(CMSPAR);
#endif
    t.c_cflag |= characterSize(format.dataBits);
    if (format.stopBits >= 2) t.c_cflag |= CSTOPB;
    // PARENB has just been cleared, so an unrepresentable parity leaves the line with no parity.
    if (!parityRepresentable(format.parity)) return;
    switch (format.parity) {
        case 'O': t.c_cflag |= PARENB | PARODD; break;
        case 'E': t.c_cflag |= PARENB; break;
#ifdef CMSPAR
        // With CMSPAR the parity bit is constant: PARODD selects mark (1).
        case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case 'S': t.c_cflag |= PARENB | CMSPAR; break;
#endif
        // 'N' and any other letter also leave parity off.
        default: break;
    }
}

void makeRawLine(termios& t) {
    cfmakeraw(&t);
    // cfmakeraw leaves these input flags alone, so they are cleared here to keep the host from
    // doing flow control of its own.
    t.c_iflag &= ~tcflag_t(IXOFF | IXANY);
    t.c_cflag |= CREAD | CLOCAL;
#ifdef CRTSCTS
    t.c_cflag &= ~tcflag_t(CRTSCTS);
#endif
    // Each read blocks until at least one byte has arrived, with no inter-byte timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

// DTR and RTS bits are ignored because they are outputs, not status.
ModemStatus modemStatusFromBits(int bits) {
    ModemStatus s;
    s.cts = (bits & TIOCM_CTS) != 0;
    s.dsr = (bits & TIOCM_DSR) != 0;
    s.ri = (bits & TIOCM_RNG) != 0;
    s.dcd = (bits & TIOCM_CAR) != 0;
    return s;
}

}  // namespace vt
