// Setting up an 8237 channel the way a program does, for the tests of the
// controller and of the devices on its channels.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/hw/dma.h"

namespace vt::dmatest {

// Masks the channel, sets its mode, address and page and its count (bytes
// to move - 1), and unmasks it; every register through `out`.
inline void programChannel(const std::function<void(uint16_t, uint8_t)>& out, int ch, uint32_t linear,
                           uint16_t count, uint8_t mode) {
    out(dma::kSingleMask, uint8_t(dma::kMaskSet | ch));
    out(dma::kClearFlipFlop, 0);
    out(dma::kMode, uint8_t(mode | ch));
    out(dma::addressPort(ch), uint8_t(linear));
    out(dma::addressPort(ch), uint8_t(linear >> 8));
    out(dma::kPage[ch], uint8_t(linear >> 16));
    out(dma::countPort(ch), uint8_t(count));
    out(dma::countPort(ch), uint8_t(count >> 8));
    out(dma::kSingleMask, uint8_t(ch));
}

}  // namespace vt::dmatest
