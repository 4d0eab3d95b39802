/*
 * Implements the DOS console on top of the BIOS. Each output byte goes through the INT 10h
 * teletype on the active page, while a column count is kept for tab stops and echo widths. Bytes
 * reach the line sink only when the BIOS teletype count shows they were drawn. Input comes from
 * INT 16h and holds back an extended key's scan code for the next read; Ctrl-C is taken straight
 * from the BIOS data area's keyboard ring. `readLine` is built from `getKey` and `put`, and
 * `readCooked` buffers one such line for handle reads.
 */
#include "platform/dos/console.h"

#include <vector>

#include "platform/hw/bios_data.h"
#include "platform/machine/machine.h"

namespace vt {

namespace {
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBell = 0x07;
}  // namespace

void DosConsole::teletype(uint8_t c) {
    Regs r;
    r.ax = uint16_t(0x0E00 | c);
    // BH is the active page from the BIOS data area and BL is 07h.
    r.bx = uint16_t((m_.mem().rd8(bda::at(bda::kActivePage)) << 8) | 0x07);
    m_.intr(0x10, r);
}

// CR is dropped, and LF hands the collected line to the sink; the line is cleared even when no
// sink is set.
void DosConsole::toSink(uint8_t c) {
    if (c == kCr) return;
    if (c == kLf) {
        if (sink_) sink_(line_);
        line_.clear();
        return;
    }
    line_.push_back(char(c));
}

void DosConsole::put(uint8_t c) {
    // The count is sampled before the teletype calls, so any change afterwards shows the BIOS drew
    // the byte. Without a counter, every byte goes to the sink.
    const uint64_t before = teletypes_ ? teletypes_() : 0;
    if (c == kTab) {
        // A tab always writes at least one space: column 5 takes three to reach 8, and column 8
        // takes eight to reach 16. The sink gets the tab byte itself.
        do {
            teletype(' ');
            ++column_;
        } while (column_ % 8);
    } else {
        // CR resets the column, backspace steps back but never below 0, printable bytes advance
        // it, and other control bytes (LF, bell) leave it alone.
        if (c == kCr)
            column_ = 0;
        else if (c == kBackspace)
            column_ -= column_ > 0;
        else if (c >= 0x20)
            ++column_;
        teletype(c);
    }
    // What a hook on INT 10h took for itself never reached the screen.
    if (!teletypes_ || teletypes_() != before) toSink(c);
}

void DosConsole::put(const std::string& s) {
    for (char c : s) put(uint8_t(c));
}

bool DosConsole::keyReady() {
    // A held scan code counts as ready, so the second half of an extended key needs no BIOS call.
    if (pendingScan_) return true;
    Regs r;
    r.ax = 0x0100;
    m_.intr(0x16, r);
    return !r.zf();
}

uint8_t DosConsole::getKey() {
    if (pendingScan_) {
        uint8_t s = *pendingScan_;
        pendingScan_.reset();
        return s;
    }
    for (;;) {
        // While nothing is typed DOS is idle: resident programs hear of it.
        while (!keyReady()) {
            if (onIdle_) onIdle_();
            // Interrupts are enabled before waiting, otherwise the keyboard interrupt could never
            // queue the key.
            m_.sti();  // the keyboard's interrupt brings the key
            m_.waitForInput();
        }
        Regs r;
        r.ax = 0x0000;
        m_.intr(0x16, r);
        if (r.ax == 0) continue;  // Ctrl-Break's mark
        // AL 0 marks an extended key: 0 is returned now and the scan code in AH on the next call.
        if (r.al() == 0) pendingScan_ = r.ah();
        return r.al();
    }
}

bool DosConsole::takeCtrlC() {
    Memory& mem = m_.mem();
    uint16_t head = mem.rd16(bda::at(bda::kKbdHead));
    // Head equal to tail means the buffer is empty; the low byte of the word at the head is the
    // key's ASCII code.
    if (head == mem.rd16(bda::at(bda::kKbdTail)) || uint8_t(mem.rd16(bda::at(head))) != kCtrlC) return false;
    uint16_t next = uint16_t(head + 2);
    // The head steps one 2-byte entry forward and wraps to the buffer start at its end.
    if (next >= mem.rd16(bda::at(bda::kKbdEnd))) next = mem.rd16(bda::at(bda::kKbdStart));
    mem.wr16(bda::at(bda::kKbdHead), next);
    return true;
}

uint8_t DosConsole::getKeyCheckingBreak() {
    uint8_t c = getKey();
    if (c == kCtrlC && onBreak_) onBreak_();
    return c;
}

void DosConsole::flush() {
    pendingScan_.reset();
    cooked_.clear();
    // The 256 limit stops the loop if the keyboard keeps reporting a key ready.
    for (int guard = 0; guard < 256 && keyReady(); ++guard) getKey();
}

std::string DosConsole::readLine(int maxChars) {
    std::string text;
    // Each entry is the column change of one echo: Ctrl-A echoes "^A" and takes 2, and a tab at
    // column 3 takes 5, so a backspace erases exactly that many cells.
    std::vector<int> widths;  // the columns each character's echo took
    auto echo = [&](uint8_t c) {
        int before = column_;
        if (c < 0x20 && c != kTab) {
            put('^');
            put(uint8_t(c + '@'));
        } else {
            put(c);
        }
        widths.push_back(column_ - before);
    };
    for (;;) {
        uint8_t c = getKey();
        if (c == 0) {  // an extended key: no editing keys beyond backspace
            // The extended key's scan code is read and thrown away.
            getKey();
            continue;
        }
        // When a break handler is set, Ctrl-C calls it and throws away what was typed so far.
        if (c == kCtrlC && onBreak_) {
            onBreak_();
            text.clear();
            widths.clear();
            continue;
        }
        if (c == kCr) {
            // CR is echoed but not stored, and no LF is echoed here; readCooked adds one.
            put(kCr);
            return text;
        }
        if (c == kBackspace) {
            if (!text.empty()) {
                text.pop_back();
                for (int i = 0; i < widths.back(); ++i) put("\b \b");
                widths.pop_back();
            }
            continue;
        }
        if (c == kEsc) {  // cancel the line, start again below
            text.clear();
            widths.clear();
            put("\\\r\n");
            continue;
        }
        if (c == kLf) continue;
        // Once maxChars characters are held, further characters only beep; backspace, Esc and CR
        // still work.
        if (int(text.size()) >= maxChars) {
            put(kBell);
            continue;
        }
        text.push_back(char(c));
        echo(c);
    }
}

std::string DosConsole::readCooked(uint16_t count) {
    if (cooked_.empty()) {
        // A line of at most 126 characters plus CR LF is buffered, then handed out `count` bytes
        // at a time: "AB" with count 3 gives "AB\r", and the next call gives "\n" without reading.
        // A leading Ctrl-Z returns "" and buffers nothing.
        std::string line = readLine(126);
        put(kLf);
        if (!line.empty() && uint8_t(line[0]) == kCtrlZ) return "";
        cooked_ = line + "\r\n";
    }
    std::string out = cooked_.substr(0, count);
    cooked_.erase(0, out.size());
    return out;
}

std::string DosConsole::readRaw(uint16_t count) {
    std::string out;
    while (out.size() < count) out.push_back(char(getKey()));
    return out;
}

}  // namespace vt
