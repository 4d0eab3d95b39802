// The showcase's four image sets: every image where the section puts it,
// drawn over the picture and grabbed, so each fits its place; numbers the
// section does not use hold a single pixel.
#include "tools/artwork/sections/showcase/busybox_kit.h"

namespace vt::artwork::busybox {

using namespace vtshow::showcase;

namespace {

// The dragged-block images are 24 pixels square; a seated block's image is 32.
constexpr int kDraggedSize = 24, kSeatedSize = 32;
constexpr At kDraggedAt{300, 116};

// Finds the first target whose block matches. Falls back to kTargets[0] when none does.
const Target& firstTargetOf(int block) {
    for (const Target& t : kTargets)
        if (t.block == block) return t;
    return kTargets[0];
}

// The first item already lies one step below first: item 1's top is first.y + kMenuItemStep. Each
// item is one step tall.
Rect menuItemRect(At first, int right, int item) {
    const int top = first.y + kMenuItemStep * item;
    return {first.x, top, right, top + kMenuItemStep - 1};
}

// Uses the same offset and 42x39 size that drawKey uses, so the grabbed rectangle is exactly one
// key.
Rect keyRect(int key) {
    const At o = kKeyOffsets[size_t(key)];
    return rectAt({kKeypadAt.x + o.x, kKeypadAt.y + o.y}, 42, 39);
}

// Within a set, the order of the add calls fixes each image's number. Moving a line renumbers
// every later image of its set.
std::vector<ImagePlace> places() {
    std::vector<ImagePlace> p;
    const auto add = [&](int set, Rect rect, std::function<void(Canvas&)> draw) {
        int n = 1;
        // Counts the places already added for this set, so numbers run 1, 2, 3 per set even when
        // sets were interleaved. The ninth kShapeSet entry gets number 9.
        for (const ImagePlace& q : p) n += q.set == set;
        p.push_back({set, n, rect, std::move(draw)});
    };
    // A one-pixel place at 0,0 that draws nothing. It fills a number the section does not use,
    // keeping later numbers in step.
    const auto unused = [&](int set) { add(set, Rect{0, 0, 0, 0}, [](Canvas&) {}); };

    // BB1: the shapes lit, the blocks dragged and seated.
    for (int shape = 1; shape <= 4; ++shape)
        add(kShapeSet, Rect{kShapeLightAt.x, kShapeLightAt.y, 242, 198},
            [shape](Canvas& c) { drawShapesPanel(c, shape); });
    for (int block = 1; block <= 4; ++block)
        add(kShapeSet, rectAt(kDraggedAt, kDraggedSize, kDraggedSize),
            [block](Canvas& c) { drawBlock(c, block, rectAt(kDraggedAt, kDraggedSize, kDraggedSize), true); });
    for (int block = 1; block <= 4; ++block) {
        // A seated block is drawn and grabbed only at its first target. The grabbed image fits any
        // target of the same size.
        const At at = firstTargetOf(block).image;
        add(kShapeSet, rectAt(at, kSeatedSize, kSeatedSize), [block, at](Canvas& c) { drawSeatedBlock(c, block, at); });
    }

    // BB2: the menus, the thumb, the items and the titles lit.
    add(kMenuSet, Rect{kMenu1At.x, kMenu1At.y, 555, 129}, [](Canvas& c) { drawMenu(c, 1); });
    add(kMenuSet, Rect{kMenu2At.x, kMenu2At.y, 637, 129}, [](Canvas& c) { drawMenu(c, 2); });
    add(kMenuSet, Rect{kSubmenuAt.x, kSubmenuAt.y, 637, 200}, [](Canvas& c) { drawMenu(c, 3); });
    add(kMenuSet, rectAt({kThumbX, kThumbY + 5}, 19, 14), [](Canvas& c) { drawThumb(c, {kThumbX, kThumbY + 5}); });
    const struct {
        int menu;
        At first;
        int right;
    } menus[] = {{1, kMenu1ItemAt, 552}, {2, kMenu2ItemAt, 634}, {3, kSubmenuItemAt, 634}};
    // Each item image redraws its whole menu and then lights one item. Only the item's row is
    // grabbed, so the menu behind it is never part of the image.
    for (const auto& m : menus)
        for (int item = 1; item <= kMenuItems; ++item)
            add(kMenuSet, menuItemRect(m.first, m.right, item), [m, item](Canvas& c) {
                drawMenu(c, m.menu);
                drawMenuItem(c, m.menu, item, true);
            });
    add(kMenuSet, Rect{kTitle1At.x, kTitle1At.y, 545, 38}, [](Canvas& c) { drawTitleCaption(c, 1, true); });
    add(kMenuSet, Rect{kTitle2At.x, kTitle2At.y, 631, 38}, [](Canvas& c) { drawTitleCaption(c, 2, true); });

    // BB3: the keys pressed, the keypad, the radio buttons lit, the marker,
    // the level, the knob, the buttons lit, the digits and the arrows.
    for (int key = 0; key <= kBackspaceKey; ++key)
        add(kPanelSet, keyRect(key), [key](Canvas& c) {
            drawKeypad(c);
            drawKey(c, key, true);
        });
    // Leaves the number after the backspace key empty. The whole keypad comes next.
    unused(kPanelSet);
    add(kPanelSet, rectAt(kKeypadAt, kKeypadBounds.width, kKeypadBounds.height), [](Canvas& c) { drawKeypad(c); });
    // Button 0 is the bottom one, and each further button is kRadioStep higher.
    for (int b = 0; b < kRadioButtons; ++b)
        add(kPanelSet, rectAt({kRadioX, kRadioBottomY - kRadioStep * b}, 43, 27),
            [b](Canvas& c) { drawRadioButton(c, b, true); });
    add(kPanelSet, rectAt(kMarkerStart, 23, 23), [](Canvas& c) { drawMarker(c, kMarkerStart); });
    add(kPanelSet, rectAt({kLevelX, 300}, 35, 3), [](Canvas& c) { drawLevelSlice(c, {kLevelX, 300}); });
    add(kPanelSet, rectAt({kKnobX, kKnobBottom}, 34, 22), [](Canvas& c) { drawKnob(c, {kKnobX, kKnobBottom}); });
    add(kPanelSet, Rect{kButtonAAt.x, kButtonAAt.y, 50, 292}, [](Canvas& c) { drawButtonA(c, true); });
    add(kPanelSet, Rect{kMomentaryAt.x, kMomentaryAt.y, 131, 289}, [](Canvas& c) { drawMomentary(c, true); });
    add(kPanelSet, Rect{kButtonBAt.x, kButtonBAt.y, 182, 263}, [](Canvas& c) { drawButtonB(c, true); });
    // Eleven images in total: a blank digit (-1) first, then 0 to 9, all at the rightmost digit's
    // place.
    for (int digit = -1; digit <= 9; ++digit)
        add(kPanelSet, rectAt({kDigitRightX, kDigitY}, 22, 40),
            [digit](Canvas& c) { drawDigit(c, {kDigitRightX, kDigitY}, digit); });
    add(kPanelSet, rectAt(kLeftArrowAt, 39, 13), [](Canvas& c) { drawArrowFace(c, kLeftArrow, true); });
    add(kPanelSet, rectAt(kRightArrowAt, 39, 13), [](Canvas& c) { drawArrowFace(c, kRightArrow, true); });
    add(kPanelSet, rectAt(kUpArrowAt, 19, 34), [](Canvas& c) { drawArrowFace(c, kUpArrow, true); });
    add(kPanelSet, rectAt(kDownArrowAt, 19, 34), [](Canvas& c) { drawArrowFace(c, kDownArrow, true); });

    // BB4: the bottom row's faces and lamps, the countdown, the choices.
    add(kBottomSet, Rect{kToggleOnAt.x, kToggleOnAt.y, 49, 441}, [](Canvas& c) { drawToggleFace(c, true); });
    // The released push face is 58 wide. The pressed image that follows is 59 wide, to include the
    // housing column on its left.
    add(kBottomSet, rectAt(kPushReleasedAt, 58, 34), [](Canvas& c) { drawButtonFace(c, kPushReleasedAt, false); });
    add(kBottomSet, rectAt(kPushPressedAt, 59, 34), [](Canvas& c) { drawButtonFace(c, kPushPressedAt, true); });
    add(kBottomSet, Rect{kPressurePressedAt.x, kPressurePressedAt.y, kPressurePressedAt.x + 63, 476},
        [](Canvas& c) { drawNoPressure(c); });
    add(kBottomSet, rectAt(kPushLampOnReleasedAt, 9, 7), [](Canvas& c) { drawLamp(c, kPushLampOnReleasedAt, true); });
    add(kBottomSet, rectAt(kPushLampOffReleasedAt, 9, 7),
        [](Canvas& c) { drawLamp(c, kPushLampOffReleasedAt, false); });
    // Empty places pad the set up to kCountdownImage. This only lines up if the lamp image just
    // added is number kLampOffImage.
    for (int n = kLampOffImage + 1; n < kCountdownImage; ++n) unused(kBottomSet);
    // Eleven countdown images, 0.0 to 1.0, each drawn over the pressed timed face. Only the
    // counter's 36x14 rectangle is grabbed.
    for (int tenths = 0; tenths <= 10; ++tenths)
        add(kBottomSet, rectAt(kCountdownAt, 36, 14), [tenths](Canvas& c) {
            drawButtonFace(c, kTimedPressedAt, true);
            drawCountdown(c, kCountdownAt, tenths);
        });
    // After the eleven countdown images, padding reaches kChoicePopupImage.
    for (int n = kCountdownImage + 11; n < kChoicePopupImage; ++n) unused(kBottomSet);
    add(kBottomSet, Rect{kChoicePopupAt.x, kChoicePopupAt.y, kChoicePopupAt.x + kChoiceBounds.width - 1, 479},
        [](Canvas& c) { drawChoicePopup(c); });
    for (int choice = 1; choice <= 3; ++choice)
        add(kBottomSet, rectAt(kChoiceCaptionAt, 58, 33), [choice](Canvas& c) { drawChoiceCaption(c, choice); });
    // Each lit choice is drawn over a fresh pop-up and grabbed as one 58x61 face.
    for (int choice = 1; choice <= 3; ++choice)
        add(kBottomSet, rectAt(kChoiceLitAt[size_t(choice - 1)], 58, 61), [choice](Canvas& c) {
            drawChoicePopup(c);
            drawChoiceLit(c, choice);
        });
    return p;
}

}  // namespace

// Built once, on the first call, and shared by every later call.
const std::vector<ImagePlace>& imagePlaces() {
    static const std::vector<ImagePlace> p = places();
    return p;
}

void drawImageSet(ArtScreen& s, int set) {
    setColours(s.graph);
    drawPicture(s.canvas);
    // The bare picture's planes are saved once. They are written back after every grab, so each
    // image is drawn over an untouched picture and not over the image before it.
    const auto picture = readPlanes(s.guest);
    for (const ImagePlace& p : imagePlaces()) {
        if (p.set != set) continue;
        p.draw(s.canvas);
        // The grab must come before the planes are restored, or it would capture the bare picture.
        s.grab(p.rect);
        writePlanes(s.guest, picture);
    }
}

}  // namespace vt::artwork::busybox
