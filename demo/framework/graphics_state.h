// `GraphicsState`: which screen the framework has open. Text is the state
// after start-up and after CloseGraphics; OpenGraphics enters one of the two
// graphics states, and what is loaded or put while it is open (image sets,
// save slots) follows the driver of that state. Beside them, the driver's
// translation range over each screen VTSHOW shows, so that a point arrives
// in the screen's own pixels or text cells.
#pragma once

#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

enum : int {
    kTextState = 1,    // text mode
    kVgaState = 3,     // 640x480 in 16 colours, the library's EGA/VGA driver (mode 12h)
    kVga256State = 4,  // 320x200 in 256 colours, the VGA256 user driver (mode 13h)
};

// The pixels of the 640x480 screen, and of the 320x200 ones (256 colours,
// and the CGA's four), pressure 1-15.
inline constexpr vtdrvr::RangeWords kPixels640x480{0, 639, 0, 479, 1, 15};
inline constexpr vtdrvr::RangeWords kPixels320x200{0, 319, 0, 199, 1, 15};
// The cells of the 80x25 text screen, pressure 1-15.
inline constexpr vtdrvr::RangeWords kTextCells80x25{1, 80, 1, 25, 1, 15};

}  // namespace vt::vtshow
