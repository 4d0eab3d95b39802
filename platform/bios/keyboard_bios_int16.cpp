// INT 16h, the keyboard services.
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/keyboard_translation.h"
#include "platform/hw/bios_data.h"

namespace vt {

void KeyboardBios::services(Regs& r) {
    switch (r.ah()) {
        case 0x00: r.ax = readKey(Read::Standard); break;
        case 0x10: r.ax = readKey(Read::Enhanced); break;
        case 0x01:
        case 0x11: {
            auto key = nextKey(r.ah() == 0x01 ? Read::Standard : Read::Enhanced, false);
            r.setZf(!key);
            if (key)
                r.ax = *key;
            else
                m_.idlePoll();  // a program waiting for a key
            break;
        }
        case 0x02: r.setAl(flags(bda::kKbdFlags1)); break;
        case 0x12:
            r.setAl(flags(bda::kKbdFlags1));
            r.setAh(extendedShiftFlags());
            break;
        case 0x05: {
            bool stored = buffer_.push(r.cx);
            r.setAl(stored ? 0 : 1);
            r.setCf(!stored);
            break;
        }
        default: break;  // not offered by this BIOS: registers unchanged
    }
}

// Waits with interrupts on (the clock and the keyboard go on meanwhile).
uint16_t KeyboardBios::readKey(Read how) {
    for (;;) {
        m_.cli();
        if (auto key = nextKey(how, true)) return *key;
        m_.sti();
        m_.waitForInput();
    }
}

// The next word a read of kind `how` would return. The standard read passes
// over (and removes) words only the enhanced read knows, so that "a key is
// ready" from 01h always means 00h will not wait.
std::optional<uint16_t> KeyboardBios::nextKey(Read how, bool remove) {
    while (auto word = buffer_.peek()) {
        std::optional<uint16_t> key =
            how == Read::Enhanced ? kbd::forEnhancedRead(*word) : kbd::forStandardRead(*word);
        if (!key || remove) buffer_.dropHead();
        if (key) return key;
    }
    return std::nullopt;
}

// AH of function 12h: bit 0/1 left Ctrl/Alt, 2/3 right Ctrl/Alt, 4-6 Scroll,
// Num and Caps Lock held, 7 SysRq held.
uint8_t KeyboardBios::extendedShiftFlags() {
    uint8_t held = flags(bda::kKbdFlags2), enhanced = flags(bda::kKbdFlags3);
    uint8_t ah = uint8_t(held & 0x73);
    if (held & 0x04) ah |= 0x80;  // SysRq
    ah |= uint8_t(enhanced & 0x0C);
    return ah;
}

}  // namespace vt
