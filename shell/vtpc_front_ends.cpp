/*
 * Picks and runs vtpc's front end from a fixed table of kinds: window, terminal, web and headless.
 * Each row says whether it serves a person, whether it can choose itself when none was named, what
 * it needs from the host, what option mixes it refuses and how it runs. chooseFrontEnd first picks
 * a row, then applies the --record-touch rule and the row's own refusals. The chosen row's run
 * function returns an exit code, or nullopt with the reason in error.
 */
#include "shell/vtpc_front_ends.h"

#include <unistd.h>

#include <array>
#include <iostream>
#include <stdexcept>

#include "platform/frontends/headless/headless.h"
#include "platform/frontends/terminal/terminal.h"
#include "shell/script_runner.h"
#if VT_HAVE_WINDOW
#include "platform/frontends/window/window.h"
#endif
#if VT_HAVE_WEB
#include "platform/frontends/web/token_file.h"
#include "platform/frontends/web/web_frontend.h"
#endif

namespace vt {

namespace {

using FrontEnd = VtpcOptions::FrontEnd;

bool scripted(const VtpcOptions& o) { return o.scriptFile || !o.execs.empty(); }

// Headless: the commands or the script, else AUTOEXEC.BAT alone.
std::optional<int> runHeadlessFrontEnd(FrontEndRun& r, std::string&) {
    // With a script, the --exec commands are queued on the session before runScript starts;
    // without one they go to runHeadless as its commands.
    if (r.options.scriptFile) {
        for (auto& command : r.options.execs) r.session.queueCommand(command);
        return runScript(r.session, r.script, std::cout, std::cerr);
    }
    return runHeadless(r.session, HeadlessOptions{r.options.execs}, std::cerr);
}

// Automatic choice wants both ends to be a terminal, while an explicit --terminal only needs
// standard input to be one.
bool terminalOnBothSides() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::string terminalNeeds() {
    return isatty(STDIN_FILENO) ? "" : "--terminal needs a terminal on its input: standard input is not one";
}

std::optional<int> runTerminalFrontEnd(FrontEndRun& r, std::string& error) {
    TerminalOptions terminal;
    terminal.live = r.live;
    // Terminal failures arrive as runtime_error and become an error string, like the other front
    // ends' failures.
    try {
        return runTerminal(r.session, terminal);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool windowShows() {
#if VT_HAVE_WINDOW
    return windowAvailable();
#else
    return false;
#endif
}

std::string windowNeeds() {
    return windowShows() ? "" : "--window needs a display (DISPLAY or WAYLAND_DISPLAY) where SDL's video starts";
}

// Shows the session in a window until it is closed or the shell ends.
std::optional<int> runWindowFrontEnd(FrontEndRun& r, std::string& error) {
#if VT_HAVE_WINDOW
    WindowOptions options;
    options.live = r.live;
    options.fullscreen = r.options.fullscreen;
    options.settings = r.session.options().profile.module<WindowSettings>();
    WindowFrontEnd window(r.session, options);
    // open reports failure as a non-empty string, and run is reached only after it succeeded.
    error = window.open();
    if (!error.empty()) return std::nullopt;
    return window.run();
#else
    (void)r;
    error = "this vtpc was built without the window front end (SDL2)";
    return std::nullopt;
#endif
}

std::string webRefuses(const VtpcOptions& o) {
    if (scripted(o)) return "--web shows a person's session: it takes no --exec or --script";
    if (o.clock == VtpcOptions::Clock::Fast) return "--web runs in realtime: --fast cannot be given";
#if VT_HAVE_WEB
    std::string error;
    // The address is parsed here as well, so a bad --web value is refused while choosing, before
    // the session runs.
    if (!parseWebAddress(o.webAddress, error)) return error;
#endif
    return "";
}

// Serves the session as a web page until the shell ends or a signal comes.
std::optional<int> runWebFrontEnd(FrontEndRun& r, std::string& error) {
#if VT_HAVE_WEB
    auto address = parseWebAddress(r.options.webAddress, error);
    if (!address) return std::nullopt;
    WebOptions options;
    options.address = address->first;
    options.port = address->second;
    options.live = r.live;
    const std::string& tokenFile = r.options.tokenFile;
    if (!tokenFile.empty()) {
        auto token = tokenFromFile(tokenFile, error);
        if (!token) return std::nullopt;
        options.token = *token;
    }
    WebFrontEnd web(r.session, options);
    error = web.open();
    if (!error.empty()) return std::nullopt;
    // A token vtpc made is printed here, with the page's address, and
    // nowhere else; a token file's stays in the file (a service's output
    // goes to its log).
    std::cout << "vtpc: open the screen at";
    for (auto& url : web.pageAddresses(tokenFile.empty())) std::cout << " " << url;
    if (!tokenFile.empty()) std::cout << " with the token in " << tokenFile;
    std::cout << "\n" << std::flush;
    return web.run();
#else
    (void)r;
    error = "this vtpc was built without the web front end (Boost.Beast)";
    return std::nullopt;
#endif
}

bool always() { return true; }

// Row order decides automatic choice: the window first, then the terminal, and headless last,
// whose always() makes it the fallback; web has no chosenByItself, so only --web picks it.
constexpr std::array kFrontEnds{
    FrontEndKind{.id = FrontEnd::Window,
                 .forAPerson = true,
                 .chosenByItself = windowShows,
                 .needs = windowNeeds,
                 .run = runWindowFrontEnd},
    FrontEndKind{.id = FrontEnd::Terminal,
                 .forAPerson = true,
                 .chosenByItself = terminalOnBothSides,
                 .needs = terminalNeeds,
                 .run = runTerminalFrontEnd},
    // The page plays the sound itself.
    FrontEndKind{.id = FrontEnd::Web, .forAPerson = true, .refuses = webRefuses, .hostSound = false, .run = runWebFrontEnd},
    FrontEndKind{.id = FrontEnd::Headless, .chosenByItself = always, .run = runHeadlessFrontEnd},
};

}  // namespace

std::span<const FrontEndKind> frontEndKinds() { return kFrontEnds; }

namespace {

// The row the command line names, or the first that chooses itself.
const FrontEndKind* pickFrontEnd(const VtpcOptions& o, std::string& error) {
    for (const FrontEndKind& kind : kFrontEnds) {
        if (o.frontEnd != FrontEnd::Auto) {
            if (kind.id != o.frontEnd) continue;
            // Naming a front end skips the automatic tests; its needs() text, empty when the host
            // can run it, becomes the error.
            if (kind.needs) error = kind.needs();
            return error.empty() ? &kind : nullptr;
        }
        // Rows for a person are passed over when there are --exec or --script commands, so --exec
        // VER on a terminal runs headless.
        if (kind.chosenByItself && !(kind.forAPerson && scripted(o)) && kind.chosenByItself()) return &kind;
    }
    error = "no front end can run here";
    return nullptr;
}

}  // namespace

const FrontEndKind* chooseFrontEnd(const VtpcOptions& o, std::string& error) {
    const FrontEndKind* chosen = pickFrontEnd(o, error);
    if (!chosen) return nullptr;
    // Checked after the pick, so it also catches an automatic choice that fell through to
    // headless.
    if (!o.recordTouchFile.empty() && (!chosen->forAPerson || scripted(o))) {
        error = "--record-touch records a person's session: give it with --window, --terminal or --web";
        return nullptr;
    }
    // Runs only for rows with a refusal check; web's is the only one in the table.
    if (chosen->refuses) error = chosen->refuses(o);
    return error.empty() ? chosen : nullptr;
}

}  // namespace vt
