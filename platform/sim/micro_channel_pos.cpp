/*
 * Gives set-up software access to adapter POS registers: the constructor claims ports 94h, 96h and
 * 100h-107h on the bus and the destructor releases the same ranges. Writes to 94h and 96h only
 * latch a byte, and each access to 100h-107h asks adapterInSetup which adapter, if any, the two
 * latches select.
 */
#include "platform/sim/micro_channel_pos.h"

namespace vt {

MicroChannelPos::MicroChannelPos(PortBus& bus) : bus_(bus) {
    bus_.claim(kSystemBoardSetup, 1, this);
    bus_.claim(kAdapterSetup, 1, this);
    bus_.claim(kPosRegisters, 8, this);
}

MicroChannelPos::~MicroChannelPos() {
    bus_.release(kSystemBoardSetup, 1, this);
    bus_.release(kAdapterSetup, 1, this);
    bus_.release(kPosRegisters, 8, this);
}

PosAdapter* MicroChannelPos::adapterInSetup() const {
    if (!(systemBoardSetup_ & kSystemBoardOff)) return nullptr;  // the system board has the registers
    if (!(adapterSetup_ & kSetupEnable)) return nullptr;
    // The mask keeps the index within the eight slots: 96h = 0Ah selects index 2, the adapter
    // plugged as slot 3.
    return slots_[adapterSetup_ & kSlotMask];
}

uint8_t MicroChannelPos::in8(uint16_t port) {
    if (port == kSystemBoardSetup) return systemBoardSetup_;
    if (port == kAdapterSetup) return adapterSetup_;
    PosAdapter* adapter = adapterInSetup();
    // The offset from 100h is the register index 0-7; with no adapter selected the read gives FFh.
    return adapter ? adapter->readPos(port - kPosRegisters) : 0xFF;
}

void MicroChannelPos::out8(uint16_t port, uint8_t value) {
    if (port == kSystemBoardSetup) {
        systemBoardSetup_ = value;
    } else if (port == kAdapterSetup) {
        adapterSetup_ = value;
    } else if (PosAdapter* adapter = adapterInSetup()) {
        adapter->writePos(port - kPosRegisters, value);
    }
}

}  // namespace vt
