#include "platform/machine/pic8259.h"

namespace vt {

void Pic8259::initialise(uint8_t base, bool slave) {
    writePort(0, 0x11);                // ICW1: edge, cascade, ICW4 needed
    writePort(1, base);                // ICW2: vector base
    writePort(1, slave ? 0x02 : 0x04); // ICW3: slave id 2 / slave on IR2
    writePort(1, 0x01);                // ICW4: 8086 mode, normal EOI
}

void Pic8259::setLine(int ir, bool level) {
    uint8_t bit = uint8_t(1u << ir);
    bool was = lines_ & bit;
    if (level && !was) irr_ |= bit;
    if (!level) irr_ &= uint8_t(~bit);  // a request withdrawn before INTA is lost
    lines_ = level ? uint8_t(lines_ | bit) : uint8_t(lines_ & ~bit);
}

std::optional<int> Pic8259::pendingRequest() const {
    uint8_t req = uint8_t(irr_ & ~imr_);
    if (!req) return std::nullopt;
    // Walk from the highest priority down; stop at the first bit in service
    // (a lower request may not interrupt it), unless special mask mode.
    for (int p = 0; p < 8; ++p) {
        int ir = (lowestPriority_ + 1 + p) & 7;
        uint8_t bit = uint8_t(1u << ir);
        if ((isr_ & bit) && !(specialMask_ && (imr_ & bit))) return std::nullopt;
        if (req & bit) return ir;
    }
    return std::nullopt;
}

int Pic8259::acknowledge(int ir) {
    uint8_t bit = uint8_t(1u << ir);
    irr_ &= uint8_t(~bit);
    if (autoEoi()) {
        if (rotateOnAutoEoi_) lowestPriority_ = ir;
    } else {
        isr_ |= bit;
    }
    return ir;
}

void Pic8259::nonSpecificEoi() {
    for (int p = 0; p < 8; ++p) {
        int ir = (lowestPriority_ + 1 + p) & 7;
        if (isr_ & (1u << ir)) {
            isr_ &= uint8_t(~(1u << ir));
            return;
        }
    }
}

uint8_t Pic8259::readPort(int a0) {
    if (a0) return imr_;
    return readIsr_ ? isr_ : irr_;
}

void Pic8259::writePort(int a0, uint8_t v) {
    if (!a0) {
        if (v & 0x10) {  // ICW1
            icw1_ = v;
            imr_ = 0;
            isr_ = 0;
            irr_ = 0;
            lowestPriority_ = 7;
            specialMask_ = false;
            readIsr_ = false;
            if (!(icw1_ & 0x01)) icw4_ = 0;
            initStep_ = 2;
            return;
        }
        if (v & 0x08) {  // OCW3
            if (v & 0x02) readIsr_ = v & 0x01;
            if (v & 0x40) specialMask_ = v & 0x20;
            return;
        }
        // OCW2
        int level = v & 7;
        switch (v >> 5) {
        case 1: nonSpecificEoi(); break;                                   // non-specific EOI
        case 3: isr_ &= uint8_t(~(1u << level)); break;                     // specific EOI
        case 5: {                                                           // rotate on non-specific EOI
            for (int p = 0; p < 8; ++p) {
                int ir = (lowestPriority_ + 1 + p) & 7;
                if (isr_ & (1u << ir)) { isr_ &= uint8_t(~(1u << ir)); lowestPriority_ = ir; break; }
            }
            break;
        }
        case 4: rotateOnAutoEoi_ = true; break;
        case 0: rotateOnAutoEoi_ = false; break;
        case 6: lowestPriority_ = level; break;                             // set priority
        case 7: isr_ &= uint8_t(~(1u << level)); lowestPriority_ = level; break;  // rotate on specific EOI
        default: break;
        }
        return;
    }
    switch (initStep_) {
    case 2:
        icw2_ = v;
        initStep_ = (icw1_ & 0x02) ? ((icw1_ & 0x01) ? 4 : 0) : 3;
        return;
    case 3:
        icw3_ = v;
        initStep_ = (icw1_ & 0x01) ? 4 : 0;
        return;
    case 4:
        icw4_ = v;
        initStep_ = 0;
        return;
    default:
        imr_ = v;  // OCW1
    }
}

void PicPair::setIrq(int irq, bool level) {
    if (irq < 8) {
        if (irq != 2) master.setLine(irq, level);
    } else {
        slave.setLine(irq - 8, level);
    }
    syncCascade();
}

std::optional<uint8_t> PicPair::acknowledge() {
    syncCascade();
    auto ir = master.pendingRequest();
    if (!ir) return std::nullopt;
    master.acknowledge(*ir);
    if (*ir == 2) {
        auto sir = slave.pendingRequest();
        // The slave withdrew its request: the master answers with a spurious IR7 of the slave.
        int s = sir ? slave.acknowledge(*sir) : 7;
        master.setLine(2, false);
        syncCascade();
        return uint8_t(slave.vectorBase() + s);
    }
    return uint8_t(master.vectorBase() + *ir);
}

}  // namespace vt
