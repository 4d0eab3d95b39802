/*
 * Draws the showcase screen through the framework's picture, image sets and background slots, and
 * through the graphics library's lines and styled text. DrawScreen loads the image sets that every
 * other Put draws from, then draws each control from a ScreenState. The knob, marker and thumb
 * keep their backgrounds in fixed slots, so a Restore of the same slot erases them before they are
 * put again. The line-drawing methods save the graph's current colour and put it back afterwards.
 * DrawDial also sets the line width back to normal.
 */
#include "demo/sections/showcase/showcase_screen.h"

#include "demo/framework/styled_text.h"
#include "demo/sections/showcase/directory_list.h"

namespace vt::vtshow::showcase {

namespace {

constexpr int kGuideColour = 15;
constexpr int kListInk = 0, kListSelectedInk = 4, kListPaper = 15;
constexpr int kCompanyNameColour = 15;

}  // namespace

void ShowcaseScreen::DrawScreen(const ScreenState& state) {
    fw_.ShowPicture(kPictureFile);
    // Set numbers run from kShapeSet to kBottomSet, but kImageFiles is indexed from 0, so set n
    // takes file n - 1.
    for (int set = kShapeSet; set <= kBottomSet; ++set) fw_.LoadImageSet(kImageFiles[set - 1], set);
    // The no-pressure image covers the pressure button only when the state says there is no
    // pressure meter.
    if (!state.pressureMeter) Put(kBottomSet, kNoPressureImage, kPressurePressedAt);
    Put(kPanelSet, kKnobImage, {kKnobX, state.knobTop}, kKnobSlot);
    PutMarker(state.marker, kMarkerSlot);
    WriteCompanyName(state.companyName);
    for (int k = 0; k < int(kDials.size()); ++k) DrawDial(k, state.dials[size_t(k)], false);
    DrawList(state.list, 0, kThumbSlot);
}

void ShowcaseScreen::DrawDial(int k, double angle, bool erase) {
    const Dial& dial = kDials[size_t(k)];
    graphics::Graph& g = fw_.graph;
    // The caller's colour is saved here and put back at the end.
    const int colour = g.getColor();
    g.setLineStyle(graphics::SolidLn, 0, graphics::kThickWidth);
    // To erase a needle, pass the same angle it was drawn with, so the face-coloured line lands on
    // exactly the same pixels.
    g.setColor(erase ? dial.face : dial.colour);
    // Dial 0's angle is rounded to a detent step and turned back into that step's angle, so
    // drawing and erasing dial 0 both land on the detent line.
    const Line l = Needle(dial, k == 0 ? DetentAngle(DetentStep(angle)) : angle);
    g.line(l.x1, l.y1, l.x2, l.y2);
    // The width is set back to normal rather than to whatever it was before.
    g.setLineStyle(graphics::SolidLn, 0, graphics::kNormWidth);
    g.setColor(colour);
}

void ShowcaseScreen::ShowNumber(uint32_t number) {
    const auto cells = DisplayCells(number);
    for (int i = 0; i < kDisplayDigits; ++i) {
        const int cell = cells[size_t(i)];
        // Digits are placed from right to left: i = 0 sits at kDigitRightX and each next digit is
        // kDigitStep further left. A negative cell shows the blank image; any other cell shows
        // kDigitImage + cell.
        Put(kPanelSet, cell < 0 ? kBlankDigitImage : kDigitImage + cell, {kDigitRightX - kDigitStep * i, kDigitY});
    }
}

void ShowcaseScreen::PutMarker(At at, int slot) {
    Put(kPanelSet, kMarkerImage, at, slot);
    DrawGuideLines(at, kGuideColour);
}

void ShowcaseScreen::DrawGuideLines(At at, int colour) {
    graphics::Graph& g = fw_.graph;
    const int before = g.getColor();
    g.setColor(colour);
    // A horizontal line runs from the marker's left edge at its middle out to kPadEdgeX. A
    // vertical line runs from the marker's bottom at its middle down to kPadEdgeY.
    g.line(at.x, at.y + kMarkerCentre, kPadEdgeX, at.y + kMarkerCentre);
    g.line(at.x + kMarkerCentre, at.y + kMarkerBottom, at.x + kMarkerCentre, kPadEdgeY);
    g.setColor(before);
}

void ShowcaseScreen::listRow(int row, int entry, int colour) {
    // Row r is drawn at y = kListTextY + kListRowStep * r, so row 1 already sits one step below
    // kListTextY.
    DrawStyledText(fw_.graph, kListTextX, kListTextY + kListRowStep * row, DirectoryEntry(entry),
                   {.font = graphics::DefaultFont, .size = 1, .colour = colour});
}

void ShowcaseScreen::DrawList(const ListView& view, int shownFirst, int thumbSlot) {
    // The old thumb is removed first, so the new thumb put into the same slot saves a clean
    // background.
    Restore(thumbSlot);
    for (int row = 1; row <= kListRows; ++row) {
        // When the view scrolled, the old entry is rewritten in the paper colour to erase it
        // before the new one is drawn. For example, with shownFirst 5 and view.first 6, row 1
        // erases entry 5 and then writes entry 6.
        if (shownFirst != 0 && shownFirst != view.first) listRow(row, shownFirst + row - 1, kListPaper);
        listRow(row, view.first + row - 1, row == view.selected ? kListSelectedInk : kListInk);
    }
    Put(kMenuSet, kThumbImage, {kThumbX, ThumbTop(view)}, thumbSlot);
}

void ShowcaseScreen::WritePressure(const std::string& text, int colour) {
    DrawStyledText(fw_.graph, kPressureTextAt.x, kPressureTextAt.y, text,
                   {.font = graphics::DefaultFont, .size = 2, .colour = colour});
}

void ShowcaseScreen::WriteCompanyName(const std::string& name) {
    // The name starts kCompanyNameCharStep pixels left of the centre for each character it has.
    // For example, a 10-character name starts 10 steps left of kCompanyNameCentreX.
    DrawStyledText(fw_.graph, kCompanyNameCentreX - kCompanyNameCharStep * int(name.size()), kCompanyNameY, name,
                   {.font = graphics::SmallFont, .size = 6, .colour = kCompanyNameColour, .doubledDx = -1});
}

}  // namespace vt::vtshow::showcase
