// The one engine behind every controller's touch reports: while the finger is
// on the glass it calls `report` at once and then every report period, never
// faster than a packet takes on the line; when the finger leaves it calls
// `lift` once. In continuous mode (a faulty controller) it reports without
// pause whether a finger is down or not.
#pragma once

#include <functional>

#include "platform/machine/clock.h"
#include "platform/sim/glass.h"

namespace vt {

class TouchReporter {
public:
    struct Timing {
        Nanos period = 10 * kMillisecond;  // between two reports while the finger is down
        std::function<Nanos()> packetTime; // how long one report takes on the line now
    };

    TouchReporter(Scheduler& clock, Glass& glass, Timing timing, std::function<void(const Finger&)> report,
                  std::function<void(const Finger&)> lift);
    ~TouchReporter();
    TouchReporter(const TouchReporter&) = delete;
    TouchReporter& operator=(const TouchReporter&) = delete;

    // Reports back to back, finger or not, from now on.
    void runContinuously();
    // The line's rate changed, and with it the time a packet takes: the next
    // report is due once the line is free at its new pace (`lineFreeAt`),
    // and no sooner than a report period after the last one.
    void lineRateChanged(Nanos lineFreeAt);
    bool reporting() const { return next_.armed(); }

private:
    void glassChanged();
    void tick();
    void schedule();

    Scheduler& clock_;
    Glass& glass_;
    Timing timing_;
    std::function<void(const Finger&)> report_, lift_;
    int listener_ = 0;
    Timer next_;  // the next report
    Nanos lastReport_ = 0;
    bool continuous_ = false;
    bool wasDown_ = false;
};

}  // namespace vt
