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

class ShowcaseScreen {
public:
    explicit ShowcaseScreen(Framework& fw) : fw_(fw) {}

    // BUSYBOX.PIC, with BB1.IMG to BB4.IMG in image sets 1 to 4.
    void ShowPictureAndImages();

    // Image `image` of `set` at `at`; with `slot` 1-20 what it covers is
    // saved there first.
    void Put(int set, int image, At at, int slot = 0) { fw_.images.PutSetImage(at.x, at.y, set, image, slot); }
    void Restore(int slot) { fw_.images.RestoreBackground(slot); }

    // A dial's needle at `angle`: in its colour, or in its face's to erase it.
    void DrawNeedle(const Dial& dial, double angle, bool erase);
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
    // The pressure meter's number: `text` in `colour`.
    void WritePressure(const std::string& text, int colour);
    // The company name under the dials.
    void WriteCompanyName(const std::string& name);

private:
    void listRow(int row, int entry, int colour);

    Framework& fw_;
};

}  // namespace vt::vtshow::showcase
