// VTDRVR's transient half: installs the resident driver, updates the flags of
// an installed copy through its services, removes it, or shows the quick
// reference. Every message goes to standard output; the result is the exit
// code, except that a successful installation ends resident through DOS.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "driver/command_line.h"
#include "driver/detection.h"
#include "driver/resident_driver.h"
#include "lib/dataarea/data_area.h"
#include "platform/dos/program.h"
#include "lib/runtime/dos_calls.h"

namespace vt::vtdrvr {

// The controller side of installation and removal (detection.h); tests put a
// stand-in here.
struct ControllerSetup {
    std::function<DetectionResult(Guest&, const DetectionRequest&, const Printer&)> detectAndProgram;
    std::function<void(Guest&, uint16_t controller, uint16_t basePort)> sendRemovalCommands;
};

class Installer {
public:
    // The program's data area: the resident driver's data with the largest
    // ring buffer, then the installer's records and the DOS calls' scratch.
    static constexpr dataarea::DataArea kDataArea{{
        {"resident driver", layout::stackTop(1000)},
        {"records", 0x60, 16},
        {"dos scratch", DosCalls::kScratchBytes},
    }};
    static constexpr uint16_t kDataParas = kDataArea.paragraphs();

    // `resident` is where an installation leaves the driver: it must outlive
    // the run (the program object that DOS keeps with the resident block).
    Installer(Guest& m, Process& p, ControllerSetup setup, std::unique_ptr<ResidentDriver>& resident);

    int run(const std::string& commandTail);

private:
    int install(const CommandLine& line);
    int update(const CommandLine& line);
    int remove(const CommandLine& line);
    int refuse(const char* message);

    // The driver's entry when the chosen software interrupt points at one.
    std::optional<FarPtr> installedEntry();
    DriverConfig configFor(const CommandLine& line, const DetectionResult& found) const;
    void stayResident(const DriverConfig& config, bool xySwap, int exitCode);
    // A service of the installed driver; the records it reads or writes are
    // in the installer's own record area.
    Regs call(uint8_t service, uint16_t bx = 0);
    void print(const std::string& text) { dos_.print(text); }

    Guest& m_;
    Process& p_;
    ControllerSetup setup_;
    std::unique_ptr<ResidentDriver>& resident_;
    FarPtr records_;  // DriverInfo copies and ranges handed to the driver
    DosCalls dos_;
    uint8_t interrupt_ = kDefaultInterrupt;
};

}  // namespace vt::vtdrvr
