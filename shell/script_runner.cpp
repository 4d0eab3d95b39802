#include "shell/script_runner.h"

#include <nettle/sha2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/frontends/headless/headless.h"
#include "platform/host/output_file.h"
#include "platform/host/png_file.h"
#include "shell/screen_text.h"

namespace vt {

namespace {

constexpr Nanos kForever = UINT64_MAX / 2;
constexpr long kDefaultWaitTextMs = 10000;
constexpr long kDefaultTapMs = 100;

struct StepFailed {
    std::string message;
};

// SHA-256 of a byte string, as lower-case hex (expect-file sha256=...).
std::string sha256Hex(const std::string& bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : digest) hex += {kHex[b >> 4], kHex[b & 15]};
    return hex;
}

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

    void run(const ScriptStep& step) {
        const auto& v = step.verb;
        const auto& a = step.args;
        if (v == "run") s_.queueCommand(a[0]);
        else if (v == "exec") exec(a[0]);
        else if (v == "wait-exit") waitExit(a.empty() ? std::nullopt : parseDecimal(a[0]));
        else if (v == "expect-exit") expectExit(*parseDecimal(a[0]));
        else if (v == "type") s_.typeText(*unescapeKeys(a[0]));
        else if (v == "key") s_.pressKey(a[0]);
        else if (v == "wait") s_.runFor(Nanos(*parseDecimal(a[0])) * kMillisecond);
        else if (v == "wait-text") waitText(a[0], a.size() > 1 ? *parseDecimal(a[1]) : kDefaultWaitTextMs);
        else if (v == "expect-text") expectText(a[0], true);
        else if (v == "expect-no-text") expectText(a[0], false);
        else if (v == "expect-cell") expectCell(a);
        else if (v == "expect-stdout") expectStdout(a[0]);
        else if (v == "expect-file") expectFile(a);
        else if (v == "int") interrupt(a);
        else if (v == "expect-regs") expectRegs(a);
        else if (v == "peek") peek(*parseSegOff(a[0]), *parseDecimal(a[1]));
        else if (v == "poke") poke(a);
        else if (v == "expect-mem") expectMem(a);
        else if (v == "touch") touch(a);
        else if (v == "lift") s_.fingerUp();
        else if (v == "tap") tap(a);
        else if (v == "dump-screen") {
            if (auto why = dumpScreen(s_.screen(), a[0]); !why.empty()) throw StepFailed{"cannot write " + a[0] + ": " + why};
        }
        else if (v == "snap") {
            if (auto why = snapScreen(s_, a[0]); !why.empty()) throw StepFailed{"cannot write " + a[0] + ": " + why};
        }
    }

private:
    void exec(const std::string& command) {
        s_.queueCommand(command);
        runSessionUntil(s_, [&] { return !s_.commandRunning(); }, kForever);
        if (s_.commandRunning() && s_.finished())
            throw StepFailed{"the machine stopped before \"" + command + "\" ended: " + s_.endMessage()};
    }

    void waitExit(std::optional<long> ms) {
        Nanos limit = ms ? Nanos(*ms) * kMillisecond : kForever;
        if (!runSessionUntil(s_, [&] { return !s_.commandRunning(); }, limit))
            throw StepFailed{"the command is still running after " + std::to_string(ms.value_or(0)) + " ms"};
    }

    void expectExit(long code) {
        auto last = s_.lastExitCode();
        if (!last) throw StepFailed{"no command has ended yet"};
        if (*last != code)
            throw StepFailed{"exit code " + std::to_string(*last) + ", expected " + std::to_string(code)};
    }

    void waitText(const std::string& text, long ms) {
        if (!runSessionUntil(s_, [&] { return screenContains(s_.screen(), text); }, Nanos(ms) * kMillisecond))
            throw StepFailed{"\"" + text + "\" did not appear on the screen within " + std::to_string(ms) + " ms"};
    }

    void expectText(const std::string& text, bool present) {
        if (screenContains(s_.screen(), text) != present)
            throw StepFailed{"\"" + text + "\" is " + (present ? "not " : "") + "on the screen"};
    }

    void expectCell(const std::vector<std::string>& a) {
        TextSnapshot scr = s_.screen();
        long col = *parseDecimal(a[0]), row = *parseDecimal(a[1]);
        if (col > scr.cols || row > scr.rows)
            throw StepFailed{"cell " + a[0] + "," + a[1] + " is outside the " + std::to_string(scr.cols) + "x" +
                             std::to_string(scr.rows) + " screen"};
        uint8_t want = a[2].size() == 1 ? uint8_t(a[2][0]) : uint8_t(*parseHex(a[2], 2));
        uint8_t ch = scr.charAt(int(col - 1), int(row - 1)), attr = scr.attrAt(int(col - 1), int(row - 1));
        char buf[96];
        if (ch != want) {
            std::snprintf(buf, sizeof buf, "cell %ld,%ld holds character %02X, expected %02X", col, row, ch, want);
            throw StepFailed{buf};
        }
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
        bool exists = host && std::filesystem::is_regular_file(*host, ec);
        bool wantMissing = a.size() == 2 && (a[1] == "missing" || a[1] == "MISSING");
        if (wantMissing) {
            if (exists) throw StepFailed{a[0] + " exists"};
            return;
        }
        if (!exists) throw StepFailed{a[0] + " does not exist"};
        if (a.size() == 1) return;
        auto bytes = readHostFile(*host);
        if (!bytes) throw StepFailed{"cannot read " + a[0]};
        if (a[1].size() == 71 && (a[1].rfind("sha256=", 0) == 0 || a[1].rfind("SHA256=", 0) == 0)) {
            std::string want = a[1].substr(7), got = sha256Hex(*bytes);
            for (auto& c : want) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (got != want) throw StepFailed{a[0] + " has sha256 " + got};
            return;
        }
        std::string want;
        for (size_t i = 1; i < a.size(); ++i) want += char(*parseHex(a[i], 2));
        if (*bytes != want) throw StepFailed{a[0] + " holds " + hexBytes(bytes->substr(0, 64)) +
                                             (bytes->size() > 64 ? " ..." : "")};
    }

    void interrupt(const std::vector<std::string>& a) {
        uint8_t n = uint8_t(*parseHex(a[0], 2));
        Regs r;
        for (size_t i = 1; i < a.size(); ++i) {
            auto [name, value] = *splitRegArg(a[i]);
            r.*findRegister(name, true) = uint16_t(*parseHex(value, 4));
        }
        Machine& m = s_.pc().machine();
        std::string fault;
        bool done = false;
        auto call = [&m, &r, &fault, &done, n] {
            try {
                m.intr(n, r);
            } catch (const GuestFault& f) {
                fault = f.what();
            }
            done = true;
        };
        if (s_.finished()) {
            call();  // nobody runs on the guest side any more
        } else {
            m.post(call);
            runSessionUntil(s_, [&] { return done; }, kForever);
            if (!done) throw StepFailed{"the machine stopped before the interrupt ran"};
        }
        if (!fault.empty()) throw StepFailed{"INT " + a[0] + ": " + fault};
        lastInt_ = r;
        for (auto& reg : kPrintedRegisters) out_ << reg.name << "=" << hexWord(r.*reg.field) << " ";
        out_ << "CF=" << (r.cf() ? 1 : 0) << "\n";
    }

    // Every register named must hold its value; a failure names each one
    // that does not, with the value expected and the value it holds.
    void expectRegs(const std::vector<std::string>& a) {
        if (!lastInt_) throw StepFailed{"no int has run yet"};
        std::string wrong;
        for (auto& arg : a) {
            auto [name, value] = *splitRegArg(arg);
            std::string expected, actual;
            if (name == "CF") {
                expected = value;
                actual = lastInt_->cf() ? "1" : "0";
            } else {
                expected = hexWord(uint16_t(*parseHex(value, 4)));
                actual = hexWord((*lastInt_).*findRegister(name, false));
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
        for (long done = 0; done < count; done += 16)
            out_ << segOff(p + uint16_t(done)) << "  " << hexBytes(bytes.substr(size_t(done), 16)) << "\n";
    }

    void expectMem(const std::vector<std::string>& a) {
        auto [seg, off] = *parseSegOff(a[0]);
        std::string want;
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
        s_.fingerDown(gx, gy, a.size() > 2 ? int(*parseDecimal(a[2])) : -1);
    }

    void tap(const std::vector<std::string>& a) {
        auto [gx, gy] = glassPoint(s_, *parseDecimal(a[0]), *parseDecimal(a[1]));
        s_.fingerDown(gx, gy);
        s_.runFor(Nanos(a.size() > 2 ? *parseDecimal(a[2]) : kDefaultTapMs) * kMillisecond);
        s_.fingerUp();
    }

    Session& s_;
    std::ostream& out_;
    std::optional<Regs> lastInt_;  // the registers after the last `int`
};

}  // namespace

std::pair<double, double> glassPoint(const Session& session, long x, long y) {
    // The picture the adapter shows says whether cells or pixels are meant,
    // and its native size gives the pixels of any graphics mode.
    VideoFrame frame;
    session.frame(frame);
    if (frame.text || frame.width <= 0 || frame.height <= 0) {
        TextSnapshot screen = session.screen();
        return {(double(x) - 0.5) / screen.cols, (double(y) - 0.5) / screen.rows};
    }
    return {(double(x) + 0.5) / frame.width, (double(y) + 0.5) / frame.height};
}

std::string dumpScreen(const TextSnapshot& screen, const std::string& path) {
    std::string text;
    for (auto& line : screenLines(screen)) text += line + "\n";
    return writeOutputFile(path, text);
}

std::string snapScreen(const Session& session, const std::string& path) {
    VideoFrame frame;
    session.frame(frame);
    return writePng(frame, path);
}

int runScript(Session& session, const ParsedScript& script, std::ostream& out, std::ostream& err) {
    if (script.error) {
        err << "vtpc: script line " << script.error->line << ": " << script.error->message << "\n";
        return kExitMalformedScript;
    }
    runSessionUntil(session, [&] { return session.atPrompt(); }, kForever);
    Runner runner(session, out);
    for (auto& step : script.steps) {
        if (session.timeLimitHit()) break;
        try {
            runner.run(step);
        } catch (const StepFailed& f) {
            // A step the time limit cut short did not fail: the run ended.
            if (session.timeLimitHit()) break;
            err << "vtpc: script line " << step.line << ": " << step.verb << ": " << f.message << "\n";
            return kExitExpectationFailed;
        }
    }
    if (session.timeLimitHit()) {
        err << timeLimitMessage(session) << "\n";
        return kExitTimeLimit;
    }
    return session.lastExitCode().value_or(0);
}

}  // namespace vt
