// What every simulated serial touch controller shares: it holds DSR and CTS
// while powered, reads the glass through its sensor, sends its bytes with the
// line faults that are switched on, and reports touches through the common
// report engine. A family adds its packets and its command replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>

#include "platform/devices/serial_line.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"
#include "platform/sim/touch_reporter.h"

namespace vt {

class SerialTouchController : public SerialDevice {
public:
    struct Reporting {
        Nanos period;     // between two touch reports
        int packetBytes;  // bytes of one touch report on the line
    };

    SerialTouchController(Glass& glass, const SimOptions& options, Reporting reporting);
    ~SerialTouchController() override;

    // Plugging in powers the controller: DSR (unless faulty) and CTS rise and
    // touches start to be reported.
    void connect(SerialPort& port) override;
    // The controller sends at the line's rate: what it still has on the line
    // and its next report follow a new rate at once.
    void formatChanged(const LineFormat& format) override;

protected:
    // A touch report while the finger is down (or without pause when the
    // controller transmits continuously), and the end of a touch.
    virtual void reportTouch(const SensorReading& r) = 0;
    virtual void reportLift(const SensorReading&) {}

    // Starts sending bytes towards the PC behind whatever is on the line;
    // with forced line errors if those faults are on; nothing when silent.
    void send(std::span<const uint8_t> bytes);
    bool lineBusy() const;
    Nanos lineFreeAt() const { return lineFreeAt_; }
    Nanos byteTime() const { return port_->format().byteTime(); }
    Scheduler& clock() { return port_->clock(); }

    const ControllerFaults& faults() const { return options_.faults; }
    bool silent() const { return options_.faults.silent; }

private:
    void touchReport(const Finger& f);
    void touchEnded(const Finger& f);

    Glass& glass_;
    SimOptions options_;
    Reporting reporting_;
    std::mt19937 noise_;
    std::unique_ptr<TouchReporter> reporter_;
    Nanos lineFreeAt_ = 0;
    Nanos byteTime_ = 0;  // of the line's format as last reported
    bool inTouch_ = false;
    std::optional<Timer> afterBreak_;  // the first report of a touch, held back by a break
    SensorReading heldBack_{};         // and what it reports
};

}  // namespace vt
