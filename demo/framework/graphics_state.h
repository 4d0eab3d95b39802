// `GraphicsState`: which screen the framework has open. Text is the state
// after start-up and after CloseGraphics; OpenGraphics enters one of the two
// graphics states, and what is loaded or put while it is open (image sets,
// save slots) follows the driver of that state.
#pragma once

namespace vt::vtshow {

enum : int {
    kTextState = 1,    // text mode
    kVgaState = 3,     // 640x480 in 16 colours, the library's EGA/VGA driver (mode 12h)
    kVga256State = 4,  // 320x200 in 256 colours, the VGA256 user driver (mode 13h)
};

}  // namespace vt::vtshow
