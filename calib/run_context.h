// What one VTALIGN run works with: the PC's services the program reaches
// (console, DOS, the driver, the text display, its screen layer), the mode
// catalogue, the command line, and the calibration state of the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calib/command_line.h"
#include "calib/file_access.h"
#include "calib/mode_catalogue.h"
#include "calib/video_screen.h"
#include "lib/driverclient/driver_client.h"
#include "lib/textvideo/textvideo.h"
#include "lib/console/console.h"
#include "lib/runtime/dos_calls.h"

namespace vt::vtalign {

using driverclient::Range;

struct CalibrationState {
    int currentEntry = 0;  // catalogue entry being shown (1..40)
    int currentMode = 0;
    Range lastRange;  // ZLow 0: nothing calibrated yet in this run
    bool swap = false;
    std::array<Range, kCatalogueEntries> CalibratedRanges{};  // per entry; calibrated when ZLow > 0
    int16_t ZMax = 15;
};

struct RunContext {
    Guest& guest;
    Console& console;
    DosCalls& dos;
    FileAccess& files;
    driverclient::DriverClient& driver;
    TextDisplay& display;
    VideoScreen& screen;
    ModeCatalogue& catalogue;
    Flags& flags;
    CalibrationState state;
    // The driver's mode word and translation range when the run started.
    uint16_t savedMode = 0;
    Range savedTranslation;

    // Standard output through DOS.
    void print(const std::string& text) { dos.print(text); }
    void printLine(const std::string& text = {}) { dos.print(text + "\r\n"); }
    Output output() {
        return [this](const std::string& text) { dos.print(text); };
    }
};

// The next key, upper-cased; an extended key as its second code, negated.
int ReadMenuKey(Console& console);

// Ends the program through DOS with `code` (INT 21h 4Ch).
[[noreturn]] void exitProgram(Guest& g, uint8_t code);

}  // namespace vt::vtalign
