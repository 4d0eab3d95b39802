/*
 * Builds the fixed diagnostic data every simulated acoustic controller reports, with three waves
 * of `waveSamples` samples each.
 */
#include "platform/sim/acoustic_diagnostics.h"

namespace vt::acoustic {

Diagnostics diagnostics(int waveSamples) {
    Diagnostics d;
    d.xAgc = 0x40C8;
    d.yAgc = 0x20B4;
    d.p = {31, 42, 53, 64, 75, 86, 97};
    d.counters = {1200, 3, 7, 0, 2, 1, 5311, 0, 38, 41};
    d.q = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    for (int w = 0; w < 3; ++w) {
        auto& wave = d.waves[size_t(w)];
        // Both values are taken mod 250, so none reaches 255; for example, wave B's first sample
        // (w=1, k=1) is (43, 62).
        for (int k = 1; k <= waveSamples; ++k)
            wave.push_back({uint16_t((k * 3 + 40 * w) % 250), uint16_t((k * 5 + 17 + 40 * w) % 250)});
    }
    return d;
}

}  // namespace vt::acoustic
