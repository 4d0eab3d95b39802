/*
 * Checks a drawn showcase picture and a set of image sizes against the layout's zones, gathering
 * one message per problem instead of stopping at the first. colourPicture turns four bit planes
 * into one colour number a pixel; zoneProblems hands that picture and a size lookup to a Checker.
 * The Checker first measures how much of each main-window zone is bare surface; then the top,
 * middle and bottom row checks ask it whether each image lies inside, is centred in or covers its
 * zone. An image the lookup lacks is reported once, and its placement test is skipped.
 */
#include "tools/artwork/sections/showcase/zone_check.h"

#include <algorithm>
#include <span>

#include "demo/sections/showcase/showcase_layout.h"
#include "tools/artwork/sections/showcase/busybox_kit.h"

namespace vt::artwork::busybox {

using namespace vtshow::showcase;
using vtshow::TouchZone;

namespace {

// Zones are clipped to this before any pixel is read, so a zone reaching past the edge never reads
// outside the picture.
constexpr Rect kScreen{0, 0, 639, 479};
// How much of a zone may lie on the bare surface.
constexpr double kShapeSurfaceShare = 0.5, kSurfaceShare = 0.1;

// Writes a rect as left-right x top-bottom, for example 10-20 x 5-8.
std::string text(const Rect& r) {
    return std::to_string(r.left) + "-" + std::to_string(r.right) + " x " + std::to_string(r.top) + "-" +
           std::to_string(r.bottom);
}

// Clamps each edge to the screen; a rect lying wholly off screen comes out with left above right
// or top above bottom.
Rect clipped(const Rect& r) {
    return {std::max(r.left, kScreen.left), std::max(r.top, kScreen.top), std::min(r.right, kScreen.right),
            std::min(r.bottom, kScreen.bottom)};
}

// The centre is found by integer division and the bounds are inclusive: an image spanning 10-19
// has centre x 14.
bool centreIn(const Rect& r, const Rect& zone) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return cx >= zone.left && cx <= zone.right && cy >= zone.top && cy <= zone.bottom;
}

// Inclusive edges, so two rects that share only a border row or column count as overlapping.
bool overlaps(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Keeps the picture and the size lookup by reference, so both must outlive it; every check appends
// to problems_ and none throws.
class Checker {
public:
    Checker(const ColourPicture& picture, const ImageSizes& sizes) : picture_(picture), sizes_(sizes) {}

    // Callable only on an rvalue; it moves the list out, so it is the last call made on the
    // Checker.
    std::vector<std::string> problems() && { return std::move(problems_); }

    // The main window's zones on drawn controls.
    void surface() {
        // Each zone's share is its surface-coloured pixels over width() * height() of the clipped
        // rect. With 150 bare pixels of 1000 the share is 0.15: a shape zone passes and any other
        // zone is reported.
        for (const TouchZone& z : kMainZones) {
            const Rect r = clipped(rectOf(z));
            int bare = 0;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x) bare += picture_.at(x, y) == kSurface;
            const double share = double(bare) / (r.width() * r.height());
            if (share > (z.kind == kShapeKind ? kShapeSurfaceShare : kSurfaceShare))
                report(name(z) + " lies " + std::to_string(int(share * 100)) + "% on the bare surface");
        }
    }

    // Where image `image` of `set` at `at` lies; nothing (reported) when
    // the set has no such image.
    std::optional<Rect> image(int set, int image, At at) {
        // The rect takes its size from sizes_ and puts its top left at at.
        const auto size = sizes_(set, image);
        if (!size) {
            report("image " + std::to_string(image) + " of set " + std::to_string(set) + " is missing");
            return std::nullopt;
        }
        return rectAt(at, size->width, size->height);
    }

    // The image lies inside the zone.
    void inside(int set, int n, At at, const Rect& zone, const std::string& what) {
        // Passes when the zone holds the whole image; a missing image has already been reported by
        // image() and adds nothing here.
        const auto r = image(set, n, at);
        if (r && !Rect(zone).contains(*r)) report(what + ": image " + label(set, n, *r) + " is not inside " + text(zone));
    }
    // The image's centre lies in the zone.
    void centred(int set, int n, At at, const Rect& zone, const std::string& what) {
        const auto r = image(set, n, at);
        if (r && !centreIn(*r, zone)) report(what + ": image " + label(set, n, *r) + " is not centred in " + text(zone));
    }
    // The zone lies inside the image.
    void covers(int set, int n, At at, const Rect& zone, const std::string& what) {
        const auto r = image(set, n, at);
        // Only the zone's on-screen part has to lie under the image.
        if (r && !r->contains(clipped(zone))) report(what + ": image " + label(set, n, *r) + " does not cover " + text(zone));
    }
    void report(const std::string& problem) { problems_.push_back(problem); }

private:
    // The tests search messages for this wording, for example kind 4, value 16.
    static std::string name(const TouchZone& z) {
        return "zone of kind " + std::to_string(z.kind) + ", value " + std::to_string(z.value) + " (" +
               text(rectOf(z)) + ")";
    }
    static std::string label(int set, int n, const Rect& r) {
        return std::to_string(set) + "/" + std::to_string(n) + " at " + text(r);
    }

    const ColourPicture& picture_;
    const ImageSizes& sizes_;
    std::vector<std::string> problems_;
};

// Returns the first main-window zone with this kind and value, or a default Rect when none
// matches.
Rect mainZone(uint8_t kind, uint8_t value) {
    for (const TouchZone& z : kMainZones)
        if (z.kind == kind && z.value == value) return rectOf(z);
    return {};
}

// Pop-up zones are held relative to their window's origin; this shifts them to screen coordinates.
// zone must be a valid index into the window's zones.
Rect popupZone(int window, int zone) {
    const vtshow::WindowSpec& w = kWindows[window];
    const TouchZone& z = w.zones[size_t(zone)];
    return {w.bounds.originX + z.x1, w.bounds.originY + z.y1, w.bounds.originX + z.x2, w.bounds.originY + z.y2};
}

At below(At at, int step) { return {at.x, at.y + step}; }

void checkTopRow(Checker& c) {
    for (int shape = 1; shape <= 4; ++shape)
        for (const TouchZone& z : kMainZones)
            if (z.kind == kShapeKind && z.value == shape) {
                // The lit shape image sits at kShapeLightAt, so only the part of the zone from
                // that column rightward has to be under it.
                Rect lit = rectOf(z);
                lit.left = std::max(lit.left, kShapeLightAt.x);
                c.covers(kShapeSet, shape, kShapeLightAt, lit, "shape " + std::to_string(shape));
            }
    for (int block = 1; block <= 4; ++block) {
        // Each dragged image is measured at the origin; a side no longer than kBlockGrip puts the
        // grip off the image and is reported.
        const auto r = c.image(kShapeSet, kDraggedBlockImage + block, {0, 0});
        if (r && (r->width() <= kBlockGrip || r->height() <= kBlockGrip))
            c.report("block " + std::to_string(block) + ": the finger's grip is off its dragged image");
    }
    // Target t's seated image is kSeatedBlockImage + t.block, placed at t.image; it must cover the
    // drag zone whose value is t.value.
    for (const Target& t : kTargets)
        c.covers(kShapeSet, kSeatedBlockImage + t.block, t.image, mainZone(kDragKind, t.value),
                 "target " + std::to_string(t.value));

    c.centred(kMenuSet, kTitle1Image, kTitle1At, mainZone(kTitleKind, 1), "title 1");
    c.centred(kMenuSet, kTitle2Image, kTitle2At, mainZone(kTitleKind, 2), "title 2");
    // Each row pairs a menu's pop-up window with the image and position of the menu and of its
    // items.
    const struct {
        int window, image;
        At at;
        int itemImage;
        At itemAt;
    } menus[] = {{kMenu1Window, kMenu1Image, kMenu1At, kMenu1ItemImage, kMenu1ItemAt},
                 {kMenu2Window, kMenu2Image, kMenu2At, kMenu2ItemImage, kMenu2ItemAt},
                 {kSubmenuWindow, kSubmenuImage, kSubmenuAt, kSubmenuItemImage, kSubmenuItemAt}};
    for (const auto& m : menus) {
        const auto menu = c.image(kMenuSet, m.image, m.at);
        // Every pop-up zone must touch the menu image; when the menu image is missing this is
        // skipped, but its items are still checked.
        for (int zone = 0; zone < int(kWindows[m.window].zones.size()); ++zone)
            if (menu && !overlaps(*menu, popupZone(m.window, zone)))
                c.report("menu window " + std::to_string(m.window) + ": zone " + std::to_string(zone) + " is off its menu");
        // Item k sits kMenuItemStep * k below itemAt, uses image itemImage + k and must be centred
        // in pop-up zone k - 1.
        for (int item = 1; item <= kMenuItems; ++item)
            c.centred(kMenuSet, m.itemImage + item, below(m.itemAt, kMenuItemStep * item), popupZone(m.window, item - 1),
                      "menu window " + std::to_string(m.window) + " item " + std::to_string(item));
    }
    // By the same item k to zone k - 1 rule, zone 4 is item 5's zone in menu 2's window.
    c.centred(kMenuSet, kSubmenuOpenImage, kSubmenuOpenAt, popupZone(kMenu2Window, 4), "the submenu's item");

    const Rect bar = mainZone(kListKind, kScrollBar);
    // ThumbTop gives the thumb's top for the two views; both places must stay inside the scroll
    // bar's zone.
    for (const ListView v : {ListView{1, 1}, ListView{kListLastFirst, kListRows}})
        c.inside(kMenuSet, kThumbImage, {kThumbX, ThumbTop(v)}, bar, "scroll thumb");
    for (int row = 1; row <= kListRows; ++row) {
        // A row's text is taken as 17 characters 8 pixels wide: a 136 x 8 box at the row's text
        // position.
        const Rect text = rectAt({kListTextX, kListTextY + kListRowStep * row}, 8 * 17, 8);
        if (!mainZone(kListKind, uint8_t(row)).contains(text)) c.report("list row " + std::to_string(row) + " is off its zone");
    }
}

void checkMiddleRow(Checker& c) {
    const auto control = [](int value) { return mainZone(kControlKind, uint8_t(value)); };
    c.inside(kPanelSet, kButtonAImage, kButtonAAt, control(kButtonA), "button A");
    c.inside(kPanelSet, kMomentaryImage, kMomentaryAt, control(kMomentary), "momentary button");
    c.inside(kPanelSet, kButtonBImage, kButtonBAt, control(kButtonB), "button B");
    // Every place of the display, counted from the right kDigitStep apart, must hold each digit
    // image from the blank one through kDigitImage + 9.
    for (int i = 0; i < kDisplayDigits; ++i)
        for (int n = kBlankDigitImage; n <= kDigitImage + 9; ++n)
            c.inside(kPanelSet, n, {kDigitRightX - kDigitStep * i, kDigitY}, control(kNumberDisplay), "display");
    for (int zone = 0; zone < int(std::size(kKeypadZones)); ++zone)
        c.covers(kPanelSet, kKeypadImage, kKeypadAt, popupZone(kKeypadWindow, zone), "keypad");
    for (int key = 0; key <= kBackspaceKey; ++key) {
        const At o = kKeyOffsets[size_t(key)];
        // Key 0 uses zone 9 and the backspace key zone 10; keys 1 up to kBackspaceKey - 1 use zone
        // key - 1, so key 1 uses zone 0.
        const int zone = key == 0 ? 9 : key == kBackspaceKey ? 10 : key - 1;
        c.centred(kPanelSet, kKeyImage + key, {kKeypadAt.x + o.x, kKeypadAt.y + o.y}, popupZone(kKeypadWindow, zone),
                 "key " + std::to_string(key));
    }
    // Button b sits kRadioStep * b above button 0, the lowest one, and its zone value is
    // kRadioFirst + b.
    for (int b = 0; b < kRadioButtons; ++b)
        c.inside(kPanelSet, kRadioImage + b, {kRadioX, kRadioBottomY - kRadioStep * b}, control(kRadioFirst + b),
                 "radio button " + std::to_string(b));
    // The knob is tried at both ends of its travel, the marker at two opposite corners of the pad.
    for (int top : {kKnobTop, kKnobBottom}) c.inside(kPanelSet, kKnobImage, {kKnobX, top}, control(kSlider), "knob");
    for (At at : {At{kPadLeft, kPadTop}, At{kPadRight, kPadBottom}})
        c.inside(kPanelSet, kMarkerImage, at, control(kPad), "marker");
    c.inside(kPanelSet, kLeftArrowImage, kLeftArrowAt, control(kLeftArrow), "left arrow");
    c.inside(kPanelSet, kRightArrowImage, kRightArrowAt, control(kRightArrow), "right arrow");
    c.inside(kPanelSet, kUpArrowImage, kUpArrowAt, control(kUpArrow), "up arrow");
    c.inside(kPanelSet, kDownArrowImage, kDownArrowAt, control(kDownArrow), "down arrow");
    for (int k = 0; k < int(kDials.size()); ++k) {
        const Dial& d = kDials[size_t(k)];
        // The needle's reach is a box round the dial's centre, one pixel past the larger of a and
        // c across and of b and d down: with a = 20 and c = 15 it runs 21 either side.
        const int rx = std::max(d.a, d.c) + 1, ry = std::max(d.b, d.d) + 1;
        const Rect reach{d.centre.x - rx, d.centre.y - ry, d.centre.x + rx, d.centre.y + ry};
        if (!control(kDial1 + k).contains(reach)) c.report("dial " + std::to_string(k + 1) + ": its needle leaves its zone");
    }
}

void checkBottomRow(Checker& c) {
    const auto button = [](int value) { return mainZone(kBottomKind, uint8_t(value)); };
    c.inside(kBottomSet, kToggleOnImage, kToggleOnAt, button(kBottomToggle), "toggle");
    c.inside(kBottomSet, kPressedImage, kMomentaryPressedAt, button(kBottomMomentary), "momentary");
    c.inside(kBottomSet, kLampOnImage, kMomentaryLampAt, button(kBottomMomentary), "momentary's lamp");
    c.inside(kBottomSet, kPressedImage, kPushPressedAt, button(kPushOnOff), "push on, push off");
    c.inside(kBottomSet, kReleasedImage, kPushReleasedAt, button(kPushOnOff), "push on, push off");
    // Both lamp images are tried at every lamp position, so either lamp state fits with either
    // button state.
    for (At at : {kPushLampOnPressedAt, kPushLampOffPressedAt, kPushLampOnReleasedAt, kPushLampOffReleasedAt})
        for (int lamp : {kLampOnImage, kLampOffImage})
            c.inside(kBottomSet, lamp, at, button(kPushOnOff), "push on, push off's lamp");
    for (int choice = 1; choice <= 3; ++choice)
        c.inside(kBottomSet, kChoiceCaptionImage + choice, kChoiceCaptionAt, button(kChoiceButton), "choice button");
    c.inside(kBottomSet, kPressedImage, kTimedPressedAt, button(kTimedButton), "timed button");
    c.inside(kBottomSet, kReleasedImage, kTimedReleasedAt, button(kTimedButton), "timed button");
    for (At at : {kTimedLampPressedAt, kTimedLampReleasedAt})
        for (int lamp : {kLampOnImage, kLampOffImage}) c.inside(kBottomSet, lamp, at, button(kTimedButton), "timed lamp");
    // The eleven countdown images, kCountdownImage + 0 through + 10, share one position.
    for (int tenths = 0; tenths <= 10; ++tenths)
        c.inside(kBottomSet, kCountdownImage + tenths, kCountdownAt, button(kTimedButton), "countdown");
    c.inside(kBottomSet, kPressedImage, kPressurePressedAt, button(kPressureMeter), "pressure meter");
    c.inside(kBottomSet, kNoPressureImage, kPressurePressedAt, button(kPressureMeter), "pressure meter's cover");
    // The number is taken as three characters 16 pixels wide: a 48 x 16 box.
    const Rect number = rectAt(kPressureTextAt, 3 * 16, 16);
    if (!button(kPressureMeter).contains(number)) c.report("the pressure's number is off its button");
    for (int zone = 0; zone < int(std::size(kChoiceZones)); ++zone) {
        c.covers(kBottomSet, kChoicePopupImage, kChoicePopupAt, popupZone(kChoiceWindow, zone), "choice pop-up");
        // Choice zone k, counting from 0, takes lit image kChoiceLitImage + k + 1 at its own
        // position.
        c.centred(kBottomSet, kChoiceLitImage + zone + 1, kChoiceLitAt[size_t(zone)], popupZone(kChoiceWindow, zone),
                  "choice " + std::to_string(zone + 1));
    }
}

}  // namespace

// Pixel i reads bit 7 - i % 8 of byte i / 8 in each plane, so the leftmost pixel is the high bit,
// and plane p sets bit p of the colour; pixel 9, for example, reads bit 6 of byte 1. A plane too
// short to reach a byte leaves that bit 0, so four empty planes give colour 0 everywhere.
ColourPicture colourPicture(const std::array<std::vector<uint8_t>, 4>& planes) {
    ColourPicture p;
    p.colours.resize(640 * 480);
    for (size_t i = 0; i < p.colours.size(); ++i) {
        const size_t byte = i / 8;
        const int bit = 7 - int(i % 8);
        uint8_t colour = 0;
        for (int plane = 0; plane < 4; ++plane)
            if (byte < planes[size_t(plane)].size() && planes[size_t(plane)][byte] >> bit & 1) colour |= uint8_t(1 << plane);
        p.colours[i] = colour;
    }
    return p;
}

std::vector<std::string> zoneProblems(const ColourPicture& picture, const ImageSizes& sizes) {
    Checker c(picture, sizes);
    // The surface check runs first and the row checks after it, and the messages keep that order.
    c.surface();
    checkTopRow(c);
    checkMiddleRow(c);
    checkBottomRow(c);
    return std::move(c).problems();
}

}  // namespace vt::artwork::busybox
