/*
 * Emulates the 8237's four 8-bit channels, both as guest ports and as a pull interface for
 * devices. The guest programs each channel with byte-wide port writes, and the shared flip-flop
 * picks the low or high byte of each register. Every port access first runs syncAll so attached
 * devices catch up, and every reprogramming calls the channel's changed callback. Devices pull
 * bytes with read(), which walks the current address and count and then applies terminal count,
 * auto-initialise or self-masking.
 */
#include "platform/devices/dma8237.h"

namespace vt {

namespace {

// The channel a port's address or count register belongs to.
int channelOfPort(uint16_t port) { return port >> 1; }
// Ports below the address port one past the last channel are the address/count pairs, and
// channelOfPort folds each pair, so ports 2n and 2n+1 both give channel n.
bool isChannelPort(uint16_t port) { return port < dma::addressPort(dma::kChannels); }

}  // namespace

Dma8237::Dma8237(const DeviceContext& ctx) : mem_(ctx.mem()) {
    ctx.ports().claim(dma::addressPort(0), dma::kAllMasks + 1, this);
    for (uint16_t page : dma::kPage) ctx.ports().claim(page, 1, this);
}

void Dma8237::attach(int channel, Client client) { ch_[size_t(channel & dma::kChannelBits)].client = std::move(client); }

void Dma8237::syncAll() {
    // A device's sync may read through the controller; it never re-enters.
    if (syncing_) return;
    syncing_ = true;
    for (auto& c : ch_)
        if (c.client.sync) c.client.sync();
    syncing_ = false;
}

void Dma8237::changed(int channel) {
    auto& c = ch_[size_t(channel)];
    if (c.client.changed) c.client.changed();
}

void Dma8237::masterClear() {
    for (auto& c : ch_) c.masked = true;
    flipFlop_ = false;
    terminalCount_ = 0;
    command_ = 0;
}

bool Dma8237::ready(int channel) const {
    return !ch_[size_t(channel & dma::kChannelBits)].masked && !(command_ & dma::kCommandDisable);
}

size_t Dma8237::read(int channel, uint8_t* out, size_t n) {
    channel &= dma::kChannelBits;
    Channel& c = ch_[size_t(channel)];
    size_t moved = 0;
    // ready() is checked before every byte, so a channel that masks itself at terminal count stops
    // the loop straight away.
    while (moved < n && ready(channel)) {
        uint8_t byte = 0x80;
        if ((c.mode & dma::kModeTransferBits) == dma::kModeRead) {
            // The page sits above the 16-bit address and never takes its carry: page 2, address
            // FFFFh is followed by page 2, address 0000h.
            uint32_t physical = (uint32_t(c.page) << 16) | c.address;
            byte = physical < Memory::kSize ? mem_.rd8(physical) : 0xFF;
        }
        if (out) out[moved] = byte;
        ++moved;
        c.address = uint16_t(c.mode & dma::kModeDecrement ? c.address - 1 : c.address + 1);
        // Tests the value before the decrement, so a programmed count of N moves N+1 bytes and
        // leaves the count at FFFFh; for example, 1Fh gives 32 bytes.
        if (c.count-- == 0) {  // terminal count
            terminalCount_ |= dma::statusTerminalCount(channel);
            if (c.mode & dma::kModeAutoInit) {
                c.address = c.baseAddress;
                c.count = c.baseCount;
            } else {
                c.masked = true;
            }
        }
    }
    return moved;
}

uint8_t Dma8237::in8(uint16_t port) {
    syncAll();
    if (isChannelPort(port)) {
        const Channel& c = ch_[size_t(channelOfPort(port))];
        // Reads return the current values, not the base ones: after two bytes from ABCDh the
        // address reads back CFh and then ABh.
        uint16_t v = port == dma::countPort(channelOfPort(port)) ? c.count : c.address;
        uint8_t b = flipFlop_ ? uint8_t(v >> 8) : uint8_t(v);
        flipFlop_ = !flipFlop_;
        return b;
    }
    for (int i = 0; i < dma::kChannels; ++i)
        if (port == dma::kPage[i]) return ch_[size_t(i)].page;
    switch (port) {
    case dma::kStatus: {
        uint8_t v = terminalCount_;
        for (int i = 0; i < dma::kChannels; ++i)
            if (ch_[size_t(i)].client.sync && ready(i)) v |= dma::statusRequest(i);
        terminalCount_ = 0;
        return v;
    }
    case dma::kAllMasks: {
        uint8_t v = 0xF0;
        for (int i = 0; i < dma::kChannels; ++i)
            if (ch_[size_t(i)].masked) v |= uint8_t(1 << i);
        return v;
    }
    default: return 0xFF;
    }
}

void Dma8237::out8(uint16_t port, uint8_t value) {
    syncAll();
    if (isChannelPort(port)) {
        int channel = channelOfPort(port);
        Channel& c = ch_[size_t(channel)];
        bool count = port == dma::countPort(channel);
        uint16_t& base = count ? c.baseCount : c.baseAddress;
        uint16_t& current = count ? c.count : c.address;
        // After a flip-flop clear, writing CDh and then ABh gives ABCDh; each write also reloads
        // the current register from the base one.
        base = flipFlop_ ? uint16_t((base & 0x00FF) | (value << 8)) : uint16_t((base & 0xFF00) | value);
        current = base;
        flipFlop_ = !flipFlop_;
        changed(channel);
        return;
    }
    for (int i = 0; i < dma::kChannels; ++i)
        if (port == dma::kPage[i]) {
            ch_[size_t(i)].page = value;
            changed(i);
            return;
        }
    const int channel = value & dma::kChannelBits;
    switch (port) {
    case dma::kCommand: command_ = value; break;
    case dma::kRequest: break;  // software requests: no memory-to-memory here
    case dma::kSingleMask:
        ch_[size_t(channel)].masked = (value & dma::kMaskSet) != 0;
        changed(channel);
        return;
    case dma::kMode:
        ch_[size_t(channel)].mode = value;
        changed(channel);
        return;
    case dma::kClearFlipFlop: flipFlop_ = false; return;
    case dma::kMasterClear: masterClear(); break;
    case dma::kClearMasks: for (auto& c : ch_) c.masked = false; break;
    case dma::kAllMasks:
        for (int i = 0; i < dma::kChannels; ++i) ch_[size_t(i)].masked = (value >> i) & 1;
        break;
    default: return;
    }
    // Command, request, master clear and the all-mask writes reach this point and may affect every
    // channel, so every client hears of it; flip-flop clears and unknown ports have already
    // returned without notifying anyone.
    for (int i = 0; i < dma::kChannels; ++i) changed(i);
}

}  // namespace vt
