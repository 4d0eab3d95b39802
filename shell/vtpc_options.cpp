#include "shell/vtpc_options.h"

#include <cmath>
#include <cstdlib>

namespace vt {

const char* const kVtpcVersion = "vtpc 1.0";

std::string vtpcUsage() {
    return "usage: vtpc [options]\n"
           "Runs the virtual PC with the touch kit installed on drive C:.\n"
           "\n"
           "  --config FILE       machine profile (INI)\n"
           "  --drive C=DIR[:ro][:limit=BYTES]\n"
           "                      map a drive letter to a host directory (repeatable)\n"
           "  --headless          no screen: run commands or a script, print program output\n"
           "  --terminal          show the screen in this terminal\n"
           "  --fast              virtual time as fast as possible (default with --headless)\n"
           "  --realtime          virtual time follows the wall clock (default in the terminal)\n"
           "  --no-autoexec       do not run C:\\AUTOEXEC.BAT at boot\n"
           "  --no-install        do not install the kit's files on drive C:\n"
           "  --exec \"COMMAND\"    run COMMAND at the prompt after AUTOEXEC.BAT (repeatable);\n"
           "                      vtpc then exits with the last command's exit code\n"
           "  --script FILE       run a scenario script (see docs/scripts.md)\n"
           "  --dump-screen FILE  write the text screen to FILE at the end of the run\n"
           "  --limit SECONDS     stop a headless run after this much virtual time (default 600)\n"
           "  --comN ATTACH[,base=HEX][,irq=N][,uart=8250|16450|16550a]\n"
           "                      COM port N (1-4): sim:MODEL (a simulated controller),\n"
           "                      host:DEVICE (a host serial device, runs in realtime),\n"
           "                      uart (nothing attached) or none (no port)\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "Exit codes: the last command's exit code; 2 bad command line or start-up failure;\n"
           "253 time limit reached; 254 a script expectation failed; 255 malformed script.\n";
}

std::optional<VtpcOptions> parseVtpcArgs(const std::vector<std::string>& args, std::string& error) {
    VtpcOptions o;
    bool frontEndGiven = false, clockGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto fileName = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) error = a + " needs a file name, not an empty one";
            return !out.empty();
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless" || a == "--terminal") {
            auto fe = a == "--headless" ? VtpcOptions::FrontEnd::Headless : VtpcOptions::FrontEnd::Terminal;
            if (frontEndGiven && fe != o.frontEnd) {
                error = "--headless and --terminal exclude each other";
                return std::nullopt;
            }
            o.frontEnd = fe;
            frontEndGiven = true;
        } else if (a == "--fast" || a == "--realtime") {
            auto c = a == "--fast" ? VtpcOptions::Clock::Fast : VtpcOptions::Clock::Realtime;
            if (clockGiven && c != o.clock) {
                error = "--fast and --realtime exclude each other";
                return std::nullopt;
            }
            o.clock = c;
            clockGiven = true;
        } else if (a == "--no-autoexec") {
            o.autoexec = false;
        } else if (a == "--no-install") {
            o.install = false;
        } else if (a == "--config") {
            if (!fileName(o.configFile)) return std::nullopt;
        } else if (a == "--drive") {
            if (!value(v)) return std::nullopt;
            std::string why;
            auto d = parseDriveSpec(v, why);
            if (!d) {
                error = "bad --drive \"" + v + "\": " + why;
                return std::nullopt;
            }
            o.drives.push_back(*d);
        } else if (a == "--exec") {
            if (!value(v)) return std::nullopt;
            o.execs.push_back(v);
        } else if (a == "--script") {
            // An empty name is kept: it is an unreadable script, reported
            // with the script's own exit code.
            if (!value(v)) return std::nullopt;
            o.scriptFile = v;
        } else if (a == "--dump-screen") {
            if (!fileName(o.dumpScreenFile)) return std::nullopt;
        } else if (a == "--limit") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double secs = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !std::isfinite(secs) || secs <= 0 || secs > 1e9) {
                error = "bad --limit \"" + v + "\": give a positive number of seconds";
                return std::nullopt;
            }
            o.limitSeconds = secs;
        } else if (a.size() == 6 && a.rfind("--com", 0) == 0 && a[5] >= '1' && a[5] <= '4') {
            if (!value(v)) return std::nullopt;
            int index = a[5] - '1';
            ComPort port = standardComPort(index);
            if (std::string why = parseComPortSpec(v, port); !why.empty()) {
                error = "bad " + a + " \"" + v + "\": " + why;
                return std::nullopt;
            }
            o.com[index] = port;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

void applyComPorts(const VtpcOptions& options, MachineProfile& profile) {
    for (int i = 0; i < 4; ++i)
        if (options.com[i]) profile.com[i] = *options.com[i];
}

std::optional<ClockMode> chooseClockMode(const VtpcOptions& o, bool headless, const MachineProfile& profile,
                                         std::string& error) {
    if (hasHostSerialPort(profile)) {
        if (o.clock == VtpcOptions::Clock::Fast) {
            error = "--fast cannot drive a host serial device, whose bytes arrive in real time; use --realtime";
            return std::nullopt;
        }
        return ClockMode::Realtime;
    }
    bool fast = o.clock == VtpcOptions::Clock::Fast || (o.clock == VtpcOptions::Clock::Default && headless);
    return fast ? ClockMode::Fast : ClockMode::Realtime;
}

}  // namespace vt
