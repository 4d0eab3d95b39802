// The screen half of MICEOFF: the version menu drawn with the video BIOS,
// the choice of a driver version, and the text screen put back afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "lib/textvideo/textvideo.h"
#include "lib/console/console.h"
#include "platform/machine/guest.h"

namespace vt::miceoff {

// Screen places, counted from 1.
constexpr int kTitleRow = 1, kTitleColumn = 20;
constexpr int kMenuRow = 8, kTextColumn = 8;
constexpr int kPromptRow = 19, kPromptColumn = 20, kAnswerColumn = 45;

extern const char* const kTitle;
extern const char* const kMenuLines[11];

class MenuScreen {
public:
    MenuScreen(Guest& m, TextDisplay& video) : m_(m), video_(video), console_(m, Console::Output::Bios) {}

    // Finds the display and draws the whole screen.
    void draw();
    // The letter of the version the user picked (A to T), or 0 for Esc or X.
    char chooseVersion();
    // Back to a clean text screen in the mode found at the start.
    void restore();

    uint8_t attribute() const { return console_.TextAttr; }

private:
    void writeText(int row, int column, const std::string& text);
    void setMode(int mode);
    bool fontIs14Lines();
    void repairEgaCursor();
    uint8_t readKeyWithoutEcho();

    Guest& m_;
    TextDisplay& video_;
    Console console_;
};

}  // namespace vt::miceoff
