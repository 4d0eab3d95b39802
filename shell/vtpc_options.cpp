/*
 * Reads vtpc's command line with CLI11. declareOptions gives each option a callback that writes
 * into one VtpcOptions as CLI11 reaches it, and returns the names of the options that take a
 * value. parseVtpcArgs uses those names to join each such option to the argument after it,
 * reverses the list for CLI11 and turns parse errors into one message. It then rejects leftover
 * arguments and checks which options clash. vtpcUsage builds the same declarations only for their
 * help text, and applyComPorts and chooseClockMode turn parsed options into profile settings and a
 * clock mode.
 */
#include "shell/vtpc_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <set>
#include <cmath>
#include <cstdlib>

#include "platform/frontends/window/window_settings.h"
#include "platform/pc/pc_settings.h"

namespace vt {

// The project's one version number (CMake's project VERSION), which the
// Debian package carries too.
const char* const kVtpcVersion = "vtpc " VTKIT_VERSION;

const SettingsRegistry& vtpcSettings() {
    // Built on the first call only, from the PC's settings with the window section added; later
    // calls return the same registry.
    static const SettingsRegistry registry = [] {
        SettingsRegistry r = pcSettings();
        r.add(windowSettingsSection());
        return r;
    }();
    return registry;
}

namespace {

// Thrown by an option's callback with the one line vtpc prints for it.
struct BadValue : CLI::ValidationError {
    explicit BadValue(const std::string& message) : CLI::ValidationError(message) {}
};

// The help shows the four COM port options as one row, --comN.
class VtpcFormatter : public CLI::Formatter {
public:
    // Options in the empty group are left out of the help, so only --com1 is listed, and it is
    // shown under the name --comN.
    std::string make_option_name(const CLI::Option* opt, bool positional) const override {
        std::string name = CLI::Formatter::make_option_name(opt, positional);
        return name == "--com1" ? "--comN" : name;
    }
};

// Declares every option of vtpc on `app`, each writing into `o` as it is
// read, so a later option overrides an earlier one as the user typed them.
// Returns the names of the options that take a value.
std::set<std::string> declareOptions(CLI::App& app, VtpcOptions& o) {
    std::set<std::string> valueOptions;
    // With no arguments this removes CLI11's own help flag, so -h,--help can be declared below as
    // a flag that sets o.help instead of making the parse stop.
    app.set_help_flag();  // --help is an option like the others (below)
    // Unknown arguments are kept in app.remaining() instead of being thrown as errors.
    app.allow_extras();   // reported as "unknown option" by the caller
    app.formatter(std::make_shared<VtpcFormatter>());
    app.get_formatter()->column_width(24);
    app.footer(
        "Exit codes: the last command's exit code; 2 bad command line or start-up failure;\n"
        "252 a program ran without a yield point; 253 time limit reached; 254 a script\n"
        "expectation failed; 255 malformed script; 128+N signal N (SIGINT, SIGTERM, SIGHUP).");

    // Records the name so parseVtpcArgs can join it to its value; trigger_on_parse runs `take` at
    // each occurrence, in the order the user typed them.
    auto value = [&](const std::string& name, const std::string& typeName, const std::string& help,
                     const std::string& group, std::function<void(const std::string&)> take) {
        valueOptions.insert(name);
        return app.add_option_function<std::string>(name, std::move(take), help)
            ->type_name(typeName)
            ->group(group)
            ->trigger_on_parse();
    };
    // The returned callback writes through a reference to `out`, so `out` must outlive the parse;
    // an empty name is refused before anything is written.
    auto fileName = [](const std::string& option, std::string& out) {
        return [option, &out](const std::string& v) {
            if (v.empty()) throw BadValue(option + " needs a file name, not an empty one");
            out = v;
        };
    };
    auto flag = [&](const std::string& name, const std::string& help, const std::string& group,
                    std::function<void()> set) {
        return app.add_flag_callback(name, std::move(set), help)->group(group)->trigger_on_parse();
    };
    // --fast and --realtime: one of them, as often as wanted.
    auto oneOf = [](auto& field, auto choice, auto unset, const char* pairText) {
        // Repeating the same choice is accepted; once the field holds another choice, the call
        // throws: --fast --fast passes, --fast --realtime fails.
        return [&field, choice, unset, pairText] {
            if (field != unset && field != choice) throw BadValue(std::string(pairText) + " exclude each other");
            field = choice;
        };
    };

    const std::string machine = "Machine", drives = "Drives and ports", running = "Running", scripts = "Scripts",
                      frontEnds = "Front ends", other = "Help";

    value("--config", "FILE", "machine profile (INI; --help-config lists its keys)", machine,
          fileName("--config", o.configFile));
    flag("--fast", "virtual time as fast as possible (default with --headless)", machine,
         oneOf(o.clock, VtpcOptions::Clock::Fast, VtpcOptions::Clock::Default, "--fast and --realtime"));
    flag("--realtime", "virtual time follows the wall clock (default in the terminal)", machine,
         oneOf(o.clock, VtpcOptions::Clock::Realtime, VtpcOptions::Clock::Default, "--fast and --realtime"));

    // Each --drive is appended, so repeated drives are all kept, in the order given.
    value("--drive", "C=DIR[:ro][:limit=BYTES]", "map a drive letter to a host directory (repeatable)", drives,
          [&o](const std::string& v) {
              std::string why;
              auto d = parseDriveSpec(v, why);
              if (!d) throw BadValue("bad --drive \"" + v + "\": " + why);
              o.drives.push_back(*d);
          });
    flag("--no-install", "do not install the kit's files on drive C:", drives, [&o] { o.install = false; });
    for (int i = 0; i < 4; ++i) {
        std::string name = "--com" + std::to_string(i + 1);
        auto opt = value(name, "ATTACH[,base=HEX][,irq=N][,uart=8250|16450|16550a]",
                         "COM port N (1-4): sim:MODEL (a simulated controller),\n"
                         "host:DEVICE (a host serial device, runs in realtime),\n"
                         "uart (nothing attached) or none (no port)",
                         drives, [&o, i, name](const std::string& v) {
                             // The port starts as the standard port for index i (i 0 is --com1),
                             // and the spec is parsed on top of it; a bad spec throws, and
                             // o.com[i] keeps what it held.
                             ComPort port = standardComPort(i);
                             if (std::string why = parseComPortSpec(v, port); !why.empty())
                                 throw BadValue("bad " + name + " \"" + v + "\": " + why);
                             o.com[i] = port;
                         });
        // The empty group hides --com2 to --com4 from the help.
        if (i > 0) opt->group("");  // shown once, as --comN
    }

    flag("--no-autoexec", "do not run C:\\AUTOEXEC.BAT at boot", running, [&o] { o.autoexec = false; });
    flag("--prompt", "start at the DOS prompt rather than the touch demonstration\n"
         "(a window or terminal run without --exec or --script starts VTSHOW)",
         running, [&o] { o.demo = false; });
    flag("--kiosk", "keep the demonstration running for passers-by: VTSHOW with its\n"
         "screensaver (-x -s), started again whenever it ends",
         running, [&o] { o.kiosk = true; });
    value("--exec", "\"COMMAND\"",
          "run COMMAND at the prompt after AUTOEXEC.BAT (repeatable);\n"
          "vtpc then exits with the last command's exit code",
          running, [&o](const std::string& v) { o.execs.push_back(v); });
    value("--limit", "SECONDS", "stop a headless run after this much virtual time (default 600)", running,
          [&o](const std::string& v) {
              char* end = nullptr;
              // The whole value must be a finite number in (0, 1e9]: "10s" stops strtod at 's' and
              // is refused, "0" and "inf" are refused, "0.5" is taken.
              double secs = std::strtod(v.c_str(), &end);
              if (v.empty() || *end != '\0' || !std::isfinite(secs) || secs <= 0 || secs > 1e9)
                  throw BadValue("bad --limit \"" + v + "\": give a positive number of seconds");
              o.limitSeconds = secs;
          });

    // An empty script name is kept: it is an unreadable script, reported
    // with the script's own exit code.
    value("--script", "FILE", "run a scenario script (see docs/scripts.md)", scripts,
          [&o](const std::string& v) { o.scriptFile = v; });
    value("--dump-screen", "FILE", "write the text screen to FILE at the end of the run", scripts,
          fileName("--dump-screen", o.dumpScreenFile));
    value("--snap-on-exit", "FILE.png", "write the picture on the screen to FILE.png at the end of the run", scripts,
          fileName("--snap-on-exit", o.snapOnExitFile));

    // --headless, --terminal and --window: one of them, as often as wanted;
    // a clash names the two options in this order.
    using FrontEnd = VtpcOptions::FrontEnd;
    // The table order sets the order of a clash message: --window then --headless reports
    // "--headless and --window exclude each other".
    static const std::pair<FrontEnd, const char*> kFrontEndNames[] = {{FrontEnd::Headless, "--headless"},
                                                                      {FrontEnd::Terminal, "--terminal"},
                                                                      {FrontEnd::Window, "--window"},
                                                                      {FrontEnd::Web, "--web"}};
    // Returns a callback that allows Auto or the same front end again; --web's callback below runs
    // it too, so --web takes part in the same check.
    auto frontEnd = [&o](FrontEnd choice) {
        return [&o, choice] {
            if (o.frontEnd != FrontEnd::Auto && o.frontEnd != choice) {
                std::string names;
                for (auto& [f, name] : kFrontEndNames)
                    if (f == o.frontEnd || f == choice) names += std::string(names.empty() ? "" : " and ") + name;
                throw BadValue(names + " exclude each other");
            }
            o.frontEnd = choice;
        };
    };
    flag("--headless", "no screen: run commands or a script, print program output", frontEnds,
         frontEnd(FrontEnd::Headless));
    flag("--terminal", "show the screen in this terminal", frontEnds, frontEnd(FrontEnd::Terminal));
    flag("--window", "show the screen in a window (the default where a display is available;\n"
                     "Alt+Enter full screen, PrintScreen saves a PNG)",
         frontEnds, frontEnd(FrontEnd::Window));
    flag("--fullscreen", "open the window full screen", frontEnds, [&o] { o.fullscreen = true; });

    value("--web", "[ADDR:]PORT",
          "serve the screen as a web page and its touches, keys and sound\n"
          "(ADDR 127.0.0.1 by default; any other address needs the access\n"
          "token printed with the page's address)",
          frontEnds, [&o, frontEnd](const std::string& v) {
              // An empty address is refused before the front end is set; the address is stored as
              // given, unparsed.
              if (v.empty()) throw BadValue("--web needs a port, [ADDR:]PORT");
              frontEnd(FrontEnd::Web)();
              o.webAddress = v;
          });
    value("--token-file", "FILE",
          "with --web: the access token, read from FILE when it holds one,\n"
          "else made and written there (mode 0600); needed on every address",
          frontEnds, fileName("--token-file", o.tokenFile));
    value("--record-touch", "FILE.vts",
          "write the touches and keys of this session as a scenario script\n"
          "that replays it headless (window, terminal or web)",
          frontEnds, fileName("--record-touch", o.recordTouchFile));
    value("--audio-out", "FILE.wav", "write the machine's sound to a WAV file (any clock)", frontEnds,
          fileName("--audio-out", o.audioOutFile));
    flag("--mute", "no sound on the host's audio device", frontEnds, [&o] { o.mute = true; });

    // Only sets o.help; the flag does not stop the parse, so later options are still read and
    // checked.
    flag("-h,--help", "show this text", other, [&o] { o.help = true; });
    flag("--help-config", "list the machine profile's sections and keys with their defaults", other,
         [&o] { o.helpConfig = true; });
    flag("--version", "show the version", other, [&o] { o.version = true; });
    // Holds the long names exactly as declared (such as "--drive"), which is what parseVtpcArgs
    // compares each argument against.
    return valueOptions;
}

// The options that only make sense together with others, or not with them.
std::string combinationError(const VtpcOptions& o) {
    using FrontEnd = VtpcOptions::FrontEnd;
    // The checks run in this order and the first that fails gives the message. A front end left at
    // Auto does not refuse --fullscreen.
    if (!o.tokenFile.empty() && o.frontEnd != FrontEnd::Web) return "--token-file goes with --web";
    if (o.fullscreen && o.frontEnd != FrontEnd::Auto && o.frontEnd != FrontEnd::Window)
        return "--fullscreen opens the window full screen: it takes no --headless, --terminal or --web";
    if (o.kiosk) {
        if (!o.demo) return "--kiosk and --prompt exclude each other";
        if (!o.install) return "--kiosk runs the kit's demonstration: it takes no --no-install";
        // Each of these would drive the run from commands or send it to the headless front end,
        // which a kiosk run does not take.
        if (o.scriptFile || !o.execs.empty() || o.frontEnd == FrontEnd::Headless)
            return "--kiosk shows the demonstration to people: it takes no --headless, --exec or --script";
        if (!o.recordTouchFile.empty()) return "--kiosk and --record-touch exclude each other";
    }
    return "";
}

// Each call makes a fresh app, so the help text and a parse never share declarations.
CLI::App makeApp() {
    return CLI::App("Runs the virtual PC with the touch kit installed on drive C:.", "vtpc");
}

}  // namespace

std::string vtpcUsage() {
    // Only used as the target of the callbacks, which never run, because help() parses nothing.
    VtpcOptions unused;
    CLI::App app = makeApp();
    declareOptions(app, unused);
    return app.help();
}

std::optional<VtpcOptions> parseVtpcArgs(const std::vector<std::string>& args, std::string& error) {
    VtpcOptions o;
    CLI::App app = makeApp();
    const std::set<std::string> valueOptions = declareOptions(app, o);
    // A value option takes the next argument whatever it looks like
    // (--exec --headless runs a command named --headless), so each one is
    // handed over joined to its value (an empty value as it is: CLI11 would
    // read "--exec=" as no value at all).
    std::vector<std::string> joined;
    for (size_t i = 0; i < args.size(); ++i) {
        // A value option is joined to the next argument only when there is one and it is not
        // empty: "--exec" "--headless" becomes "--exec=--headless", while a trailing "--limit"
        // stays alone and fails as lacking its value.
        if (valueOptions.count(args[i]) && i + 1 < args.size() && !args[i + 1].empty()) {
            joined.push_back(args[i] + "=" + args[i + 1]);
            ++i;
        } else {
            joined.push_back(args[i]);
        }
    }
    std::reverse(joined.begin(), joined.end());  // CLI11 takes them from the back
    try {
        app.parse(joined);
    } catch (const BadValue& e) {
        error = e.what();
        return std::nullopt;
    } catch (const CLI::ArgumentMismatch&) {
        // Only the last argument can lack its value.
        error = args.back() + " needs a value";
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    // Holds unknown options and stray arguments alike; only the first one is named.
    if (auto extras = app.remaining(); !extras.empty()) {
        error = "unknown option \"" + extras.front() + "\"";
        return std::nullopt;
    }
    // Checked only after the whole parse, since the clashes depend on options that may come in any
    // order.
    error = combinationError(o);
    if (!error.empty()) return std::nullopt;
    return o;
}

void applyComPorts(const VtpcOptions& options, MachineProfile& profile) {
    // Only ports given on the command line replace the profile's; the others keep what the profile
    // set.
    for (int i = 0; i < 4; ++i)
        if (options.com[i]) profile.module<SerialSettings>().com[i] = *options.com[i];
}

std::optional<ClockMode> chooseClockMode(const VtpcOptions& o, bool headless, const MachineProfile& profile,
                                         std::string& error) {
    // A host serial device overrides the headless default: with Default or Realtime the run is
    // realtime, and only --fast is refused.
    if (profile.module<SerialSettings>().hasHostPort()) {
        if (o.clock == VtpcOptions::Clock::Fast) {
            error = "--fast cannot drive a host serial device, whose bytes arrive in real time; use --realtime";
            return std::nullopt;
        }
        return ClockMode::Realtime;
    }
    // With no clock option, `headless` decides: headless true gives Fast, false gives Realtime;
    // --fast or --realtime given wins either way.
    bool fast = o.clock == VtpcOptions::Clock::Fast || (o.clock == VtpcOptions::Clock::Default && headless);
    return fast ? ClockMode::Fast : ClockMode::Realtime;
}

}  // namespace vt
