// The process-control artwork as the build drew it, against the section's
// layout: every zone lies on its control as drawn (the button's released
// image in the picture, inside the zone), CONTROL2.IMG holds its 53 images
// sized for their places, the bottle strip's phases join up as the
// conveyor moves it, and CONTROL.PIC's palette gives the colours the
// section draws with their roles.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/sections/process/process_layout.h"
#include "tests/support/vga256_art_test_support.h"

namespace vt::vtshow::process {
namespace {

using vt::vtshow::testing::Pixels;
using vt::vtshow::testing::readMode19Picture;
using vt::vtshow::testing::readVga256Images;
using vt::vtshow::testing::showsImageAt;

const TouchZone& zoneOf(int button) {
    return *std::find_if(kZones.begin(), kZones.end(), [&](const TouchZone& z) { return z.value == button; });
}

TEST(ProcessArtwork, EveryZoneLiesOnItsDrawnControl) {
    const auto picture = readMode19Picture("CONTROL.PIC");
    const auto images = readVga256Images("CONTROL2.IMG");
    ASSERT_EQ(images.size(), size_t(kImageCount));
    const auto image = [&](int n) -> const Pixels& { return images[size_t(n - 1)]; };

    for (int b = kFirstImageButton; b <= kLastButton; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        const ButtonImages& at = kButtonImages[size_t(b)];
        for (int n : {at.released, at.pressed, at.disabled}) {
            const Pixels& im = image(n);
            EXPECT_TRUE(zoneOf(b).holds(at.x, at.y, at.x + im.width - 1, at.y + im.height - 1))
                << "image " << n << " reaches out of the zone";
            EXPECT_EQ(im.width, image(at.released).width) << "image " << n;
            EXPECT_EQ(im.height, image(at.released).height) << "image " << n;
        }
        EXPECT_TRUE(showsImageAt(picture.screen, image(at.released), at.x, at.y)) << "the picture's button";
    }
    // QUIT is in the picture itself: a button (none of the wall's colour)
    // inside its zone.
    EXPECT_TRUE(zoneOf(kQuitButton).holds(kQuitLeft, kQuitTop, kQuitRight, kQuitBottom));
    for (int y = kQuitTop; y <= kQuitBottom; ++y)
        for (int x = kQuitLeft; x <= kQuitRight; ++x) ASSERT_NE(picture.screen.at(x, y), kNozzleAir) << x << "," << y;
    // The countdown's digits land on START's and STOP's lamps.
    for (int b : {kStartButton, kStopButton}) {
        const ButtonImages& at = kButtonImages[size_t(b)];
        const int digitX = b == kStartButton ? kStartDigitX : kStopDigitX;
        const TouchZone lamp{int16_t(at.x), int16_t(at.x + kStartWidth - 1), int16_t(at.y),
                            int16_t(at.y + kStartHeight - 1)};
        EXPECT_TRUE(lamp.holds(digitX, kDigitY, digitX + 7, kDigitY + 7));
    }
}

TEST(ProcessArtwork, ImagesFitTheirPlacesInThePicture) {
    const auto picture = readMode19Picture("CONTROL.PIC");
    const auto images = readVga256Images("CONTROL2.IMG");
    ASSERT_EQ(images.size(), size_t(kImageCount));
    const auto image = [&](int n) -> const Pixels& { return images[size_t(n - 1)]; };
    const auto size = [&](int n) { return std::make_pair(image(n).width, image(n).height); };
    const std::pair<int, int> arrow{kArrowWidth, kArrowHeight}, machine{kStartWidth, kStartHeight};
    for (int n : {1, 2, 3, 4, 48, 49}) EXPECT_EQ(size(n), arrow) << n;
    for (int n : {5, 6, 7, 8, 50, 51}) EXPECT_EQ(size(n), machine) << n;
    for (int n : {52, 53}) EXPECT_EQ(size(n), std::make_pair(kFillWidth, kFillHeight)) << n;
    for (int n = kFirstFlameImage; n <= kPilotImage; ++n) EXPECT_EQ(size(n), std::make_pair(40, 20)) << n;

    // The picture shows the first frame of each moving part: the drive
    // wheel, the entering bottle, the belt, a flame of burner 3.
    EXPECT_TRUE(showsImageAt(picture.screen, image(kFirstWheelImage), kWheelX, kWheelY));
    EXPECT_TRUE(showsImageAt(picture.screen, image(kFirstBottleImage), kNextBottleX, kNextBottleY));
    EXPECT_TRUE(showsImageAt(picture.screen, image(kBeltImage), kBeltX, kBeltY));
    EXPECT_TRUE(showsImageAt(picture.screen, image(kFirstFlameImage + 2), kFlameX, kFlameY));
    EXPECT_EQ(image(kBeltImage).width, kStripRight + kStripShift - kBeltX + 1);

    // The bottle strip: each step puts what was saved 4 pixels further
    // right, then the next phase's image at the left; the image must go on
    // where the shifted strip leaves off (phases run 1, 3, 2).
    const int phases[] = {1, 3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        const Pixels& before = image(kFirstBottleImage - 1 + phases[i]);
        const Pixels& after = image(kFirstBottleImage - 1 + phases[i + 1]);
        ASSERT_EQ(before.width, kBottlePitch);
        for (int y = 0; y < before.height; ++y)
            for (int x = kStripLeft + kStripShift - kNextBottleX; x < after.width; ++x)
                EXPECT_EQ(after.at(x, y), before.at(x - kStripShift, y))
                    << "phase " << phases[i] << " to " << phases[i + 1] << " at " << x << "," << y;
    }
    // The nozzle fills the bottle standing under it in phase 1: the filled
    // bottles have the empty one's shape (the fullest running over it), and
    // its mouth is open where the stream falls.
    const Pixels& empty = image(kSpareImage);
    EXPECT_TRUE(showsImageAt(picture.screen, empty, kFilledX, kFilledY));
    EXPECT_EQ(empty.at(kNozzleX - kFilledX, 0), kNozzleAir);
    for (int n = kFirstFilledImage; n < kSpareImage; ++n)
        for (int y = 0; y < empty.height; ++y)
            for (int x = 0; x < empty.width; ++x) {
                const bool air = image(n).at(x, y) == kNozzleAir, overflow = image(n).at(x, y) == kProduct;
                if (empty.at(x, y) == kNozzleAir)
                    EXPECT_TRUE(air || (overflow && n == kSpareImage - 1)) << n << " at " << x << "," << y;
                else
                    EXPECT_FALSE(air) << n << " at " << x << "," << y;
            }

    // The stream: over the empty sight glass, and once the section clears
    // the glass from its top down, nothing of it is left.
    const Pixels& stream = image(kStreamImage);
    for (int y = 0; y < stream.height; ++y)
        for (int x = 0; x < stream.width; ++x) {
            const int sx = kStreamX + x, sy = kStreamY + y;
            const bool cleared = sx >= kTankLeft && sx <= kTankRight && sy >= kTankTop;
            if (cleared) EXPECT_EQ(picture.screen.at(sx, sy), kEmptyTank) << sx << "," << sy;
            else EXPECT_EQ(stream.at(x, y), picture.screen.at(sx, sy)) << sx << "," << sy;
        }
    EXPECT_LE(kStreamY + stream.height - 1, kTankBottom - int(kStreamBelowLevel));
}

TEST(ProcessArtwork, ThePalettesColoursPlayTheirRoles) {
    const auto p = readMode19Picture("CONTROL.PIC");
    ASSERT_EQ(p.dac.size(), 768u);
    const auto brightness = [&](int c) { return p.red(c) + p.green(c) + p.blue(c); };
    // The product is near white; the empty tank, the wall behind the
    // nozzle and the needle are dark; the mercury is red; the empty tube
    // is light glass; the texts' colours keep their EGA meaning.
    EXPECT_GE(brightness(kProduct), 160);
    EXPECT_LE(brightness(kEmptyTank), 50);
    EXPECT_LE(brightness(kNozzleAir), 60);
    EXPECT_LE(brightness(kNeedle), 40);
    EXPECT_GT(p.red(kMercury), 2 * (p.green(kMercury) + p.blue(kMercury)));
    EXPECT_GE(brightness(kThermoEmpty), 140);
    EXPECT_GT(p.green(kGreenBlock), p.red(kGreenBlock));
    EXPECT_GT(p.red(kRedBlock), p.green(kRedBlock));
    EXPECT_GT(p.red(kAlarmColour), p.green(kAlarmColour));
    EXPECT_EQ(brightness(kDigitColour), 3 * 63);
    EXPECT_EQ(brightness(0), 0);
    // The alarm line is written on black: its place in the picture is.
    for (int x = kAlarmX; x < kAlarmX + 8 * kAlarmCells; ++x) EXPECT_EQ(p.screen.at(x, kAlarmY), 0) << x;
}

}  // namespace
}  // namespace vt::vtshow::process
