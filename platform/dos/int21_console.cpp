// INT 21h character functions 01h-0Ch: console input and output. Every
// one but direct console I/O (06h) and 07h looks for Ctrl-C.
#include "platform/dos/kernel.h"

namespace vt {

// Returns false for any AH outside 01h-0Ch (or for 03h-05h), so the caller can try another
// handler.
bool Dos::Impl::consoleFunction(Regs& r) {
    switch (r.ah()) {
        case 0x01: {  // read with echo
            uint8_t c = console.getKeyCheckingBreak();
            console.put(c);
            r.setAl(c);
            return true;
        }
        case 0x02:  // output looks for Ctrl-C first, as every cooked output does
            checkBreak();
            console.put(r.dl());
            r.setAl(r.dl());
            return true;
        case 0x06:  // direct console I/O
            // DL FFh asks for input; any other DL value is a character to output.
            if (r.dl() != 0xFF) {
                console.put(r.dl());
                r.setAl(r.dl());
            } else if (console.keyReady()) {
                r.setAl(console.getKey());
                r.setZf(false);
            } else {
                r.setAl(0);
                r.setZf(true);
                // idlePoll is called only when the poll finds no key; the same holds for 0Bh.
                m.idlePoll();
            }
            return true;
        case 0x07:
            r.setAl(console.getKey());
            return true;
        case 0x08:
            r.setAl(console.getKeyCheckingBreak());
            return true;
        case 0x09: {
            std::string s = m.mem().readUntil(FarPtr(r.ds, r.dx), '$');
            for (char c : s) {
                checkBreak();
                console.put(uint8_t(c));
            }
            r.setAl('$');
            return true;
        }
        case 0x0A: {
            RecordView buf(m.mem(), FarPtr(r.ds, r.dx));
            // Byte 0 holds the buffer size, counting the CR. For example, a size of 10 reads at
            // most 9 characters. Their count goes to byte 1 and the characters start at byte 2,
            // followed by a CR that the count leaves out. A size of 0 leaves the buffer untouched.
            int max = buf.u8(0);
            if (max == 0) return true;
            std::string line = console.readLine(max - 1);
            buf.set8(1, uint8_t(line.size()));
            for (size_t i = 0; i < line.size(); ++i) buf.set8(uint16_t(2 + i), uint8_t(line[i]));
            buf.set8(uint16_t(2 + line.size()), '\r');
            return true;
        }
        case 0x0B:
            checkBreak();
            if (console.keyReady()) {
                r.setAl(0xFF);
            } else {
                r.setAl(0x00);
                m.idlePoll();
            }
            return true;
        case 0x0C: {
            console.flush();
            uint8_t fn = r.al();
            // After the flush, only the input functions are run again, through a recursive call
            // with AH set to them. AH is then put back to 0Ch. Any other AL only flushes.
            if (fn == 0x01 || fn == 0x06 || fn == 0x07 || fn == 0x08 || fn == 0x0A) {
                r.setAh(fn);
                consoleFunction(r);
                r.setAh(0x0C);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vt
