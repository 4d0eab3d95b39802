// One lifetime for a section. RunSection opens a SectionScope on entry, the
// section sets its screen and the driver up through it, and whichever way
// the section ends, the scope undoes what was set up:
//
//   - leaving normally, on the idle timeout, or early because graphics
//     could not be opened: Leave (or the destructor, on an early return)
//     closes the section's graphics, stops the touch input (when it was
//     stopped on entry), turns the tone off, hides the cursor, puts the
//     console's output, its text attribute and the video mode of the entry
//     back, and gives the driver back its mode, ranges and window list as
//     they were on entry;
//   - a fatal data-file or heap error: the scope's cleanup runs first in
//     FatalErrors (graphics closed, touch stopped, tone off), then the
//     program's shut-down disables the driver and gives its calibration
//     range back; nothing is undone again while the program unwinds.
//
// A section states only its steps, and RunSection runs them under the
// scope (docs/vtshow.md):
//
//   class Piano {
//   public:
//       Piano(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), windows_(fw, kWindows) {}
//       bool SetUp();   // the screen and the driver; false when graphics are refused
//       void Loop();    // until quit or CheckIdleTimeout
//       void Leave();   // its own last steps, when it has some (notes off)
//   ...
//   void PianoSection(Framework& fw) { RunSection<Piano>(fw); }
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>

#include "demo/framework/framework.h"
#include "demo/framework/zone_windows.h"
#include "lib/console/console.h"

namespace vt::vtshow {

// The driver as a section wants it.
struct TouchSetup {
    int slot = kSlotText;                // UseCalibration
    uint16_t mode = 0;                   // SetMode
    ZoneWindows* windows = nullptr;      // when given, its list handed to the driver
    std::optional<Range> range{};        // when given, SetRangeValues(15, ...) after the list
    bool start = true;                   // StartTouch
};

class SectionScope {
public:
    // Remembers the driver's state (GetInfo), the console's output and text
    // attribute and the video mode, and adds the scope's cleanup to the
    // fatal end. The section begins with no touch under way (EndTouch).
    explicit SectionScope(Framework& fw);
    // Leave, unless left already or the program is unwinding.
    ~SectionScope();
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

    // The 80x25 colour text screen (mode 3), and the console's output through
    // the BIOS when `biosOutput`.
    void TextScreen(bool biosOutput);
    // In this order: UseCalibration, SetMode, the window list, the
    // translation range, StartTouch.
    void SetUpTouch(const TouchSetup& setup);
    // The framework's OpenGraphics: false when the library refused ("INITGRAPH
    // Error: ..." is printed) and the section returns.
    bool OpenGraphics(int state) { return fw_.OpenGraphics(state); }

    // Undoes the set-up; a second call does nothing.
    void Leave();
    bool left() const { return left_; }

private:
    // What the end of a section and the fatal end share.
    void undoScreenAndTouch();
    void restoreDriver();

    Framework& fw_;
    // The driver on entry.
    uint16_t mode_ = 0;
    bool started_ = false;
    Range calibration_, translation_;
    FarPtr windowList_;
    Console::Output output_;
    uint8_t textAttr_ = 0x07;
    uint8_t videoMode_ = 3;
    int cleanup_ = 0;
    int unwinding_ = 0;
    bool left_ = false;
};

// The steps every section states.
template <class S>
concept SectionSteps = requires(S& section) {
    { section.SetUp() } -> std::same_as<bool>;
    { section.Loop() } -> std::same_as<void>;
};

// A section's visit: a scope opened, the section made from the framework,
// the scope and `args`, then its SetUp, its Loop, its Leave when it has
// one, and the scope left. When SetUp answers false the visit ends there,
// and the scope gives back whatever was set up. A section that shows
// something after the screen is given back leaves the scope itself in its
// Leave; leaving it again does nothing.
template <SectionSteps S, class... Args>
void RunSection(Framework& fw, Args&&... args) {
    SectionScope scope(fw);
    S section(fw, scope, std::forward<Args>(args)...);
    if (!section.SetUp()) return;
    section.Loop();
    if constexpr (requires { section.Leave(); }) section.Leave();
    scope.Leave();
}

}  // namespace vt::vtshow
