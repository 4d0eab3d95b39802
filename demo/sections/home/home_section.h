// The home control (menu value 5): a lighting controller on the 640x480,
// 16-colour screen. Four lights switched by touch, each with a timer for
// chosen weekdays; a wall clock whose hands a finger drags, AM/PM buttons,
// the weekday buttons choosing today; a second screen edits one light's
// timer on two clocks with the period between them.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs until the exit button or the idle timeout; returns at once when
// graphics cannot be opened.
void HomeSection(Framework& fw);

}  // namespace vt::vtshow
