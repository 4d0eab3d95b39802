/*
 * Runs a Pc as a session: boot builds it from the options, installs the given shell and starts it
 * on the guest thread, then runs the machine until the shell reports through ShellLink that it has
 * started. Host calls for keys, touch and commands post lambdas, which the machine runs at its
 * next yield. Queries read the Pc, or fall back to empty or finished answers when there is none.
 * The destructor stops a guest that is still running and lets it unwind first.
 */
#include "platform/pc/session.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/devices/key_names.h"
#include "platform/devices/keyboard.h"
#include "platform/dos/dos_errors.h"
#include "platform/pc/shell_link.h"

namespace vt {

namespace {

constexpr Nanos kBootStep = kMillisecond;
// Boot runs in 1 ms steps for at most 10 s, so at most 10000 calls to runFor.
constexpr Nanos kBootWait = 10 * kSecond;  // far more than loading the interpreter takes

// Turns a DOS error from exec into a short reason followed by its code, such as "file not found
// (DOS error N)"; a code it does not list gives just "DOS error N".
std::string startFailure(uint16_t error) {
    std::string code = "DOS error " + std::to_string(error);
    switch (error) {
    case doserr::kFileNotFound: return "file not found (" + code + ")";
    case doserr::kPathNotFound: return "path not found (" + code + ")";
    case doserr::kAccessDenied: return "access denied (" + code + ")";
    case doserr::kInsufficientMemory: return "not enough memory (" + code + ")";
    case doserr::kInvalidFormat: return "not a program file (" + code + ")";
    default: return code;
    }
}

// The machine boots from C: whatever the order the drives were mapped in.
void selectBootDrive(Machine& m) {
    Regs r;
    r.ax = 0x0E00;
    r.dx = 2;
    m.intr(0x21, r);
}

}  // namespace

Session::Session(SessionOptions options) : options_(std::move(options)), link_(std::make_unique<ShellLink>()) {}

Session::~Session() {
    // Let the guest side unwind while the BIOS and DOS it may still be
    // inside are alive; the machine alone would only stop it afterwards.
    if (pc_ && !pc_->machine().guestFinished()) {
        // stop() followed by a zero-length run gives the guest a slice in which to unwind before
        // pc_ is destroyed.
        pc_->machine().stop();
        pc_->machine().runFor(0);
    }
}

std::string Session::boot() {
    // The checks run in this order, and the first one that fails decides the message.
    if (booted_) return "the session is already booted";
    const ShellSetup& shell = options_.shell;
    if (shell.path.empty() || !shell.install) return "no command interpreter is given";
    const DriveMount* c = std::as_const(options_.profile).module<DriveSettings>().find('C');
    if (!c) return "drive C: is not given";
    try {
        // pc_ stays null unless the build succeeds with an empty error, which is why pc() throws
        // after a failed boot.
        pc_ = std::make_unique<Pc>(options_.profile);
    } catch (const std::exception& e) {
        return std::string("cannot build the PC: ") + e.what();
    }
    if (!pc_->error().empty()) {
        std::string err = "cannot build the PC: " + pc_->error();
        pc_.reset();
        return err;
    }
    Machine& m = pc_->machine();
    Dos& dos = pc_->dos();
    for (auto& sink : options_.audioSinks) pc_->audio().addSink(sink);
    m.setClockMode(options_.clock);
    m.setTimeLimit(options_.timeLimit);

    if (std::string err = shell.install(dos, *c, *link_, options_.installKit); !err.empty()) return err;

    dos.setStdoutSink([this](const std::string& line) { onLine(line); });
    std::string tail = options_.autoexec ? " /P" : "";
    // The path and tail are captured by value for the guest thread; the tail " /P" is added only
    // when autoexec is set.
    m.startGuest([this, &m, &dos, path = shell.path, tail] {
        selectBootDrive(m);
        uint16_t error = 0;
        // The interpreter is the application's native one: a real program
        // in its place could not serve the session.
        if (!dos.exec(path, tail, &error, true)) shellError_ = error;
    });
    booted_ = true;
    // The machine is up once its command interpreter runs; one that cannot
    // be loaded leaves nothing to run.
    for (Nanos spent = 0; !link_->shellStarted() && spent < kBootWait; spent += kBootStep)
        if (!runFor(kBootStep)) break;
    // A halt caused by the time limit is not reported as a boot failure; the caller checks
    // timeLimitHit().
    if (link_->shellStarted() || timeLimitHit()) return "";
    if (shellError_) return "cannot start " + shell.path + ": " + startFailure(*shellError_);
    // Without a DOS error code, the machine's end message explains the failure if it has one;
    // otherwise the message names only the path.
    return "cannot start " + shell.path + (endMessage().empty() ? "" : ": " + endMessage());
}

Pc& Session::pc() {
    if (!pc_) throw std::logic_error("Session::pc() before boot()");
    return *pc_;
}

void Session::onLine(const std::string& line) {
    if (link_->consoleEcho()) return;  // the prompt and echoed commands are not program output
    // The line is stored before the callback runs, so the callback already sees it in
    // stdoutLines().
    stdoutLines_.push_back(line);
    if (options_.onStdoutLine) options_.onStdoutLine(line);
}

bool Session::runFor(Nanos d) { return pc_ && pc_->machine().runFor(d); }

Machine::SliceEnd Session::runAwakeUntil(Nanos t) {
    // Without a Pc there is nothing to run, so the result is Finished, and sleepingUntil gives the
    // maximum time point because nothing is due.
    return pc_ ? pc_->machine().runAwakeUntil(t) : Machine::SliceEnd::Finished;
}

std::chrono::steady_clock::time_point Session::sleepingUntil() const {
    return pc_ ? pc_->machine().sleepingUntil() : std::chrono::steady_clock::time_point::max();
}

bool Session::finished() const { return !pc_ || pc_->machine().guestFinished(); }

bool Session::timeLimitHit() const { return pc_ && pc_->machine().timeLimitHit(); }

std::string Session::endMessage() const { return pc_ ? pc_->machine().guestEndMessage() : ""; }

void Session::typeText(const std::string& bytes) {
    if (!pc_) return;
    Keyboard& keyboard = pc_->keyboard();
    // The keyboard is captured by reference and the text by value, so the posted lambda does not
    // depend on the caller's string.
    pc_->machine().post([&keyboard, bytes] { keyboard.typeText(bytes); });
}

bool Session::pressKey(const std::string& name) {
    // The name is checked even without a Pc, so an unknown name still returns false before boot.
    if (!isKeyName(name)) return false;
    if (pc_) {
        Keyboard& keyboard = pc_->keyboard();
        pc_->machine().post([&keyboard, name] { keyboard.pressKey(name); });
    }
    return true;
}

// The glass changes on the guest side, where the controllers sample it.
void Session::fingerDown(double glassX, double glassY, int pressure) {
    // The clamped state is kept in finger_ even without a Pc, and the lambda posts a copy of it.
    finger_ = {true, std::clamp(glassX, 0.0, 1.0), std::clamp(glassY, 0.0, 1.0), pressure};
    if (!pc_) return;
    Glass& glass = pc_->glass();
    FingerState f = finger_;
    pc_->machine().post([&glass, f] { glass.touch(f.x, f.y, f.pressure); });
}

void Session::fingerUp() {
    finger_.down = false;
    if (!pc_) return;
    Glass& glass = pc_->glass();
    pc_->machine().post([&glass] { glass.lift(); });
}

void Session::queueCommand(const std::string& commandLine) {
    link_->queueCommand(commandLine);
    // The empty posted task wakes the machine, so an idle shell picks up the queued command at
    // once instead of at its next timer.
    if (pc_) pc_->machine().post([] {});  // wakes an idle shell at once
}

bool Session::commandRunning() const { return link_->commandRunning(); }

std::optional<int> Session::lastExitCode() const { return link_->lastExitCode(); }

// commandRunning also counts queued lines, so a command queued but not yet taken does not count as
// being at the prompt.
bool Session::atPrompt() const { return link_->atPrompt() && !link_->commandRunning(); }

bool Session::runUntilIdle(Nanos limit) {
    Nanos step = 10 * kMillisecond;
    // Runs in slices of at most 10 ms; for a 25 ms limit the slices are 10, 10 and then 5 ms.
    for (Nanos spent = 0; spent < limit; spent += step) {
        if (atPrompt()) return true;
        if (!runFor(std::min(step, limit - spent))) return false;
    }
    return atPrompt();
}

TextSnapshot Session::screen() const { return pc_ ? pc_->screen() : TextSnapshot{}; }

void Session::frame(VideoFrame& out) const {
    if (pc_) pc_->frame(out);
    else out.resize(0, 0);
}

uint64_t Session::pictureGeneration() const { return pc_ ? pc_->pictureGeneration() : 0; }

uint64_t Session::pictureContentGeneration() const { return pc_ ? pc_->pictureContentGeneration() : 0; }

std::optional<std::pair<int, int>> Session::frameBlink(VideoFrame& out) const {
    return pc_ ? pc_->frameBlink(out) : std::nullopt;
}

bool Session::showsText() const { return !pc_ || pc_->showsText(); }

bool Session::isKeyName(const std::string& name) { return kbd::chordByName(name).has_value(); }

}  // namespace vt
