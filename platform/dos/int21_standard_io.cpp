// INT 21h character functions 01h-0Ch on standard input and output. They
// read handle 0 and write handle 1 of the running program, so a program whose
// input or output the command interpreter redirected (a file, a pipe, NUL)
// reads and writes there through them just as through 3Fh and 40h. A call
// whose streams are all the console is left to int21_console, which serves
// it with the keyboard and the screen.
#include <sys/stat.h>

#include "platform/dos/kernel.h"

namespace vt {

namespace {

constexpr uint8_t kCr = 0x0D, kLf = 0x0A;
constexpr uint8_t kEndOfFile = 0x1A;  // what a character read gives past the end

bool isConsole(const OpenFile* f) { return f && f->kind == OpenFile::Kind::Console; }

}  // namespace

bool Dos::Impl::standardIoFunction(Regs& r) {
    const uint8_t fn = r.ah();
    const bool directInput = fn == 0x06 && r.dl() == 0xFF;
    const bool usesInput = fn == 0x01 || directInput || fn == 0x07 || fn == 0x08 || fn == 0x0A || fn == 0x0B ||
                           fn == 0x0C;
    const bool usesOutput = fn == 0x01 || fn == 0x02 || (fn == 0x06 && !directInput) || fn == 0x09;
    OpenFile* in = fileOf(0);
    OpenFile* out = fileOf(1);
    if ((!usesInput || isConsole(in)) && (!usesOutput || isConsole(out))) return false;

    // A byte of input: a key (with the Ctrl-C check when asked), or the next
    // byte of the file; nothing once a file or NUL is at its end.
    auto read = [&](bool checkBreak) -> std::optional<uint8_t> {
        if (isConsole(in)) return checkBreak ? console.getKeyCheckingBreak() : console.getKey();
        std::vector<uint8_t> byte;
        if (!in || readBytes(*in, 1, byte) || byte.empty()) return std::nullopt;
        return byte[0];
    };
    // Whether a read would find something at once (a file never waits).
    auto ready = [&]() {
        if (isConsole(in)) return console.keyReady();
        struct stat st {};
        return in && in->kind == OpenFile::Kind::File && ::fstat(in->fd, &st) == 0 && in->pos < uint64_t(st.st_size);
    };
    auto write = [&](uint8_t c) {
        uint16_t done = 0;
        if (isConsole(out)) console.put(c);
        else if (out) writeBytes(*out, {c}, done);
    };

    switch (fn) {
        case 0x01: {  // read with echo
            uint8_t c = read(true).value_or(kEndOfFile);
            write(c);
            r.setAl(c);
            break;
        }
        case 0x02:
            write(r.dl());
            r.setAl(r.dl());
            break;
        case 0x06:
            if (!directInput) {
                write(r.dl());
                r.setAl(r.dl());
            } else if (ready()) {
                r.setAl(read(false).value_or(kEndOfFile));
                r.setZf(false);
            } else {
                r.setAl(0);
                r.setZf(true);
                if (isConsole(in)) m.idlePoll();
            }
            break;
        case 0x07:
        case 0x08:
            r.setAl(read(fn == 0x08).value_or(kEndOfFile));
            break;
        case 0x09:
            for (char c : m.mem().readUntil(FarPtr(r.ds, r.dx), '$')) write(uint8_t(c));
            r.setAl('$');
            break;
        case 0x0A:
            if (isConsole(in)) return false;  // the console's line editing; it echoes on the screen
            if (in) bufferedInputFromFile(r, *in, write);
            break;
        case 0x0B:
            if (ready()) {
                r.setAl(0xFF);
            } else {
                r.setAl(0x00);
                if (isConsole(in)) m.idlePoll();
            }
            break;
        case 0x0C: {  // flush the input, then the input function in AL
            if (isConsole(in)) console.flush();
            uint8_t sub = r.al();
            if (sub == 0x01 || sub == 0x06 || sub == 0x07 || sub == 0x08 || sub == 0x0A) {
                r.setAh(sub);
                if (!standardIoFunction(r)) consoleFunction(r);
                r.setAh(0x0C);
            }
            break;
        }
        default:
            return false;
    }
    return true;
}

// 0Ah from a file: the bytes up to the end of the line (CR, LF or both),
// as many as the buffer holds, echoed to standard output with a CR as the
// console's line editing echoes a line. At the end of the file the line ends
// where the file does.
void Dos::Impl::bufferedInputFromFile(Regs& r, OpenFile& in, const std::function<void(uint8_t)>& echo) {
    RecordView buf(m.mem(), FarPtr(r.ds, r.dx));
    const size_t max = buf.u8(0);
    if (max == 0) return;
    auto next = [&]() -> std::optional<uint8_t> {
        std::vector<uint8_t> byte;
        if (readBytes(in, 1, byte) || byte.empty()) return std::nullopt;
        return byte[0];
    };
    std::string line;
    std::optional<uint8_t> c;
    while ((c = next()) && *c != kCr && *c != kLf)
        if (line.size() + 1 < max) line.push_back(char(*c));
    if (c == kCr) {
        if (auto lf = next(); lf && *lf != kLf) --in.pos;  // CR LF is one line end
    }
    for (char ch : line) echo(uint8_t(ch));
    echo(kCr);
    buf.set8(1, uint8_t(line.size()));
    for (size_t i = 0; i < line.size(); ++i) buf.set8(uint16_t(2 + i), uint8_t(line[i]));
    buf.set8(uint16_t(2 + line.size()), kCr);
}

}  // namespace vt
