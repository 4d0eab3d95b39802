// vtpc's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/devices/uart_settings.h"
#include "platform/dos/drive_settings.h"
#include "platform/machine/machine.h"
#include "platform/machine/profile.h"

namespace vt {

struct VtpcOptions {
    enum class FrontEnd { Auto, Headless, Terminal, Window, Web } frontEnd = FrontEnd::Auto;
    enum class Clock { Default, Fast, Realtime } clock = Clock::Default;
    std::string configFile;
    std::vector<DriveMount> drives;  // from --drive, in order
    bool autoexec = true;
    bool demo = true;  // a run for a person starts the demonstration
    bool install = true;
    std::vector<std::string> execs;
    std::optional<std::string> scriptFile;  // given, even as "" (which cannot be read)
    std::string dumpScreenFile;
    std::string snapOnExitFile;  // --snap-on-exit: the last picture as a PNG
    std::string audioOutFile;  // --audio-out: the sound as a WAV file
    bool mute = false;         // --mute: nothing on the host's audio device
    std::string webAddress;    // --web: where the page is served ([ADDR:]PORT as given)
    std::string recordTouchFile;  // --record-touch: the session as a scenario script
    std::string tokenFile;        // --token-file: the web page's access token kept in a file
    bool fullscreen = false;      // --fullscreen: the window opens full screen
    bool kiosk = false;           // --kiosk: the demonstration keeps running, with its screensaver
    double limitSeconds = 600;
    std::optional<ComPort> com[4];   // from --com1..--com4; replaces the profile's port
    bool help = false;
    bool helpConfig = false;  // --help-config: the profile's sections and keys
    bool version = false;
};

// Parses argv[1..]; on a bad option or value returns nullopt with a
// message in `error`.
std::optional<VtpcOptions> parseVtpcArgs(const std::vector<std::string>& args, std::string& error);

// Puts the --comN ports into the profile.
void applyComPorts(const VtpcOptions& options, MachineProfile& profile);

// The clock for a run: --fast or --realtime as given, otherwise fast when
// headless and realtime in the terminal. A machine with a host serial device
// runs in realtime (its bytes arrive in real time): without a clock option
// that is the choice, and --fast is refused with a message in `error`.
std::optional<ClockMode> chooseClockMode(const VtpcOptions& options, bool headless, const MachineProfile& profile,
                                         std::string& error);

// The help text, generated from the options' declarations.
std::string vtpcUsage();
// "vtpc VERSION", the version the build gives the package too.
extern const char* const kVtpcVersion;

// The machine profile's sections and keys as vtpc reads them: the PC's and
// the front ends' ([window]).
const SettingsRegistry& vtpcSettings();

}  // namespace vt
