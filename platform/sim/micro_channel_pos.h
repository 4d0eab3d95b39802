// The Micro Channel's programmable option select (POS) logic as a PS/2 has
// it. Port 96h chooses an adapter slot for set-up (bit 3 on, bits 2-0 the
// slot minus one); while a slot is in set-up, ports 100h-107h are that
// slot's eight POS registers. Port 94h bit 7 clear puts the system board in
// set-up instead. A slot with no adapter reads FFh in every register, so its
// identification is FFFFh.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/ports.h"

namespace vt {

// An adapter's side of the set-up: its eight POS registers.
class PosAdapter {
public:
    virtual ~PosAdapter() = default;
    virtual uint8_t readPos(int index) = 0;
    virtual void writePos(int index, uint8_t value) = 0;
};

class MicroChannelPos final : public IoDevice {
public:
    static constexpr uint16_t kSystemBoardSetup = 0x94;
    static constexpr uint16_t kAdapterSetup = 0x96;
    static constexpr uint16_t kPosRegisters = 0x100;
    static constexpr int kSlots = 8;
    static constexpr uint8_t kSetupEnable = 0x08;    // port 96h: the chosen slot is in set-up
    static constexpr uint8_t kSlotMask = 0x07;       // port 96h: slot number minus one
    static constexpr uint8_t kSystemBoardOff = 0x80; // port 94h: clear puts the system board in set-up

    explicit MicroChannelPos(PortBus& bus);
    ~MicroChannelPos() override;
    MicroChannelPos(const MicroChannelPos&) = delete;
    MicroChannelPos& operator=(const MicroChannelPos&) = delete;

    // Slots count from 1 to 8.
    void plug(int slot, PosAdapter* adapter) { slots_.at(slot - 1) = adapter; }
    void unplug(int slot) { slots_.at(slot - 1) = nullptr; }

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

private:
    // The adapter whose POS registers ports 100h-107h show now, if any.
    PosAdapter* adapterInSetup() const;

    PortBus& bus_;
    std::array<PosAdapter*, kSlots> slots_{};
    uint8_t systemBoardSetup_ = 0xFF;
    uint8_t adapterSetup_ = 0x00;
};

}  // namespace vt
