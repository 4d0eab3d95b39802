/*
 * Executes parsed scenario steps against a Session. runScript refuses a script that has a parse
 * error, waits for the prompt, then hands each step to a Runner that dispatches on the verb. The
 * Runner dereferences argument parses without checking them, relying on parseScript having checked
 * the whole script. A failing check throws StepFailed, which runScript turns into an error line
 * and an exit code unless the time limit was hit. The Runner keeps the registers left by the last
 * `int` or `in` for `expect-regs`, and sends guest-side actions through onGuest.
 */
#include "shell/script_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "platform/frontends/headless/headless.h"
#include "platform/frontends/live/screen_grid.h"
#include "platform/host/output_file.h"
#include "platform/host/png_file.h"
#include "shell/screen_text.h"
#include "shell/script_digest.h"

namespace vt {

namespace {

// The limit for waits with no time bound: exec, wait-exit without a limit, onGuest and the wait
// for the prompt.
constexpr Nanos kForever = UINT64_MAX / 2;
constexpr long kDefaultWaitMs = 10000;  // wait-text, wait-picture, wait-picture-change
constexpr long kDefaultTapMs = 100;

// Thrown by any failing step; runScript prints the message after the step's line and verb.
struct StepFailed {
    std::string message;
};

std::optional<std::string> readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hexWord(uint16_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

// Upper-case byte pairs joined by single spaces, so the bytes 01 AB give "01 AB" and no bytes give
// "". buf holds a space, two digits and the terminator.
std::string hexBytes(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", c);
        out += buf;
    }
    return out;
}

class Runner {
public:
    Runner(Session& s, std::ostream& out) : s_(s), out_(out) {}

    // An unknown verb does nothing, and arguments are indexed without size checks, so each verb's
    // argument count must already hold.
    void run(const ScriptStep& step) {
        const auto& v = step.verb;
        const auto& a = step.args;
        // `run` only queues the command and goes on at once; `exec` waits for it to end.
        if (v == "run") s_.queueCommand(a[0]);
        else if (v == "exec") exec(a[0]);
        else if (v == "wait-exit") waitExit(a.empty() ? std::nullopt : parseDecimal(a[0]));
        else if (v == "expect-exit") expectExit(*parseDecimal(a[0]));
        else if (v == "type") s_.typeText(*unescapeKeys(a[0]));
        else if (v == "key") s_.pressKey(a[0]);
        else if (v == "wait") s_.runFor(Nanos(*parseDecimal(a[0])) * kMillisecond);
        else if (v == "wait-text") waitText(a[0], a.size() > 1 ? *parseDecimal(a[1]) : kDefaultWaitMs);
        else if (v == "expect-text") expectText(a[0], true);
        else if (v == "expect-no-text") expectText(a[0], false);
        else if (v == "expect-cell") expectCell(a);
        else if (v == "expect-stdout") expectStdout(a[0]);
        else if (v == "expect-file") expectFile(a);
        else if (v == "expect-pixel") expectPixel(a);
        else if (v == "expect-picture") expectPicture(*sha256Argument(a[0]));
        else if (v == "wait-picture")
            waitPicture(*sha256Argument(a[0]), a.size() > 1 ? *parseDecimal(a[1]) : kDefaultWaitMs);
        else if (v == "wait-picture-change")
            waitPictureChange(a.empty() ? kDefaultWaitMs : *parseDecimal(a[0]));
        else if (v == "int") interrupt(a);
        else if (v == "in") portIn(a[0]);
        else if (v == "out") portOut(a[0], a[1]);
        else if (v == "expect-regs") expectRegs(a);
        else if (v == "peek") peek(*parseSegOff(a[0]), *parseDecimal(a[1]));
        else if (v == "poke") poke(a);
        else if (v == "expect-mem") expectMem(a);
        else if (v == "touch") touch(a);
        else if (v == "lift") s_.fingerUp();
        else if (v == "tap") tap(a);
        else if (v == "slide") slide(a);
        else if (v == "dump-screen") {
            if (auto why = dumpScreen(s_, a[0]); !why.empty()) throw StepFailed{"cannot write " + a[0] + ": " + why};
        }
        else if (v == "snap") {
            if (auto why = snapScreen(s_, a[0]); !why.empty()) throw StepFailed{"cannot write " + a[0] + ": " + why};
        }
    }

private:
    void exec(const std::string& command) {
        s_.queueCommand(command);
        runSessionUntil(s_, [&] { return !s_.commandRunning(); }, kForever);
        // After the wait, a command still running while the session has finished means the machine
        // ended before the command did.
        if (s_.commandRunning() && s_.finished())
            throw StepFailed{"the machine stopped before \"" + command + "\" ended: " + s_.endMessage()};
    }

    void waitExit(std::optional<long> ms) {
        Nanos limit = ms ? Nanos(*ms) * kMillisecond : kForever;
        // Without a limit the wait has no time bound; a timed-out wait reports the milliseconds it
        // was given.
        if (!runSessionUntil(s_, [&] { return !s_.commandRunning(); }, limit))
            throw StepFailed{"the command is still running after " + std::to_string(ms.value_or(0)) + " ms"};
    }

    void expectExit(long code) {
        // Empty until some command has ended, whatever `run` or `exec` queued.
        auto last = s_.lastExitCode();
        if (!last) throw StepFailed{"no command has ended yet"};
        if (*last != code)
            throw StepFailed{"exit code " + std::to_string(*last) + ", expected " + std::to_string(code)};
    }

    void waitText(const std::string& text, long ms) {
        // The screen is checked again each time runSessionUntil tests the condition, so text that
        // appears at any point within `ms` passes.
        if (!runSessionUntil(s_, [&] { return screenContains(s_.screen(), text); }, Nanos(ms) * kMillisecond))
            throw StepFailed{"\"" + text + "\" did not appear on the screen within " + std::to_string(ms) + " ms"};
    }

    void expectText(const std::string& text, bool present) {
        if (screenContains(s_.screen(), text) != present)
            throw StepFailed{"\"" + text + "\" is " + (present ? "not " : "") + "on the screen"};
    }

    void expectCell(const std::vector<std::string>& a) {
        if (!s_.showsText()) throw StepFailed{"the screen shows graphics, not a text mode: it has no cells"};
        TextSnapshot scr = s_.screen();
        long col = *parseDecimal(a[0]), row = *parseDecimal(a[1]);
        // Columns and rows are 1-based, so a column equal to scr.cols is still the last one on the
        // screen.
        if (col > scr.cols || row > scr.rows)
            throw StepFailed{"cell " + a[0] + "," + a[1] + " is outside the " + std::to_string(scr.cols) + "x" +
                             std::to_string(scr.rows) + " screen"};
        // A one-character argument is that character and anything else is two hex digits, so "A"
        // and "41" both mean 41 while "0A" means 0A.
        uint8_t want = a[2].size() == 1 ? uint8_t(a[2][0]) : uint8_t(*parseHex(a[2], 2));
        uint8_t ch = scr.charAt(int(col - 1), int(row - 1)), attr = scr.attrAt(int(col - 1), int(row - 1));
        char buf[96];
        if (ch != want) {
            std::snprintf(buf, sizeof buf, "cell %ld,%ld holds character %02X, expected %02X", col, row, ch, want);
            throw StepFailed{buf};
        }
        // The attribute is checked only when a fourth argument is given, and only after the
        // character matched.
        if (a.size() == 4 && attr != *parseHex(a[3], 2)) {
            std::snprintf(buf, sizeof buf, "cell %ld,%ld has attribute %02X, expected %02lX", col, row, attr,
                          *parseHex(a[3], 2));
            throw StepFailed{buf};
        }
    }

    void expectStdout(const std::string& text) {
        for (auto& line : s_.stdoutLines())
            if (line.find(text) != std::string::npos) return;
        throw StepFailed{"no line on standard output contains \"" + text + "\""};
    }

    void expectFile(const std::vector<std::string>& a) {
        auto host = s_.pc().dos().hostPath(a[0]);
        std::error_code ec;
        // A DOS path without a host path counts as absent, and the error_code overload turns
        // filesystem errors into "absent" instead of an exception.
        bool exists = host && std::filesystem::is_regular_file(*host, ec);
        // Only the exact words "missing" and "MISSING" ask for absence.
        bool wantMissing = a.size() == 2 && (a[1] == "missing" || a[1] == "MISSING");
        if (wantMissing) {
            if (exists) throw StepFailed{a[0] + " exists"};
            return;
        }
        if (!exists) throw StepFailed{a[0] + " does not exist"};
        if (a.size() == 1) return;
        auto bytes = readHostFile(*host);
        if (!bytes) throw StepFailed{"cannot read " + a[0]};
        // A second argument that reads as a sha256 compares the digest; otherwise every argument
        // after the path is one hex byte and the file must hold exactly those bytes.
        if (auto want = sha256Argument(a[1])) {
            if (std::string got = sha256Hex(*bytes); got != *want) throw StepFailed{a[0] + " has sha256 " + got};
            return;
        }
        std::string want;
        for (size_t i = 1; i < a.size(); ++i) want += char(*parseHex(a[i], 2));
        // At most the first 64 bytes are shown, with " ..." when the file is longer.
        if (*bytes != want) throw StepFailed{a[0] + " holds " + hexBytes(bytes->substr(0, 64)) +
                                             (bytes->size() > 64 ? " ..." : "")};
    }

    // The picture the adapter shows now.
    VideoFrame picture() const {
        VideoFrame frame;
        s_.frame(frame);
        return frame;
    }

    void expectPixel(const std::vector<std::string>& a) {
        long x = *parseDecimal(a[0]), y = *parseDecimal(a[1]);
        VideoFrame frame = picture();
        // Pixel coordinates are 0-based, unlike the 1-based cells of expect-cell.
        if (x >= frame.width || y >= frame.height)
            throw StepFailed{"pixel " + a[0] + "," + a[1] + " is outside the " + pictureSize(frame) + " picture"};
        ScriptColour want = *parseColour(a[2]);
        std::string found = colourHex(frame.at(int(x), int(y)));
        // Both sides go through colourHex, which prints only red, green and blue, so alpha never
        // affects the comparison.
        std::string expected = colourHex(VideoFrame::rgba(want.r, want.g, want.b));
        if (found != expected) throw StepFailed{"pixel " + a[0] + "," + a[1] + " is " + found + ", expected " + expected};
    }

    void expectPicture(const std::string& want) {
        VideoFrame frame = picture();
        if (std::string got = pictureSha256(frame); got != want)
            throw StepFailed{"the " + pictureSize(frame) + " picture has sha256 " + got};
    }

    void waitPicture(const std::string& want, long ms) {
        if (!runSessionUntil(s_, [&] { return pictureSha256(picture()) == want; }, Nanos(ms) * kMillisecond)) {
            VideoFrame frame = picture();
            throw StepFailed{"the picture did not reach sha256 " + want + " within " + std::to_string(ms) + " ms; the " +
                             pictureSize(frame) + " picture has sha256 " + pictureSha256(frame)};
        }
    }

    void waitPictureChange(long ms) {
        const VideoFrame before = picture();
        // Compares width, height and every pixel with the frame taken when the step began; any
        // difference counts as a change.
        auto changed = [&] {
            VideoFrame now = picture();
            return now.width != before.width || now.height != before.height || now.pixels != before.pixels;
        };
        if (!runSessionUntil(s_, changed, Nanos(ms) * kMillisecond))
            throw StepFailed{"the " + pictureSize(before) + " picture did not change within " + std::to_string(ms) + " ms"};
    }

    static std::string pictureSize(const VideoFrame& f) {
        return std::to_string(f.width) + "x" + std::to_string(f.height);
    }
    static std::string colourHex(uint32_t p) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", VideoFrame::red(p), VideoFrame::green(p), VideoFrame::blue(p));
        return buf;
    }

    // Runs `work` on the guest side at the machine's next yield point, so
    // the machine state is consistent (at once when nothing runs there any
    // more). A guest fault in it fails the step, named by `what`.
    void onGuest(const std::string& what, const std::function<void(Machine&)>& work) {
        Machine& m = s_.pc().machine();
        std::string fault;
        bool done = false;
        // A GuestFault is caught inside the call, so it lands in `fault` and becomes a step
        // failure on the host side instead of escaping on the guest side.
        auto call = [&m, &work, &fault, &done] {
            try {
                work(m);
            } catch (const GuestFault& f) {
                fault = f.what();
            }
            done = true;
        };
        // Once the session has finished there is no yield point to wait for, so the work runs
        // directly.
        if (s_.finished()) {
            call();  // nobody runs on the guest side any more
        } else {
            m.post(call);
            runSessionUntil(s_, [&] { return done; }, kForever);
            // `done` still false after an unbounded wait means the machine stopped before reaching
            // the posted work.
            if (!done) throw StepFailed{"the machine stopped before the " + what + " ran"};
        }
        if (!fault.empty()) throw StepFailed{what + ": " + fault};
    }

    void interrupt(const std::vector<std::string>& a) {
        uint8_t n = uint8_t(*parseHex(a[0], 2));
        Regs r;
        // Registers start as a fresh Regs and each REG=VALUE sets its field, BP and halves
        // included; later arguments overwrite earlier ones, so "AX=1234 AL=FF" leaves AX at 12FF.
        for (size_t i = 1; i < a.size(); ++i) {
            auto [name, value] = *splitRegArg(a[i]);
            findRegisterField(name, true)->set(r, uint16_t(*parseHex(value, 4)));
        }
        // `r` is captured by reference, so the registers printed and kept below are those left
        // after the interrupt.
        onGuest("INT " + a[0], [&r, n](Machine& m) { m.intr(n, r); });
        lastInt_ = r;
        // Prints, for example, "AX=0000 BX=0000 ... ES=0000 CF=0"; BP is set but never printed.
        for (auto& reg : kPrintedRegisters) out_ << reg.name << "=" << hexWord(r.*reg.field) << " ";
        out_ << "CF=" << (r.cf() ? 1 : 0) << "\n";
    }

    // The byte read is kept as an interrupt's result would be: AL holds it,
    // every other register and CF are 0.
    void portIn(const std::string& portArg) {
        uint16_t port = uint16_t(*parseHex(portArg, 4));
        uint8_t value = 0;
        onGuest("IN " + hexWord(port), [port, &value](Machine& m) { value = m.in8(port); });
        Regs r;
        r.setAl(value);
        lastInt_ = r;
        char buf[32];
        // Prints, for example, "IN 0123 AL=45".
        std::snprintf(buf, sizeof buf, "IN %04X AL=%02X\n", port, value);
        out_ << buf;
    }

    void portOut(const std::string& portArg, const std::string& valueArg) {
        uint16_t port = uint16_t(*parseHex(portArg, 4));
        uint8_t value = uint8_t(*parseHex(valueArg, 2));
        onGuest("OUT " + hexWord(port), [port, value](Machine& m) { m.out8(port, value); });
    }

    // Every register named must hold its value; a failure names each one
    // that does not, with the value expected and the value it holds.
    void expectRegs(const std::vector<std::string>& a) {
        // lastInt_ is set only by `int` and `in`.
        if (!lastInt_) throw StepFailed{"no int has run yet, nor an in"};
        std::string wrong;
        for (auto& arg : a) {
            auto [name, value] = *splitRegArg(arg);
            std::string expected, actual;
            // CF is compared as text, so the expected value matches only when written exactly "0"
            // or "1".
            if (name == "CF") {
                expected = value;
                actual = lastInt_->cf() ? "1" : "0";
            } else {
                // withBp is false, so BP is not among the registers this step checks.
                RegisterField field = *findRegisterField(name, false);
                Regs want;
                // The expected value goes through set on a fresh Regs and back through hex, so it
                // is cut and formatted to the field's width like the actual value: AL=01FF expects
                // "FF".
                field.set(want, uint16_t(*parseHex(value, 4)));
                expected = field.hex(want);
                actual = field.hex(*lastInt_);
            }
            if (expected != actual)
                wrong += (wrong.empty() ? "" : "; ") + name + " is " + actual + ", expected " + expected;
        }
        if (!wrong.empty()) throw StepFailed{wrong};
    }

    // COUNT bytes from `at` on, the offset wrapping inside the segment. The
    // host reads while the guest side waits at its yield point, so what it
    // sees is a state the guest left consistent.
    std::string readBytes(FarPtr at, long count) {
        Memory& mem = s_.pc().machine().mem();
        std::string bytes;
        for (long i = 0; i < count; ++i) bytes += char(mem.rd8(at + uint16_t(i)));
        return bytes;
    }

    static std::string segOff(FarPtr p) { return hexWord(p.seg) + ":" + hexWord(p.off); }

    void peek(std::pair<uint16_t, uint16_t> at, long count) {
        FarPtr p(at.first, at.second);
        std::string bytes = readBytes(p, count);
        // Sixteen bytes per line, each line starting with its own segment:offset; a count of 20
        // prints one full line and then one with 4 bytes.
        for (long done = 0; done < count; done += 16)
            out_ << segOff(p + uint16_t(done)) << "  " << hexBytes(bytes.substr(size_t(done), 16)) << "\n";
    }

    void expectMem(const std::vector<std::string>& a) {
        auto [seg, off] = *parseSegOff(a[0]);
        std::string want;
        // Exactly as many bytes are read as were given, so a shorter expectation checks only a
        // prefix.
        for (size_t i = 1; i < a.size(); ++i) want += char(*parseHex(a[i], 2));
        FarPtr p(seg, off);
        std::string got = readBytes(p, long(want.size()));
        if (got != want) throw StepFailed{segOff(p) + " holds " + hexBytes(got) + ", expected " + hexBytes(want)};
    }

    void poke(const std::vector<std::string>& a) {
        auto at = *parseSegOff(a[0]);
        Memory& mem = s_.pc().machine().mem();
        for (size_t i = 1; i < a.size(); ++i)
            mem.wr8(FarPtr(at.first, uint16_t(at.second + i - 1)), uint8_t(*parseHex(a[i], 2)));
    }

    void touch(const std::vector<std::string>& a) {
        auto [gx, gy] = glassPoint(s_, *parseDecimal(a[0]), *parseDecimal(a[1]));
        // The optional third argument goes to fingerDown as given, and -1 when it is absent.
        s_.fingerDown(gx, gy, a.size() > 2 ? int(*parseDecimal(a[2])) : -1);
    }

    void tap(const std::vector<std::string>& a) {
        auto [gx, gy] = glassPoint(s_, *parseDecimal(a[0]), *parseDecimal(a[1]));
        s_.fingerDown(gx, gy);
        // The finger stays down for the given milliseconds, 100 by default, before it is lifted.
        s_.runFor(Nanos(a.size() > 2 ? *parseDecimal(a[2]) : kDefaultTapMs) * kMillisecond);
        s_.fingerUp();
    }

    // Down at the first point, then STEPS moves along the line to the second,
    // evenly spread over MS; the last one reaches it at MS, and the finger
    // stays there.
    void slide(const std::vector<std::string>& a) {
        auto [x1, y1] = glassPoint(s_, *parseDecimal(a[0]), *parseDecimal(a[1]));
        auto [x2, y2] = glassPoint(s_, *parseDecimal(a[2]), *parseDecimal(a[3]));
        Nanos length = Nanos(*parseDecimal(a[4])) * kMillisecond;
        long steps = a.size() > 5 ? *parseDecimal(a[5]) : kDefaultSlideSteps;
        s_.fingerDown(x1, y1);
        Nanos passed = 0;
        for (long k = 1; k <= steps; ++k) {
            // Move k happens at k/steps of the length; each runFor advances only by the gap since
            // the previous move, so rounding does not add up, and with 100 ms and 3 steps the
            // moves come at about 33, 67 and 100 ms.
            Nanos at = scaleTime(length, uint64_t(k), uint64_t(steps));
            s_.runFor(at - passed);
            passed = at;
            double t = double(k) / double(steps);
            // Calling fingerDown again moves the finger, which is never lifted here; at k == steps
            // t is 1 and the point is the second one exactly.
            s_.fingerDown(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
    }

    Session& s_;
    std::ostream& out_;
    std::optional<Regs> lastInt_;  // the registers after the last `int`
};

}  // namespace

std::pair<double, double> glassPoint(const Session& session, long x, long y) {
    return screenGridOf(session).glassAt(x, y);
}

std::string dumpScreen(const Session& session, const std::string& path) {
    if (!session.showsText()) return "the screen shows graphics, not a text mode: it has no text to write";
    std::string text;
    // Every line, the last one included, ends with a newline.
    for (auto& line : screenLines(session.screen())) text += line + "\n";
    return writeOutputFile(path, text);
}

std::string snapScreen(const Session& session, const std::string& path) {
    VideoFrame frame;
    session.frame(frame);
    return writePng(frame, path);
}

int runScript(Session& session, const ParsedScript& script, std::ostream& out, std::ostream& err,
              const StepObserver& afterStep) {
    // A script with any parse error runs no step at all.
    if (script.error) {
        err << "vtpc: script line " << script.error->line << ": " << script.error->message << "\n";
        return kExitMalformedScript;
    }
    // Steps start only once the session is at the prompt.
    runSessionUntil(session, [&] { return session.atPrompt(); }, kForever);
    Runner runner(session, out);
    for (auto& step : script.steps) {
        // The time limit is checked before each step, so once it is hit no further step runs.
        if (session.timeLimitHit()) break;
        try {
            runner.run(step);
        } catch (const StepFailed& f) {
            // A step the time limit cut short did not fail: the run ended.
            if (session.timeLimitHit()) break;
            err << "vtpc: script line " << step.line << ": " << step.verb << ": " << f.message << "\n";
            return kExitExpectationFailed;
        }
        // The observer sees only steps that passed, in order.
        if (afterStep) afterStep(step);
    }
    if (session.timeLimitHit()) {
        err << timeLimitMessage(session) << "\n";
        return kExitTimeLimit;
    }
    // With no time limit hit and every step passed, the result is the last command's exit code, or
    // 0 when none ended.
    return session.lastExitCode().value_or(0);
}

}  // namespace vt
