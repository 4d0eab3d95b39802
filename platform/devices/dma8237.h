// The 8237 DMA controller for the 8-bit channels 0-3 (ports 00h-0Fh) and
// their page registers (87h, 83h, 81h, 82h).
//
// A device on a channel pulls bytes when it needs them (read()). The
// transfer itself is as lazy as the device: before the guest looks at or
// changes the controller, every channel's device is asked to bring its
// transfers up to now (its sync callback), and after a change of a
// channel's programming the device hears of it (its changed callback), so
// a device that stalled on a masked channel can go on.
//
// As on the chip, the 16-bit address counts within its 64 KiB page (the
// page register never carries), the count runs down to FFFFh where the
// channel reaches terminal count (status bits 0-3, cleared by reading the
// status), and then either reloads (auto-initialise) or masks itself.
// Addresses beyond the machine's memory read as an empty bus (FFh).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/hw/dma.h"
#include "platform/machine/device_context.h"

namespace vt {

class Dma8237 : public IoDevice {
public:
    explicit Dma8237(const DeviceContext& ctx);

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    // What a device on a channel hears: `sync` before the guest touches the
    // controller, `changed` after it reprogrammed or unmasked the channel.
    struct Client {
        std::function<void()> sync;
        std::function<void()> changed;
    };
    void attach(int channel, Client client);

    // Whether the channel would move a byte now: unmasked and not finished.
    bool ready(int channel) const;
    // Moves up to `n` bytes from memory to the device (`out` may be null
    // when the bytes are not needed); fewer, or none, when the channel is
    // masked or runs out. A verify or write transfer moves no memory and
    // hands the device silence (80h).
    size_t read(int channel, uint8_t* out, size_t n);

    uint16_t currentAddress(int channel) const { return ch_[size_t(channel)].address; }
    uint16_t currentCount(int channel) const { return ch_[size_t(channel)].count; }
    bool masked(int channel) const { return ch_[size_t(channel)].masked; }

private:
    struct Channel {
        uint16_t baseAddress = 0, address = 0;
        uint16_t baseCount = 0, count = 0;
        uint8_t page = 0;
        uint8_t mode = 0;
        bool masked = true;
        Client client;
    };
    void syncAll();
    void changed(int channel);
    void masterClear();

    Memory& mem_;
    std::array<Channel, dma::kChannels> ch_;
    bool flipFlop_ = false;  // false: the next byte is the low one
    uint8_t terminalCount_ = 0;  // status bits 0-3
    uint8_t command_ = 0;
    bool syncing_ = false;
};

}  // namespace vt
