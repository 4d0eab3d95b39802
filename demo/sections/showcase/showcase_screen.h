// What the touch-zone showcase draws on its screen, apart from deciding
// when: the picture and its four image sets, images put (with or without a
// background saved in a slot), the dials' needles, the number display, the
// positioner's marker with its guide lines, the directory list's rows and
// thumb, the pressure meter's number and the company name. Everything goes
// through the framework's images and the graphics library.
#pragma once

#include <string>

#include "demo/framework/framework.h"
#include "demo/sections/showcase/showcase_rules.h"

namespace vt::vtshow::showcase {

// What the screen shows besides the picture: the controls the section
// draws, as they stand.
struct ScreenState {
    bool pressureMeter = false;  // or its button covered
    int knobTop = kKnobBottom;
    At marker = kMarkerStart;
    std::array<double, 3> dials{kDials[0].start, kDials[1].start, kDials[2].start};
    ListView list;
    std::string companyName;
};

class ShowcaseScreen {
public:
    explicit ShowcaseScreen(Framework& fw) : fw_(fw) {}

    // The whole screen: BUSYBOX.PIC, BB1.IMG to BB4.IMG loaded into image
    // sets 1 to 4, and the controls as `state` has them (the knob, the
    // marker and the list's thumb in their slots).
    void DrawScreen(const ScreenState& state);

    // Image `image` of `set` at `at`; with `slot` 1-20 what it covers is
    // saved there first.
    void Put(int set, int image, At at, int slot = 0) { fw_.images.PutSetImage(at.x, at.y, set, image, slot); }
    void Restore(int slot) { fw_.images.RestoreBackground(slot); }

    // Dial k's needle (0-2) for its angle (dial 1 on its detent): in its
    // colour, or in its face's to erase it.
    void DrawDial(int k, double angle, bool erase);
    // The number on the six-digit display.
    void ShowNumber(uint32_t number);
    // The marker at `at` in slot `slot`, and its two guide lines.
    void PutMarker(At at, int slot);
    // The marker's guide lines from `at` in `colour`.
    void DrawGuideLines(At at, int colour);
    // The list's nine rows for `view`, and its thumb in slot `thumbSlot`.
    // `shownFirst` is the entry in the top row now (0: the rows are
    // blank): when the view scrolled, those entries are written over in
    // the list's white first.
    void DrawList(const ListView& view, int shownFirst, int thumbSlot);
    // The slots the screen's lasting images keep their backgrounds in.
    static constexpr int kKnobSlot = 10, kMarkerSlot = 11, kThumbSlot = 12;
    // The pressure meter's number: `text` in `colour`.
    void WritePressure(const std::string& text, int colour);
    // The company name under the dials.
    void WriteCompanyName(const std::string& name);

private:
    void listRow(int row, int entry, int colour);

    Framework& fw_;
};

}  // namespace vt::vtshow::showcase
