// The home control's artwork: the layout check finds each kind of fault
// on the drawn pictures spoiled one way, and the files are what the section
// reads (two mode 18 pictures that fit the layout, 24 images each sized for
// its place, the released OK and cancel exactly as the timer screen shows
// them, lit and plain looks that differ).
#include <gtest/gtest.h>

#include "demo/sections/home/home_layout.h"
#include "lib/picture/picture_header.h"
#include "tools/artwork/sections/art_check_test_support.h"
#include "tools/artwork/sections/home_colours.h"
#include "tools/artwork/sections/home_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::home_art {
namespace {

using namespace vtshow::home;

Screen16 drawnScreen(const char* name) {
    const auto file = testing::drawnFile(name);
    const auto screen = pictureScreen16(file);
    EXPECT_TRUE(screen) << name;
    return screen ? *screen : Screen16{};
}

// Both pictures as the build drew them.
struct Fixture {
    Screen16 main = drawnScreen("HOMEBCK1.PIC"), timer = drawnScreen("HOMEBCK2.PIC");
    std::vector<std::string> check() const {
        std::vector<std::string> problems = mainScreenProblems(main);
        for (const std::string& p : timerScreenProblems(timer)) problems.push_back(p);
        return problems;
    }
};

TEST(HomeArtCheckTest, FindsEachFault) {
    testing::expectEachFaultFound<Fixture>({
        {"the exit button left off", [](Fixture& f) { f.main.fill(Rect{0, 347, 180, 392}, kWall); },
         "zone 19 (0-180, 347-392) is off its control: 100% bare wall, its middle too"},
        {"a light's panel a third short", [](Fixture& f) { f.main.fill(Rect{0, 179, 232, 210}, kWall); },
         "zone 3 (0-232, 179-255) is off its control: 45% bare wall"},
        {"the middle of Saturday bare", [](Fixture& f) { f.main.fill(Rect{570, 430, 590, 450}, kWall); },
         "zone 18 (517-639, 401-479) is off its control: 8% bare wall, its middle too"},
        {"a mark where the hands turn", [](Fixture& f) { f.main.set(478, 120, kShadow); },
         "the wall clock's face has 1 pixels the hands would wipe"},
        {"the off clock's face spoiled", [](Fixture& f) { f.timer.fill(Rect{470, 180, 471, 181}, kBrass); },
         "the off clock's face has 4 pixels the hands would wipe"},
        {"OK's button left off", [](Fixture& f) { f.timer.fill(Rect{0, 347, 164, 397}, kWall); },
         "zone 1 (0-164, 347-397) is off its control"},
        {"a mark on the period's plate", [](Fixture& f) { f.timer.set(kPeriodPlate.right, kPeriodPlate.bottom, 0); },
         "the period's plate has 1 pixels not of its colour"},
        {"the exit button drawn below its zone", [](Fixture& f) { f.main.fill(Rect{10, 393, 170, 396}, kRed); },
         "644 pixels drawn outside every zone, within 10-170, 393-396"},
        {"something on the wall beside the clocks", [](Fixture& f) { f.timer.fill(Rect{20, 343, 29, 345}, kPanel); },
         "30 pixels drawn outside every zone, within 20-29, 343-345"},
    });
}

TEST(HomeArtFilesTest, ThePicturesAreMode18WithTheirOwnColours) {
    for (const char* name : {"HOMEBCK1.PIC", "HOMEBCK2.PIC"}) {
        SCOPED_TRACE(name);
        const auto pic = testing::drawnFile(name);
        ASSERT_GE(pic.size(), picture::kHeaderBytes);
        picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.data(), picture::kHeaderBytes));
        EXPECT_EQ(h.mode(), 18);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(h.bytes()[picture::kPalette + size_t(i)], i) << "palette register " << i;
    }
}

TEST(HomeArtFilesTest, EveryImageIsSizedForItsPlace) {
    const auto images = images16(testing::drawnFile("HOMEOVLY.IMG"));
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), size_t(kImageCount));
    const auto image = [&](int n) -> const Image16& { return (*images)[size_t(n - 1)]; };
    for (int n = 1; n <= kImageCount; ++n) {
        EXPECT_EQ(image(n).width, ImageSize(n).width) << "image " << n;
        EXPECT_EQ(image(n).height, ImageSize(n).height) << "image " << n;
    }
    // Lit and plain look different; OK and cancel released are the timer
    // screen's own buttons, pressed they are not.
    const auto differ = [&](int a, int b) { return image(a).colour != image(b).colour; };
    EXPECT_TRUE(differ(kAmLit, kAmUnlit));
    EXPECT_TRUE(differ(kPmLit, kPmUnlit));
    EXPECT_TRUE(differ(kAmLit, kPmLit));
    EXPECT_TRUE(differ(kLightOn, kLightOff));
    for (int d = 1; d <= kDays; ++d) EXPECT_TRUE(differ(kDayLitBase + d, kDayPlainBase + d)) << "day " << d;
    const Screen16 timer = drawnScreen("HOMEBCK2.PIC");
    const auto shows = [&](const Image16& im, Place at) {
        Screen16 s = timer;
        put(s, at.x, at.y, im);
        return s.colour == timer.colour;
    };
    EXPECT_TRUE(shows(image(kOkReleased), kOkPlace));
    EXPECT_TRUE(shows(image(kCancelReleased), kCancelPlace));
    EXPECT_FALSE(shows(image(kOkPressed), kOkPlace));
    EXPECT_FALSE(shows(image(kCancelPressed), kCancelPlace));
    // The plain days are the timer picture's own.
    for (int d = 1; d <= kDays; ++d)
        EXPECT_TRUE(shows(image(kDayPlainBase + d), {kWeekdayX[size_t(d - 1)], kWeekdayY})) << "day " << d;
}

}  // namespace
}  // namespace vt::artwork::home_art
