/*
 * Starts and stops a speaker tone through timer channel 2 and port 61h.
 */
#include "lib/console/speaker.h"

#include "platform/hw/pit.h"

namespace vt {

void speakerOn(Guest& g, unsigned hz) {
    if (hz < 19) hz = 19;
    uint16_t divisor = uint16_t(pit::kClockHz / hz);
    g.out8(pit::kControl, pit::kChannel2SquareWave);
    g.out8(pit::kChannel2, uint8_t(divisor));
    g.out8(pit::kChannel2, uint8_t(divisor >> 8));
    // Reading port 61h first keeps its other bits as they were.
    g.out8(pit::kPortB, uint8_t(g.in8(pit::kPortB) | pit::kPortBSpeakerOn));
}

void speakerOff(Guest& g) { g.out8(pit::kPortB, uint8_t(g.in8(pit::kPortB) & ~pit::kPortBSpeakerOn)); }

}  // namespace vt
