#include "shell/command.h"

#include "lib/dataarea/data_area.h"
#include "lib/runtime/dos_calls.h"
#include "platform/dos/psp.h"
#include "platform/pc/shell_link.h"
#include "shell/command_line.h"
#include "shell/environment.h"
#include "shell/interpreter.h"

namespace vt {

namespace {

// The interpreter's data area: DOS's scratch, and the entry of its Ctrl-C
// routine (INT 23h), which programs it starts inherit.
constexpr dataarea::DataArea kDataArea{{
    {"dos scratch", DosCalls::kScratchBytes, 16},
    {"break entry", 16, 16},
}};
constexpr uint16_t kEnvironmentBytes = 1024;
constexpr const char* kAutoexec = "C:\\AUTOEXEC.BAT";

constexpr uint8_t kScanUp = 0x48, kScanF3 = 0x3D;
constexpr uint8_t kCtrlC = 0x03;

class CommandShell : public Program {
public:
    CommandShell(Dos& dos, ShellLink& link) : dos_(dos), link_(link) {}

    int main(Guest& m, Process& p) override {
        // The interpreter the session booted is its own parent; one a
        // program started (COMSPEC, COMMAND typed at the prompt) answers to
        // that program, not to the session.
        root_ = PspView(m.mem(), p.psp).u16(PspView::kParent) == p.psp;
        if (root_) link_.setShellStarted();
        keepOnlyWhatWeUse(m, p);
        DosCalls calls(m, p.data + kDataArea.offset("dos scratch"));
        Environment env(m, p.psp, p.path, kEnvironmentBytes);
        Interpreter shell(m, dos_, calls, env, link_);
        FarPtr breakEntry = p.data + kDataArea.offset("break entry");
        m.registerRoutine(breakEntry, [&shell](Regs& r) { shell.ctrlBreak(r); });
        m.setVector(0x23, breakEntry);  // DOS puts the caller's back when the interpreter ends

        ShellStart start = parseShellTail(p.commandTail(m.mem()));
        if (start.autoexec && calls.exists(kAutoexec)) shell.runBatch(kAutoexec, {});
        if (start.command) return shell.runLine(*start.command);
        while (!shell.exitRequested()) {
            std::string line = readCommandLine(m, calls, shell);
            if (root_) link_.commandStarted();
            int status = shell.runLine(line);
            if (root_) link_.commandEnded(status);
        }
        return shell.errorLevel();
    }

private:
    // The interpreter stays small so the programs it starts get the memory.
    static void keepOnlyWhatWeUse(Guest& m, const Process& p) {
        Regs r;
        r.ax = 0x4A00;
        r.es = p.psp;
        r.bx = uint16_t(p.data.seg - p.psp + p.dataParas);
        m.intr(0x21, r);
    }

    void consoleWrite(DosCalls& calls, const std::string& text) {
        link_.setConsoleEcho(true);
        calls.print(text);
        link_.setConsoleEcho(false);
    }

    // Starts the prompt on a line of its own: a program's unfinished last
    // line is ended as program output, then the usual blank line follows.
    void newPromptLine(Guest& m, DosCalls& calls) {
        Regs r;
        r.ax = 0x0300;
        r.bx = 0;
        m.intr(0x10, r);
        if (r.dl() != 0) calls.print("\r\n");
        if (!firstPrompt_) consoleWrite(calls, "\r\n");
        firstPrompt_ = false;
    }

    // Reads one command line: keys with editing (Backspace, Esc, Up or F3 to
    // recall the last line, Ctrl-C to drop the line), or, at the session's
    // own prompt, a command the host queued while no key is waiting and
    // nothing has been typed.
    std::string readCommandLine(Guest& m, DosCalls& calls, Interpreter& shell) {
        if (shell.promptEcho()) {
            newPromptLine(m, calls);
            consoleWrite(calls, shell.prompt());
        }
        if (root_) link_.setAtPrompt(true);
        std::string line;
        auto erase = [&](size_t n) {
            std::string bs;
            for (size_t i = 0; i < n; ++i) bs += "\b \b";
            consoleWrite(calls, bs);
        };
        auto done = [&](const std::string& taken) {
            if (root_) link_.setAtPrompt(false);
            last_ = taken;
            return taken;
        };
        for (;;) {
            if (!calls.keyReady()) {
                if (root_ && line.empty()) {
                    if (auto queued = link_.takeQueued()) {
                        consoleWrite(calls, *queued + "\r\n");
                        return done(*queued);
                    }
                }
                Regs idle;  // DOS is idle while the prompt waits: resident programs hear of it
                m.intr(0x28, idle);
                m.waitForInput();  // a key, or a command the host queues
                continue;
            }
            uint16_t key = calls.readKey();
            uint8_t ascii = uint8_t(key), scan = uint8_t(key >> 8);
            if (ascii == '\r') {
                consoleWrite(calls, "\r\n");
                return done(line);
            }
            if (ascii == kCtrlC) {
                consoleWrite(calls, "^C\r\n");
                if (root_) link_.setAtPrompt(false);
                return "";
            }
            if (ascii == '\b') {
                if (!line.empty()) {
                    line.pop_back();
                    erase(1);
                }
            } else if (ascii == 0x1B) {
                erase(line.size());
                line.clear();
            } else if ((ascii == 0 || ascii == 0xE0) && (scan == kScanUp || scan == kScanF3)) {
                erase(line.size());
                line = last_;
                consoleWrite(calls, line);
            } else if (ascii >= 0x20 && ascii != 0x7F && line.size() < kMaxCommandLine) {
                line += char(ascii);
                consoleWrite(calls, std::string(1, char(ascii)));
            }
        }
    }

    Dos& dos_;
    ShellLink& link_;
    bool root_ = false;
    std::string last_;
    bool firstPrompt_ = true;
};

}  // namespace

void registerCommandShell(ProgramRegistry& registry, Dos& dos, ShellLink& link) {
    registry.add({kShellProgram, kDataArea.paragraphs(),
                  [&dos, &link] { return std::make_unique<CommandShell>(dos, link); }});
}

}  // namespace vt
