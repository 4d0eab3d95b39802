// What a recording front end hears of a person's session: the steps of a
// scenario script that replays it (shell/touch_recording.h writes them).
// Points are a script's (ScreenGrid): pixels of a graphics mode, cells of a
// text mode.
#pragma once

#include <string>

#include "platform/devices/video_frame.h"
#include "platform/machine/clock.h"

namespace vt {

struct GridPoint {
    long x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};

class TouchLog {
public:
    virtual ~TouchLog() = default;
    // A command started at the prompt (`run`).
    virtual void command(const std::string& line) = 0;
    // Virtual time passed: a whole number of milliseconds (`wait`).
    virtual void wait(Nanos d) = 0;
    // The finger put down at `at`, or moved there from `from` while down;
    // pressure -1 is the sensor's own (`touch`, `slide`).
    virtual void fingerDown(GridPoint at, int pressure) = 0;
    virtual void fingerMoved(GridPoint from, GridPoint to, int pressure) = 0;
    virtual void fingerUp() = 0;  // `lift`
    virtual void key(const std::string& name) = 0;    // `key`
    virtual void text(const std::string& bytes) = 0;  // `type`, code page 437
    // The session ended showing `picture` (`expect-picture`); `reached`
    // false when the shell never came to its prompt, so nothing was taken.
    virtual void end(const VideoFrame& picture, bool reached) = 0;
};

}  // namespace vt
