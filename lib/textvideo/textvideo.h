// Video mode helpers shared by the text-mode programs: which text buffer and
// which kind of adapter and display the PC has, the hardware cursor, the
// text mode to leave behind at exit, the BIOS tick count and a file test.
//
// Everything goes through the PC the way a DOS program reaches it: INT 10h,
// INT 21h, the BIOS data area and the adapter's status ports.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine/guest.h"

namespace vt {

class Console;

// `AdapterClass` values.
enum : int { kAdapterHercules = 0, kAdapterMda = 1, kAdapterCga = 2, kAdapterEga = 3, kAdapterVga = 4 };
// `DisplayType` values.
enum : int {
    kDisplayMono = 0,
    kDisplayCga = 1,
    kDisplayEgaColor = 2,
    kDisplayVgaMono = 4,
    kDisplayVgaColor = 5,
};

class TextDisplay {
public:
    // Guest memory the DOS calls need (a path and a disk transfer area).
    static constexpr uint16_t kScratchBytes = 0xC0;

    // `scratch`: kScratchBytes of the program's own memory.
    TextDisplay(Guest& m, FarPtr scratch) : m_(m), scratch_(scratch) {}

    // Finds the mode, buffer, adapter class and display type; leaves the
    // screen in mode 7 or switches it to mode 3.
    void DetectTextDisplay();
    void HideCursor();
    void ShowCursor();
    // Back to `CurrentTextMode`, and the console's attribute to normal.
    void RestoreTextMode(Console& console);
    // The BIOS timer tick count (18.2 a second), read with interrupts off.
    uint32_t ReadTicks();
    // True when a directory search with every attribute finds `name`.
    bool FileExists(const std::string& name);

    int CurrentTextMode = 3;
    FarPtr TextVideo{0xB800, 0};
    int AdapterClass = kAdapterCga;
    int DisplayType = kDisplayCga;

private:
    bool herculesStatusToggles();
    int classifyColorAdapter(uint8_t& activeDisplayCode);
    static int displayTypeFor(int adapterClass, uint8_t activeDisplayCode);
    void setMode(int mode);
    void setCursorShape(uint16_t shape);
    void waitForVerticalRetrace();

    Guest& m_;
    FarPtr scratch_;
};

}  // namespace vt
