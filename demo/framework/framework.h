// What every part of VTSHOW shares while it runs: the PC's services as the
// program reaches them (DOS, console, text display, touch driver, graphics
// library, sound, pictures and images, the screen resource), the settings
// from the command line, the four calibration slots, the idle clock, and
// the helpers every section calls: entering and leaving graphics, reading
// the touch, the idle timeout with its prompt, the screensaver and text
// written into a cell buffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "demo/framework/common/fatal_error.h"
#include "demo/framework/graphics_state.h"
#include "demo/framework/images/image_sets.h"
#include "demo/framework/images/pictures.h"
#include "demo/framework/screens/cell_buffer.h"
#include "demo/framework/screens/screen_engine.h"
#include "demo/framework/settings.h"
#include "demo/framework/touch_reading.h"
#include "demo/framework/sound/sound.h"
#include "lib/biosclock/elapsed_ticks.h"
#include "lib/console/console.h"
#include "lib/dataarea/data_area.h"
#include "lib/driverclient/driver_client.h"
#include "lib/graphics/cga_graphics.h"
#include "lib/graphics/graph.h"
#include "lib/picture/show_picture.h"
#include "lib/runtime/dos_calls.h"
#include "lib/runtime/random.h"
#include "lib/textvideo/textvideo.h"
#include "platform/dos/program.h"

namespace vt::vtshow {

using driverclient::Range;

// `CalibrationSlot` numbers and the video modes they serve.
enum : int { kSlotText = 1, kSlotCga = 2, kSlotVga16 = 3, kSlotVga256 = 4 };
inline constexpr std::array<uint16_t, 4> kSlotModes = {3, 4, 18, 19};

// The idle timeout: the prompt after this many ticks without activity, the
// section's end after this many more without an answer.
inline constexpr uint32_t kIdleTicks = 1092;   // about 60 s
inline constexpr uint32_t kAnswerTicks = 273;  // about 15 s

// The program memory the framework's parts keep their records in: one
// block of kFrameworkArea.bytes() laid out by the area.
inline constexpr dataarea::DataArea kFrameworkArea{{
    {"dos scratch", DosCalls::kScratchBytes},
    {"driver client", driverclient::DriverClient::kDataBytes},
    {"display scratch", TextDisplay::kScratchBytes},
    {"graph scratch", graphics::Graph::kScratchBytes},
    {"picture scratch", picture::PictureShow::kScratchBytes},
}};

struct FrameworkMemory {
    FarPtr dosScratch, driverData, displayScratch, graphScratch, pictureScratch;

    // The parts' places in a block laid out by kFrameworkArea.
    static FrameworkMemory at(FarPtr block) {
        return {block + kFrameworkArea.offset("dos scratch"), block + kFrameworkArea.offset("driver client"),
                block + kFrameworkArea.offset("display scratch"), block + kFrameworkArea.offset("graph scratch"),
                block + kFrameworkArea.offset("picture scratch")};
    }
};

// The screensaver's turn at a wall (1 left or right, 2 top or bottom, 3 a
// corner) for a sprite moving in `direction` (1-8, clockwise from up-right).
int Bounce(int wall, int direction, Random& random);

class Framework {
public:
    Framework(Guest& g, Process& p, const FrameworkMemory& memory);

    // ---- Program start -------------------------------------------------
    // The processor check (ends the program on one older than the 80286),
    // the graphics library's state, the empty image sets and save slots,
    // StartDir and ProgramDir.
    void ProgramInit();
    bool CpuIs286();
    // Makes `path`'s drive and directory current; false when the directory
    // change fails. An empty path changes nothing.
    bool ChangeToDirectory(const std::string& path);
    // Ends the program from anywhere, as its normal end does: the open
    // section scopes undone, then the shut-down the start-up registered
    // (the driver disabled with its calibration range given back, the text
    // mode and the start directory restored); exit code `exitCode`, no
    // message. The map quiz ends so when its graphics cannot be opened.
    [[noreturn]] void EndProgram(uint8_t exitCode);
    // What EndProgram runs after the scopes: the start-up's normal end.
    std::function<void()> NormalEnd;

    // ---- Screens ---------------------------------------------------------
    // State 3: the EGA/VGA driver at 640x480x16; state 4: the VGA256 user
    // driver. On a library error prints "INITGRAPH Error: " and its message
    // and returns false.
    bool OpenGraphics(int state);
    void CloseGraphics();
    // The picture file shown in its own mode, as the adapter found at
    // start-up takes it; a missing or short file ends the program.
    void ShowPicture(const std::string& fileName);
    // The image file into set 1-5, its blocks sized for the graphics state
    // that is open; a missing or bad file ends the program.
    void LoadImageSet(const std::string& fileName, int set);
    // Slot 1..4 to the driver as its calibration range.
    void UseCalibration(int slot);
    // Text into a cell buffer from 1-based (row, column), one cell a
    // character; cells past the buffer's end are dropped.
    void WriteText(CellBuffer buffer, uint8_t attribute, int column, int row, const std::string& text);
    // The text video buffer as a cell buffer.
    CellBuffer textVideo();
    // The BIOS video mode (INT 10h 0Fh), without the no-clear bit.
    uint8_t VideoMode();

    // ---- Touch -----------------------------------------------------------
    // GetPoint and one waiting key taken, the touch followed (touch_reading.h).
    TouchReading ReadTouchRaw();
    // The same with GetPoint's words alone: false without a point.
    bool ReadTouchRaw(int16_t& x, int16_t& y, bool& untouch);
    // ReadTouchRaw; a point restarts the idle clock and Y above 24 reads 24.
    bool ReadTouch(int16_t& x, int16_t& y, bool& untouch);
    // The touch under way counts as over: the next point starts a new one
    // (a control that took the touch has let it go, a new screen is up).
    // A section begins so.
    void EndTouch() { touching_ = false; }
    // The BIOS tick count; time between two readings is ticksBetween (midnight).
    uint32_t ReadTicks() { return display.ReadTicks(); }
    // SetWindowList, remembering the list the program handed the driver
    // last (0:0: none), so that a list knows whether it is the one in use.
    void SetWindowList(FarPtr first);
    FarPtr windowList() const { return windowList_; }

    // ---- Idle timeout and screensaver -------------------------------------
    // Activity now (a touch, a screen shown): the idle clock starts again.
    // Returns the tick count it read.
    uint32_t RestartIdleClock();
    // Ticks since the idle clock last started.
    uint32_t IdleTicks();
    // The idle clock as if the last activity had been `ticks` ticks ago.
    void BackdateIdleClock(uint32_t ticks);
    // True when the caller must end: no activity for a minute and the prompt
    // left unanswered for 15 s. Nothing with -t.
    bool CheckIdleTimeout();
    // The bouncing logo, until a touch or a key.
    void Screensaver();
    // `CompanyName` on its plate: the small stroked font at twice its size,
    // black, at (320 - 6 x length, y) and a pixel to the right.
    void WriteCompanyName(int y);

    Guest& g;
    Process& process;
    DosCalls dos;
    Console console;
    TextDisplay display;
    driverclient::DriverClient driver;
    graphics::Graph graph;
    graphics::Cga cga;
    FatalErrors fatal;
    Sound sound;
    Pictures pictures;
    ImageSets images;
    ScreenEngine screens;

    Settings settings;
    std::array<Range, 4> CalibrationSlot{};
    std::string StartDir, ProgramDir;
    int vga256Driver = 0;  // the library's number of the VGA256 driver

private:
    std::string programDirectory();

    FarPtr windowList_;
    uint32_t idleSince_ = 0;
    int graphicsState_ = kTextState;
    bool touching_ = false;  // a point of a touch read and its untouch not yet
};

}  // namespace vt::vtshow
