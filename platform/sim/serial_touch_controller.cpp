/*
 * Simulates the behaviour that every serial touch controller shares once it is plugged into a
 * port. connect raises the modem lines and builds a TouchReporter, whose report and lift callbacks
 * turn finger states into sensor readings for the subclass's reportTouch and reportLift. send puts
 * bytes on the port and advances lineFreeAt_, the time the line falls idle. formatChanged rescales
 * that time to the new byte time and re-times both the held-back report and the reporter. With the
 * break fault, the first reading of each touch waits in heldBack_ until the afterBreak_ timer
 * fires.
 */
#include "platform/sim/serial_touch_controller.h"

#include <algorithm>

namespace vt {

// options_ is a value member, so the controller keeps its own copy. Seeding noise_ from noiseSeed
// makes the same seed give the same noise on every run.
SerialTouchController::SerialTouchController(Glass& glass, const SimOptions& options, Reporting reporting)
    : glass_(glass), options_(options), reporting_(reporting), noise_(options.noiseSeed) {}

SerialTouchController::~SerialTouchController() = default;

void SerialTouchController::connect(SerialPort& port) {
    // The base connect runs first because byteTime() and clock() below go through port_.
    SerialDevice::connect(port);
    ModemStatus status = port.modemStatus();
    // DSR stays low only when the dsr-low fault is on; CTS is always raised.
    status.dsr = !faults().dsrLow;
    status.cts = true;
    port.setModemStatus(status);
    // Records the byte time at connect so that formatChanged can rescale lineFreeAt_ from the old
    // rate to the new one.
    byteTime_ = byteTime();
    // emplace replaces any timer left from an earlier connect; when it fires it reports whatever
    // heldBack_ holds at that moment.
    afterBreak_.emplace(port.clock(), [this] { reportTouch(heldBack_); });

    // A controller that floods the line reports back to back.
    Nanos period = faults().overrun ? 0 : reporting_.period;
    // packetTime reads byteTime() on each call, so a format change alters the minimum gap at once:
    // 10 packet bytes at 1 ms a byte give at least 10 ms between reports.
    TouchReporter::Timing timing{period, [this] { return byteTime() * Nanos(reporting_.packetBytes); }};
    reporter_ = std::make_unique<TouchReporter>(
        port.clock(), glass_, timing, [this](const Finger& f) { touchReport(f); },
        [this](const Finger& f) { touchEnded(f); });
    // A silent controller never starts continuous reporting, even with that fault on.
    if (faults().continuous && !silent()) reporter_->runContinuously();
}

void SerialTouchController::touchReport(const Finger& f) {
    if (silent()) return;
    // inTouch_ is updated on every report, so touchBegins is true only for the first down report
    // after a lift or after connect.
    bool touchBegins = f.down && !inTouch_;
    inTouch_ = f.down;
    if (touchBegins && faults().lineBreak) {
        // A break ahead of every touch: the line is held at space for two
        // frames, and the first report follows once it is over.
        Nanos duration = 2 * byteTime();
        port_->sendBreak(duration);
        // The break queues behind anything already on the line. If the line is free at 5 ms, now
        // is 3 ms and a byte takes 1 ms, the 2 ms break ends at 7 ms.
        lineFreeAt_ = std::max(lineFreeAt_, clock().now()) + duration;
        // The reading is taken now, at the finger's position when the break starts, and is sent
        // when the timer fires.
        heldBack_ = options_.sensor.read(f, noise_);
        afterBreak_->arm(lineFreeAt_);
        return;
    }
    reportTouch(options_.sensor.read(f, noise_));
}

void SerialTouchController::formatChanged(const LineFormat&) {
    // byteTime_ still holds the old rate here, and byteTime() gives the new one.
    Nanos now = clock().now(), oldByte = byteTime_;
    byteTime_ = byteTime();
    // oldByte > 0 guards the division below.
    if (lineFreeAt_ > now && oldByte > 0) {
        // Rounds up, so a partly sent byte counts as a whole one. With 2500 ns left at 1000 ns a
        // byte, 3 bytes remain; at a new 500 ns a byte, the line is free 1500 ns from now.
        Nanos bytesLeft = (lineFreeAt_ - now + oldByte - 1) / oldByte;
        lineFreeAt_ = now + bytesLeft * byteTime_;
    }
    if (afterBreak_ && afterBreak_->armed()) afterBreak_->arm(lineFreeAt_);
    if (reporter_) reporter_->lineRateChanged(lineFreeAt_);
}

void SerialTouchController::touchEnded(const Finger& f) {
    // inTouch_ is cleared even when silent, so the next press counts as a new touch and gets its
    // break.
    inTouch_ = false;
    if (afterBreak_) afterBreak_->cancel();  // lifted during the break: no report
    if (silent()) return;
    reportLift(options_.sensor.read(f, noise_));
}

void SerialTouchController::send(std::span<const uint8_t> bytes) {
    if (silent() || !port_) return;
    // The same forced error flags go with every byte of the call.
    uint8_t errors = (faults().framingErrors ? line_error::kFraming : 0) |
                     (faults().parityErrors ? line_error::kParity : 0);
    for (uint8_t b : bytes) port_->transmit(b, errors);
    // The bytes queue behind what is already on the line: 3 bytes at 1 ms each, sent while the
    // line is free at 4 ms and now is 2 ms, keep it busy until 7 ms.
    lineFreeAt_ = std::max(lineFreeAt_, clock().now()) + byteTime() * bytes.size();
}

bool SerialTouchController::lineBusy() const { return port_ && lineFreeAt_ > port_->clock().now(); }

}  // namespace vt
