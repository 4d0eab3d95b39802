// The controller interrupt routine: bytes (or a card reading) into the
// packet image, complete packets into the ring buffer with their tick time
// stamp, the user routine, and the end of interrupt. The byte entries of an
// outside port module feed the same collection.
#include "driver/resident_driver.h"

#include "platform/hw/uart.h"

namespace vt::vtdrvr {

namespace {

constexpr uint8_t kVireoLeadIn = 0x55;       // 'U'
constexpr uint8_t kVireoTouch = 0x54;        // 'T'
constexpr uint8_t kVireoChecksumStart = 0xFF;
constexpr int8_t kVireoFirstData = 8;
constexpr uint8_t kStartByteTouch = 0x81, kStartByteUntouch = 0x01;
constexpr uint8_t kPacketStartBits = 0xC0;
constexpr uint8_t kFifoResetAndEnable = 0xC7;
constexpr uint8_t kTwoPortEightBit = 0x01, kTwoPortFirstHalf = 0x40;
constexpr uint16_t kTimeStamp = 10;

}  // namespace

void ResidentDriver::restartCollection() {
    countdown_ = model_.packetStart();
    packetsSinceStart_ = 0;
}

void ResidentDriver::controllerInterrupt(Regs& r) {
    Regs saved = r;
    m_.sti();
    bool complete = false;
    if (model_.connection == Connection::Serial) {
        uint16_t base = info().u16(info::kBasePort);
        for (;;) {
            addStatus(m_.in8(uint16_t(base + uart::kLsr)) & STATUS_LINE_ERRORS);
            complete = collectByte(m_.in8(uint16_t(base + uart::kRbrThr)));
            if (complete || model_.collection != Collection::VireoSerial || !fifoInUse_) break;
            // Drain what the FIFO holds; an empty FIFO is reset.
            if (m_.in8(uint16_t(base + uart::kLsr)) & uart::kLsrDataReady) continue;
            m_.out8(uint16_t(base + uart::kIirFcr), kFifoResetAndEnable);
            break;
        }
    } else {
        complete = readBusCard();
    }
    if (complete) {
        storePacket();
        callUserRoutine();
    }
    endOfInterrupt();
    r = saved;
}

bool ResidentDriver::collectByte(uint8_t byte) {
    switch (model_.collection) {
        case Collection::VireoSerial: return collectVireoByte(byte);
        case Collection::StartByte: return collectStartByte(byte);
        default: return collectFixedLength(byte);
    }
}

// Lead-in, eight data bytes, checksum. A checksum byte that does not
// complete a touch packet may be the lead-in of the next one.
bool ResidentDriver::collectVireoByte(uint8_t byte) {
    auto startOn = [this](uint8_t b) {
        if (b != kVireoLeadIn) return;
        checksum_ = kVireoChecksumStart;
        countdown_ = kVireoFirstData;
    };
    if (countdown_ == model_.packetStart()) {
        startOn(byte);
        return false;
    }
    if (countdown_ > 0) {
        m_.mem().wr8(packetImage() + uint16_t(countdown_), byte);
        checksum_ = uint8_t(checksum_ + byte);
        --countdown_;
        return false;
    }
    countdown_ = model_.packetStart();
    if (byte != checksum_)
        addStatus(STATUS_SYNC);
    else if (m_.mem().rd8(packetImage() + uint16_t(kVireoFirstData)) == kVireoTouch)
        return true;
    startOn(byte);
    return false;
}

// A start byte (not stored), then positions 1 and 0.
bool ResidentDriver::collectStartByte(uint8_t byte) {
    if (countdown_ == model_.packetStart()) {
        if (byte == kStartByteTouch || byte == kStartByteUntouch)
            countdown_ = 1;
        else
            addStatus(STATUS_SYNC);
        return false;
    }
    m_.mem().wr8(packetImage() + uint16_t(countdown_), byte);
    if (--countdown_ >= 0) return false;
    countdown_ = model_.packetStart();
    return true;
}

// Four- and six-byte packets: a byte with both top bits set only starts a
// packet; inside one it restarts the packet.
bool ResidentDriver::collectFixedLength(uint8_t byte) {
    if (countdown_ != model_.packetStart() && (byte & kPacketStartBits) == kPacketStartBits) {
        addStatus(STATUS_SYNC);
        countdown_ = model_.packetStart();
    }
    m_.mem().wr8(packetImage() + uint16_t(countdown_), byte);
    if (--countdown_ >= 0) return false;
    countdown_ = model_.packetStart();
    return true;
}

bool ResidentDriver::readBusCard() {
    uint16_t base = info().u16(info::kBasePort);
    Memory& mem = m_.mem();
    auto put = [&](int position, uint8_t v) { mem.wr8(packetImage() + uint16_t(position), v); };
    auto port = [&](int offset) { return m_.in8(uint16_t(base + offset)); };
    if (model_.collection == Collection::VireoBus) {
        for (int i = 0; i < 8; ++i) put(8 - i, port(i));
        return mem.rd8(packetImage() + uint16_t(kVireoFirstData)) == kVireoTouch;
    }
    uint8_t cardStatus = port(2);
    if (cardStatus & kTwoPortEightBit) {
        put(1, port(0));
        put(0, 0);
        put(3, port(1));
        put(2, 0);
        return true;
    }
    if (cardStatus & kTwoPortFirstHalf) {
        put(1, port(0));
        put(0, port(1));
        return false;
    }
    put(3, port(0));
    put(2, port(1));
    return true;
}

// A full buffer replaces its newest waiting entry.
void ResidentDriver::storePacket() {
    uint16_t next = uint16_t((writeIndex_ + 1) % bufferSize());
    if (next == readIndex_) {
        addStatus(STATUS_OVERFLOW);
        overflowSinceEmpty_ = true;
    } else {
        writeIndex_ = next;
    }
    m_.mem().copy(slot(writeIndex_), packetImage(), 10);
    m_.mem().wr32(slot(writeIndex_) + kTimeStamp, readTicks());
    ++packetsStored_;
    if (packetsSinceStart_ == 0) clearStatus(STATUS_SYNC);
    if (packetsSinceStart_ != 0xFFFF) ++packetsSinceStart_;
}

void ResidentDriver::callUserRoutine() {
    FarPtr routine = info().far(info::kUserRoutine);
    if (busy_ || routine.isNull()) return;
    Regs r;
    r.dx = interrupt_;
    r.ds = ds_;
    m_.sti();
    m_.farCall(routine, r);
}

void ResidentDriver::byteCallEntry(Regs& r) {
    Regs saved = r;
    if (collectByte(r.al())) {
        storePacket();
        callUserRoutine();
    }
    r = saved;
}

void ResidentDriver::byteInterruptEntry(Regs& r) {
    byteCallEntry(r);
    endOfInterrupt();
}

}  // namespace vt::vtdrvr
