/*
 * Checks speed rounding on PC divisors and other rates, the replacement of the c_cflag format
 * fields while other bits stay, stick parity where CMSPAR exists, and the modem-bit mapping.
 */
#include "platform/host/termios_settings.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace vt {
namespace {

// Integer division, as in divisor 1047 giving 110, or 0xFFFF giving 1.
uint32_t rateForDivisor(uint32_t divisor) { return 115200 / divisor; }

TEST(NearestStandardSpeed, PcDivisorsLandOnTheRateTheyMean) {
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(1047)).code, B110);  // 110.03 baud
    // 115200 / 64 is exactly 1800, so it matches without rounding.
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(64)).code, B1800);
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(12)).code, B9600);
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(2)).code, B57600);
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(1)).code, B115200);
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(1)).baud, 115200u);
}

TEST(NearestStandardSpeed, OtherRatesGoToTheClosestRatioAndClampAtTheEnds) {
    // 3600 squared is 12,960,000, more than 2400 * 4800 = 11,520,000, so it rounds up.
    EXPECT_EQ(nearestStandardSpeed(3600).code, B4800);   // 4/3 off 4800, 3/2 off 2400
    EXPECT_EQ(nearestStandardSpeed(7200).code, B9600);   // divisor 16
    // 13000 squared is 169,000,000, less than 9600 * 19200 = 184,320,000, so it rounds down.
    EXPECT_EQ(nearestStandardSpeed(13000).code, B9600);  // 1.35 off 9600, 1.48 off 19200
    // The divisor gives 1 baud, which clamps to the first entry.
    EXPECT_EQ(nearestStandardSpeed(rateForDivisor(0xFFFF)).code, B110);
    // Anything above the last entry clamps to it.
    EXPECT_EQ(nearestStandardSpeed(230400).code, B115200);
}

TEST(ApplyLineFormat, CharacterSizeParityAndStopBitsReplaceWhatWasThere) {
    termios t{};
    cfsetispeed(&t, B2400);
    cfsetospeed(&t, B2400);
    // Set beforehand so the last check can show that applyLineFormat keeps bits outside the
    // format.
    t.c_cflag |= CREAD | CLOCAL;
    // The fields are baud, data bits, parity letter and stop bits, so this is 9600 baud, 5 bits,
    // odd parity and 2 stop bits.
    applyLineFormat(t, LineFormat{9600, 5, 'O', 2});
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS5));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CSTOPB), tcflag_t(PARENB | PARODD | CSTOPB));
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);

    applyLineFormat(t, LineFormat{0, 7, 'E', 1});  // divisor 0: the rate stays
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS7));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CSTOPB), tcflag_t(PARENB));
    EXPECT_EQ(cfgetospeed(&t), B9600);

    applyLineFormat(t, LineFormat{1200, 8, 'N', 1});
    // Going back to 8N1 must clear PARENB, PARODD and CSTOPB left by the earlier calls.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
}

#ifdef CMSPAR
TEST(ApplyLineFormat, MarkAndSpaceParityUseStickParity) {
    termios t{};
    applyLineFormat(t, LineFormat{9600, 7, 'M', 1});
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), tcflag_t(PARENB | PARODD | CMSPAR));
    applyLineFormat(t, LineFormat{9600, 7, 'S', 1});
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), tcflag_t(PARENB | CMSPAR));
    applyLineFormat(t, LineFormat{9600, 7, 'E', 1});
    // Even parity must clear the CMSPAR left by the space parity call.
    EXPECT_EQ(t.c_cflag & CMSPAR, 0u);
}
#endif

TEST(ModemStatusFromBits, EachLineMapsToItsOwnInput) {
    EXPECT_EQ(modemStatusFromBits(TIOCM_CTS), (ModemStatus{.cts = true}));
    EXPECT_EQ(modemStatusFromBits(TIOCM_DSR), (ModemStatus{.dsr = true}));
    EXPECT_EQ(modemStatusFromBits(TIOCM_RNG), (ModemStatus{.ri = true}));
    EXPECT_EQ(modemStatusFromBits(TIOCM_CAR), (ModemStatus{.dcd = true}));
    EXPECT_EQ(modemStatusFromBits(TIOCM_DTR | TIOCM_RTS), ModemStatus{});  // our own outputs
}

}  // namespace
}  // namespace vt
