// The session's settings: ECHO, SET, PATH, PROMPT, CLS, VER, DATE, TIME,
// BREAK, VERIFY, CTTY, LOADHIGH, and the prompt itself.
#include <cctype>
#include <cstdio>

#include "shell/clock_text.h"
#include "shell/command_line.h"
#include "shell/interpreter.h"
#include "shell/prompt_text.h"

namespace vt {

namespace {

// A line DATE or TIME reads holds at most this many characters.
constexpr uint8_t kClockLine = 10;

// ON or OFF; nullopt for anything else.
std::optional<bool> onOrOff(const std::string& rest) {
    std::string u = upperAscii(trimBlanks(rest));
    if (u == "ON") return true;
    if (u == "OFF") return false;
    return std::nullopt;
}

bool mentions(const std::string& format, char code) {
    for (size_t i = 0; i + 1 < format.size(); ++i)
        if (format[i] == '$' && std::toupper(static_cast<unsigned char>(format[i + 1])) == code) return true;
    return false;
}

}  // namespace

std::string Interpreter::prompt() {
    std::string format = env_.get("PROMPT").value_or(kDefaultPrompt);
    PromptFacts facts;
    int drive = calls_.currentDrive();
    facts.drive = char('A' + drive);
    facts.directory = calls_.cwd(drive).value_or(std::string(1, facts.drive) + ":");
    // The clock is asked only when the prompt shows it.
    if (mentions(format, 'D')) {
        DosDate d = calls_.date();
        facts.date = dateText({d.year, d.month, d.day, d.weekday});
    }
    if (mentions(format, 'T')) {
        DosTime t = calls_.time();
        facts.time = timeText({t.hour, t.minute, t.second, t.hundredths});
    }
    if (mentions(format, 'V')) facts.version = versionText();
    return expandPrompt(format, facts);
}

int Interpreter::cmdEcho(const std::string& rest) {
    bool& echo = batches_.empty() ? promptEcho_ : batchEcho_;
    std::string u = upperAscii(trimBlanks(rest));
    if (trimBlanks(rest).empty()) say(echo ? "ECHO is on" : "ECHO is off");
    else if (rest[0] == '.') say(rest.substr(1));
    else if (u == "ON") echo = true;
    else if (u == "OFF") echo = false;
    else say(rest);
    return 0;
}

int Interpreter::cmdSet(const std::string& rest) {
    if (rest.empty()) {
        for (auto& [k, v] : env_.vars()) say(k + "=" + v);
        return 0;
    }
    size_t eq = rest.find('=');
    if (eq == std::string::npos || trimBlanks(rest.substr(0, eq)).empty()) {
        complain("Syntax error");
        return kFailed;
    }
    if (!env_.set(trimBlanks(rest.substr(0, eq)), rest.substr(eq + 1))) {
        complain("Out of environment space");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdPath(const std::string& rest) {
    if (rest.empty()) {
        auto path = env_.get("PATH");
        say(path && !path->empty() ? "PATH=" + *path : "No Path");
        return 0;
    }
    std::string value = trimBlanks(rest) == ";" ? "" : upperAscii(trimBlanks(rest));
    if (!env_.set("PATH", value)) {
        complain("Out of environment space");
        return kFailed;
    }
    return 0;
}

// PROMPT TEXT sets the prompt's text; PROMPT alone goes back to the default.
int Interpreter::cmdPrompt(const std::string& rest) {
    if (!env_.set("PROMPT", rest)) {
        complain("Out of environment space");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdCls(const std::string&) {
    Regs r;
    r.ax = 0x0F00;
    m_.intr(0x10, r);
    uint8_t cols = r.ah() ? r.ah() : 80, page = r.bh();
    uint8_t rows = m_.mem().rd8(FarPtr(0x40, 0x84));
    if (rows == 0) rows = 24;  // last row index, as the data area keeps it
    Regs s;
    s.ax = 0x0600;
    s.bx = 0x0700;
    s.cx = 0;
    s.dx = uint16_t((rows << 8) | uint8_t(cols - 1));
    m_.intr(0x10, s);
    Regs c;
    c.ax = 0x0200;
    c.bx = uint16_t(page << 8);
    c.dx = 0;
    m_.intr(0x10, c);
    return 0;
}

std::string Interpreter::versionText() {
    auto [major, minor] = calls_.version();
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d.%02d", major, minor);
    return std::string("VT-DOS Version ") + buf;
}

int Interpreter::cmdVer(const std::string&) {
    say("");
    say(versionText());
    say("");
    return 0;
}

// DATE [DATE]: without a date it shows today's and asks for a new one (a
// line read at standard input; an empty one keeps the date). A date DOS
// refuses is asked for again.
int Interpreter::cmdDate(const std::string& rest) {
    if (trimBlanks(rest).empty()) {
        DosDate d = calls_.date();
        say("Current date is " + dateText({d.year, d.month, d.day, d.weekday}));
    }
    return setClock(rest, "Enter new date (mm-dd-yy): ", "Invalid date", [this](const std::string& text) {
        auto d = parseDate(text);
        Regs r;
        r.ax = 0x2B00;
        r.cx = uint16_t(d ? d->year : 0);
        r.dx = uint16_t(d ? (d->month << 8) | d->day : 0);
        if (d) m_.intr(0x21, r);
        return d && r.al() == 0;
    });
}

// TIME [TIME]: as DATE, for the time of day.
int Interpreter::cmdTime(const std::string& rest) {
    if (trimBlanks(rest).empty()) {
        DosTime t = calls_.time();
        say("Current time is " + timeText12({t.hour, t.minute, t.second, t.hundredths}));
    }
    return setClock(rest, "Enter new time: ", "Invalid time", [this](const std::string& text) {
        auto t = parseTime(text);
        Regs r;
        r.ax = 0x2D00;
        r.cx = uint16_t(t ? (t->hour << 8) | t->minute : 0);
        r.dx = uint16_t(t ? (t->second << 8) | t->hundredths : 0);
        if (t) m_.intr(0x21, r);
        return t && r.al() == 0;
    });
}

int Interpreter::setClock(const std::string& given, const std::string& ask, const std::string& refused,
                          const std::function<bool(const std::string&)>& set) {
    for (std::string text = trimBlanks(given);; text.clear()) {
        if (text.empty()) {
            calls_.print(ask);
            text = trimBlanks(calls_.readLine(kClockLine));
            calls_.print("\r\n");
            if (text.empty() || stopped()) return 0;
        }
        if (set(text)) return 0;
        complain(refused);
    }
}

// BREAK [ON|OFF]: DOS's extended Ctrl-C checking (33h).
int Interpreter::cmdBreak(const std::string& rest) {
    return onOffSetting(rest, "BREAK", [this](std::optional<bool> on) {
        Regs r;
        r.ax = on ? 0x3301 : 0x3300;
        r.dx = on && *on ? 1 : 0;
        m_.intr(0x21, r);
        return r.dl() != 0;
    });
}

// VERIFY [ON|OFF]: DOS's verify flag (2Eh, 54h).
int Interpreter::cmdVerify(const std::string& rest) {
    return onOffSetting(rest, "VERIFY", [this](std::optional<bool> on) {
        Regs r;
        r.ax = on ? uint16_t(0x2E00 | (*on ? 1 : 0)) : 0x5400;
        m_.intr(0x21, r);
        return on ? *on : r.al() != 0;
    });
}

int Interpreter::onOffSetting(const std::string& rest, const std::string& name,
                              const std::function<bool(std::optional<bool>)>& setting) {
    if (trimBlanks(rest).empty()) {
        say(name + " is " + (setting(std::nullopt) ? "on" : "off"));
        return 0;
    }
    auto on = onOrOff(rest);
    if (!on) {
        complain("Must specify ON or OFF");
        return kFailed;
    }
    setting(on);
    return 0;
}

// CTTY DEVICE: standard input, output and error become the device (NUL
// silences a batch file's programs; CON brings them back). The prompt keeps
// reading the keyboard, so CTTY CON typed blind after CTTY NUL gives the
// screen back.
int Interpreter::cmdCtty(const std::string& rest) {
    std::string device = trimBlanks(rest);
    if (device.size() > 1 && device.back() == ':') device.pop_back();
    if (device.empty()) {
        complain("Required parameter missing");
        return kFailed;
    }
    auto handle = calls_.openForWriting(device);
    if (handle && !calls_.isDevice(*handle)) {
        calls_.close(*handle);
        handle.reset();
    }
    if (!handle) {
        complain("Invalid device");
        return kFailed;
    }
    for (uint16_t standard : {0, 1, 2}) calls_.forceDuplicate(*handle, standard);
    calls_.close(*handle);
    return 0;
}

// LOADHIGH (LH) [/L:...] COMMAND: the command as it stands; this machine
// has no upper memory to load it into.
int Interpreter::cmdLoadHigh(const std::string& rest) {
    std::string command = trimBlanks(rest);
    while (!command.empty() && command[0] == '/') {
        size_t end = command.find_first_of(" \t");
        command = end == std::string::npos ? "" : trimBlanks(command.substr(end));
    }
    return runCommand(command);
}

}  // namespace vt
