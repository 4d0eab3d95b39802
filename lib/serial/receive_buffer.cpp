/*
 * Keeps the ring in machine memory, reached only through Memory reads and writes at fixed offsets
 * from the buffer's address, so the receive interrupt and the main line share nothing but these
 * words.
 */
#include "lib/serial/receive_buffer.h"

namespace vt::serial {

void ReceiveBuffer::reset() {
    mem_.wr16(at_ + kWriteIndex, 0);
    mem_.wr16(at_ + kReadIndex, 0);
    mem_.wr8(at_ + kOverflow, 0);
}

void ReceiveBuffer::store(uint8_t byte) {
    uint16_t write = writeIndex();
    // The byte lands in the write slot before the full check. One slot always stays empty, so read
    // == write means empty and 4095 bytes fit.
    mem_.wr8(at_ + uint16_t(kRing + write), byte);
    uint16_t advanced = next(write);
    if (advanced == readIndex()) {
        mem_.wr8(at_ + kOverflow, 1);
        return;
    }
    mem_.wr16(at_ + kWriteIndex, advanced);
}

bool ReceiveBuffer::take(uint8_t& byte) {
    uint16_t read = readIndex();
    if (read == writeIndex()) return false;
    byte = mem_.rd8(at_ + uint16_t(kRing + read));
    mem_.wr16(at_ + kReadIndex, next(read));
    return true;
}

}  // namespace vt::serial
