// Finger paint (menu value 10): painting with a finger on textured paper on
// the 320x200 256-colour screen. Paint keeps the paper's grain as its
// shade, colours that meet mix, and the broad brush's width follows the
// touch pressure or, without it, the finger's speed. The tool bar picks
// one of four paints or the paper's colour (which erases), the fine or the
// broad brush, a clean sheet, or quits.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs the section until its quit button or the idle timeout.
void PaintSection(Framework& fw);

}  // namespace vt::vtshow
