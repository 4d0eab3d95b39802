/*
 * Holds the quick reference and prints it through DOS in two parts, with a key pause between them.
 * reportInvalidCommandLine writes the flag marker at the cursor first, then the reason, then the
 * same quick reference.
 */
#include "driver/installer_texts.h"

#include "lib/textvideo/flag_marker.h"

namespace vt::vtdrvr {

namespace {

// Lines end in CR LF; the blank line before a section is a lone LF.
constexpr const char* kUsage =
    "\nUsage:\tVTDRVR <Info> [Flags]\t\t; installs VTDRVR\r\n\tVTDRVR [Flags]\t\t\t; updates flags\r\n"
    "\tVTDRVR [-h]\t\t\t; displays this quick-reference\r\n";
constexpr const char* kSerial =
    "\n<Info>:\tSerial controllers: <controller>,<COM port>,<baud rate>[,<IRQ>]\r\n"
    "\t  7100  Orvata(R)\t\t7100S\r\n\t  7210  Orvata\t\tPX4-7210\r\n\t  7200  Orvata\t\tPX4-7200\r\n"
    "\t  7302  Orvata\t\tPX4A-7302, PX4-7302\r\n\t  7300  Mirren(R)\t\t7300S\r\n"
    "\t  7410  Belcor(R)\t\tPX3-7410, PX3-7400\r\n\t   615  Belcor\t\tPX3-615\r\n";
constexpr const char* kPcBus =
    "\tPC-Bus controllers: <controller>,<Base I/O Port (hex)>,<IRQ>\r\n\t  7535  Orvata\t\tPX4-7535\r\n"
    "\t  7525  Orvata\t\tPX4A-7525, PX4-7525\r\n\t  7601  Belcor/Tessin\tPX3-7601\r\n"
    "\t   616  Belcor\t\tPX3-616, PX3-617 (Tessin)\r\n";
constexpr const char* kMicroChannel = "\tMicro Channel controllers: <controller>\r\n\t  7702  Belcor/Tessin\tPX3-7702\r\n";
constexpr const char* kPressKey = "\n<Press a key to continue>";
constexpr const char* kFlags =
    "\r[Flags]:-i<n>\t ; software interrupt (hex), default is 65h\r\n"
    "\t-c<XLow,XHigh,YLow,YHigh,ZLow,ZHigh>\t; calibration range\r\n"
    "\t-s<+/->\t ; swap translated X & Y if +, default is -\r\n"
    "\t-w<n>\t ; untouch wait time in ms., defaults vary\r\n"
    "\t-p<+/->\t ; program controller with software setup if +, default is +\r\n"
    "\t-f<+/->\t ; FIFO disabled if -, default is +\r\n"
    "\t-b<n>\t ; buffer size, n=# of points, default is 5\r\n"
    "\t-x\t ; extract VTDRVR from memory\r\n";
constexpr const char* kExamples =
    "\nExamples:\r\n\tVTDRVR 7601,280,5 -i60\t\t; load at different software interrupt\r\n"
    "\tVTDRVR 7210,3,9600,11\t\t; COM3 at IRQ11\r\n\tVTDRVR 630,1,9600 -p- -b20\t; rev 4 and E2 jumpered\r\n"
    "\tVTDRVR 7702 -C705,3641,3412,841,1,15\t; Micro Channel\r\n\tVTDRVR 7302,0\t\t\t; non-standard serial port\r\n"
    "\tVTDRVR -p+ -w0\t\t\t; reprogram and update flag\r\n\tVTDRVR -x\t\t\t; extract\r\n"
    "\tVTDRVR\t\t\t\t; display version/quick-reference\r\n\n\n\n\n";

}  // namespace

void showQuickReference(DosCalls& dos) {
    // The pause follows the controller lists. The flags text starts with a carriage return, so it
    // begins at the start of the prompt's line, not on a new one.
    for (const char* text : {kUsage, kSerial, kPcBus, kMicroChannel, kPressKey}) dos.print(text);
    dos.readKey();
    for (const char* text : {kFlags, kExamples}) dos.print(text);
}

void reportInvalidCommandLine(Guest& m, DosCalls& dos, const std::string& errorWord) {
    // Written before any printing, so the marker sits at the cursor as it was before the message
    // moves it.
    writeFlagMarker(m);
    dos.print("Invalid " + errorWord + ".\r\n");
    showQuickReference(dos);
}

}  // namespace vt::vtdrvr
