/*
 * Runs PORTSPY. It parses the command tail, opens the COM port through the serial unit, and shows
 * each received byte in the dump window until Escape is pressed. Space moves to the next rate in
 * the baud table and reopens the port, and M switches between hex and character display; both
 * redraw the header. Any other key gets a short tone. The serial unit and the DOS calls each work
 * in their own part of the program's data area, found by name in kDataArea.
 */
#include "diag/portspy.h"

#include "diag/portspy_command_line.h"
#include "diag/portspy_screen.h"
#include "lib/dataarea/data_area.h"
#include "lib/serial/baud_table.h"
#include "lib/serial/serial_unit.h"
#include "lib/console/console.h"
#include "platform/hw/uart.h"
#include "lib/runtime/dos_calls.h"

namespace vt {

namespace {

using namespace portspy;
using serial::SerialUnit;

// The program's data area: the serial unit's routine and ring, then the
// DOS calls' scratch.
constexpr dataarea::DataArea kDataArea{{
    {"serial unit", SerialUnit::kAreaBytes},
    {"dos scratch", DosCalls::kScratchBytes},
}};

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

constexpr char kEscape = 27;
constexpr unsigned kRefusalHz = 900, kRefusalMs = 20;

// Position 1..10 of `rate` in the rate list, 0 when it is not there.
int rateIndexOf(uint32_t rate) {
    // Table positions count from 0, but the result counts from 1, so 0 can mean a rate that is not
    // in the table.
    for (size_t i = 0; i < serial::BaudTable.size(); ++i)
        if (serial::BaudTable[i].rate == rate) return int(i + 1);
    return 0;
}

class Portspy : public Program {
public:
    int main(Guest& m, Process& p) override {
        DosCalls dos(m, p.data + kDataArea.offset("dos scratch"));
        auto args = parseArguments(splitParameters(p.commandTail(m.mem())));
        if (!args) {
            dos.print(usageText());
            return kExitFailed;
        }
        port_ = args->port;
        irq_ = args->irq;
        rate_ = args->rate;
        rateIndex_ = rateIndexOf(rate_);

        // Declared before anything can fail, so the port is given back on
        // every way out of main.
        SerialUnit serial(m, p.data + kDataArea.offset("serial unit"), serial::Build::Portspy);
        // Failing to open the port prints a message and ends with exit code 1.
        if (!openPort(serial)) {
            dos.print("COM port not detected.\r\n");
            return kExitFailed;
        }

        Console con(m);
        Screen screen(con);
        screen.drawFrame();
        drawHeader(m, serial, screen);
        for (;;) {
            // Received bytes are polled and shown only while no key is waiting. A key is read only
            // after this inner loop stops.
            while (!con.KeyPressed()) {
                uint8_t byte;
                if (serial.ReadByte(byte)) screen.showByte(byte, hexMode_);
            }
            char key = con.ReadKey();
            if (key == kEscape) {
                serial.ClosePort();
                screen.clearAll();
                return kExitDone;
            }
            if (key == 'M' || key == 'm') {
                hexMode_ = !hexMode_;
            } else if (key == ' ') {
                // Steps through 1..N and wraps from N back to 1. With 10 rates, index 10 gives 10
                // % 10 + 1 = 1. An index of 0 (a starting rate not in the table) gives 1.
                rateIndex_ = rateIndex_ % int(serial::BaudTable.size()) + 1;
                rate_ = serial::BaudTable[rateIndex_ - 1].rate;
                openPort(serial);
            } else {
                con.Sound(kRefusalHz);
                con.Delay(kRefusalMs);
                con.NoSound();
                // Skips the header redraw after a refused key.
                continue;
            }
            drawHeader(m, serial, screen);
        }
    }

private:
    // Opens with no parity, 8 data bits and 1 stop bit, at the current port, IRQ and rate.
    bool openPort(SerialUnit& serial) { return serial.OpenPort(port_, irq_, rate_, 'N', 8, 1); }

    void drawHeader(Guest& m, SerialUnit& serial, Screen& screen) {
        HeaderInfo info;
        info.port = port_;
        info.base = serial.base();
        info.irq = serial.irq();
        info.rate = rate_;
        info.hexMode = hexMode_;
        // The modem status is read from the UART's MSR only when the header is drawn, so the
        // handshake line shows the state as of the last redraw.
        info.modemStatus = m.in8(uint16_t(serial.base() + uart::kMsr));
        screen.drawHeader(info);
    }

    int port_ = 0, irq_ = 0;
    uint32_t rate_ = 9600;
    // Stays 0 when the starting rate is not in the baud table.
    int rateIndex_ = 0;
    bool hexMode_ = true;
};

}  // namespace

void registerPortspy(ProgramRegistry& registry) {
    registry.add(ProgramEntry{"PORTSPY", kDataArea.paragraphs(), [] { return std::make_unique<Portspy>(); }});
}

}  // namespace vt
