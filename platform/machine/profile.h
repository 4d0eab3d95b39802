// The machine profile: what hardware and DOS the virtual PC has. Read from an
// INI file in the style of emulator configuration files; every key is
// optional and the defaults give a VGA PC with VBE, a simulated serial touch
// controller on COM1 and drive C: holding the kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/settings.h"

namespace vt {

enum class Adapter { Hercules, MDA, CGA, EGA, VGA };
enum class Bus { ISA, MicroChannel };

struct DriveMount {
    char letter = 'C';
    std::string hostDir;
    bool readOnly = false;
    std::optional<uint64_t> sizeLimit;  // bytes the drive may hold in all
};

// The UART chip of a COM port.
enum class UartModel { Uart8250, Uart16450, Uart16550A };

// What hangs on a COM port: "sim:MODEL", "host:DEVICE", "none" (no UART at
// all) or "" (a UART with nothing attached).
struct ComPort {
    std::string attach;
    uint16_t base = 0;
    int irq = 0;
    UartModel uart = UartModel::Uart16550A;
};

// The standard addresses and lines of COM1 to COM4 (index 0 to 3), with no
// UART fitted.
ComPort standardComPort(int index);

// Applies "ATTACH[,base=HEX][,irq=N][,uart=8250|16450|16550a]" to `port`
// (ATTACH: sim:MODEL, host:DEVICE, none, uart or nothing for a bare UART);
// options not given keep the port's values. Returns "" or an error message.
std::string parseComPortSpec(const std::string& text, ComPort& port);

// The VESA modes 100h to 11Bh.
inline std::vector<uint16_t> allVbeModes() {
    std::vector<uint16_t> v;
    for (uint16_t m = 0x100; m <= 0x11B; ++m) v.push_back(m);
    return v;
}
// "all" or a list of modes and ranges from 100h-11Bh in hexadecimal
// ("101,103,110-112"). Returns "" or an error message.
std::string parseVbeModes(const std::string& text, std::vector<uint16_t>& modes);

struct MachineProfile;
// Whether a COM port talks to a host device (real bytes in real time).
bool hasHostSerialPort(const MachineProfile& profile);

struct MachineProfile {
    // [video]
    Adapter adapter = Adapter::VGA;
    bool colorDisplay = true;  // false: a monochrome monitor on an EGA/VGA
    bool vbe = true;
    // The VBE the card offers: its modes (from 100h-11Bh; all by default),
    // its version (major in the high byte) and its windows: one window A
    // for reading and writing, or A for reading and B for writing.
    std::vector<uint16_t> vbeModes = allVbeModes();
    uint16_t vbeVersion = 0x0200;
    bool vbeSplitWindows = false;
    // [machine]
    Bus bus = Bus::ISA;
    int cpu = 386;                    // 86, 186, 286, 386, 486
    uint32_t conventionalKiB = 640;
    // [dos]
    uint8_t dosMajor = 6, dosMinor = 22;
    std::string startDate;  // "YYYY-MM-DD" (see parseStartDate); empty: the host's date
    std::string startTime;  // "HH:MM:SS" (see parseStartTime); empty: the host's time
    // [serial]
    ComPort com[4] = {{"sim:7210", 0x3F8, 4}, {"", 0x2F8, 3}, {"none", 0x3E8, 4}, {"none", 0x2E8, 3}};
    // [drives]
    std::vector<DriveMount> drives;
    // The keys a module reads for itself (see settings.h), as the profile
    // gave them: [sound], [touch], [cards] and what devices add.
    SettingValues settings;
};

// Reads INI text into `profile` (which holds the defaults to start from),
// checking every line against the sections `registry` declares. Returns
// "" or "profile line N: what is wrong".
std::string parseProfile(const std::string& text, const SettingsRegistry& registry, MachineProfile& profile);
// Reads and parses a file (see readInputFile); an unreadable file is an
// error, and errors name the file.
std::string loadProfile(const std::string& path, const SettingsRegistry& registry, MachineProfile& profile);

// The start date and time of [dos]: "YYYY-MM-DD", a real date that DOS can
// hold (1980-01-01 to 2107-12-31), and "HH:MM:SS" from 00:00:00 to 23:59:59.
// Anything else is nullopt.
struct CivilDate {
    int year = 1980, month = 1, day = 1;
};
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};
std::optional<CivilDate> parseStartDate(const std::string& text);
std::optional<TimeOfDay> parseStartTime(const std::string& text);
// Days in a month (1 to 12) of the Gregorian calendar.
int daysInMonth(int year, int month);

// The bounds on what vtpc reads from the host as text (machine profiles,
// scenario scripts): far beyond any real one, small enough that the reader
// never holds much memory.
constexpr size_t kMaxInputFileBytes = size_t(4) << 20;
constexpr size_t kMaxInputLineBytes = size_t(64) << 10;
// Reads a regular host file of at most kMaxInputFileBytes whose lines hold
// at most kMaxInputLineBytes each into `text`. Directories, devices, pipes
// and sockets are refused without being read. Returns "" or why the file
// cannot be used, naming it.
std::string readInputFile(const std::string& path, std::string& text);

// "C=DIR[:ro][:limit=BYTES]" as given to --drive and in [drives].
std::optional<DriveMount> parseDriveSpec(const std::string& text, std::string& error);

}  // namespace vt
