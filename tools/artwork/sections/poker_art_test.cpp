// Video poker's artwork: the layout check finds each kind of fault on a
// plain table of outlined controls, and the files are what the section
// reads (a mode 18 picture whose zones lie on their drawn controls; 52 and
// 49 images, each the size of the place it is put, the buttons' looks
// changing their button and nothing beside it).
#include <gtest/gtest.h>

#include <string>

#include "demo/sections/poker/poker_layout.h"
#include "lib/picture/picture_header.h"
#include "tools/artwork/sections/art_check_test_support.h"
#include "tools/artwork/sections/poker_colours.h"
#include "tools/artwork/sections/poker_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::poker_art {
namespace {

// The fixture's colours are 0 for every outline, 3 for the background and 1 for anything else
// drawn. Colour 1 is neither the outline nor bare, so any pixel of it inside a zone counts as
// drawn beside that zone's controls.
constexpr int kOutline = 0, kBack = 3, kDrawn = 1;
// Only the background is bare table here, so an outline or a colour-1 pixel lying in a zone
// outside its controls is reported.
constexpr std::array<int, 1> kBare{kBack};

// Every drawn control a black frame on a plain background.
struct Fixture {
    Screen16 picture;
    // Each Fixture gets its own list, so a case can move one control's rectangle without changing
    // any other case's controls.
    std::vector<Control> controls = pokerControls();
    Fixture() {
        // The whole 640x480 screen is filled first; then only controls with `drawn` set get a
        // frame, so hold markers and draw stay unoutlined.
        picture.fill(Rect{0, 0, 639, 479}, kBack);
        for (const Control& c : controls)
            if (c.drawn) outline(c.rect);
    }
    // Draws a one-pixel frame on the rectangle's inclusive edge, so every edge pixel the check
    // counts becomes the outline colour.
    void outline(const Rect& r) {
        for (int x = r.left; x <= r.right; ++x) picture.set(x, r.top, kOutline), picture.set(x, r.bottom, kOutline);
        for (int y = r.top; y <= r.bottom; ++y) picture.set(r.left, y, kOutline), picture.set(r.right, y, kOutline);
    }
    // Throws if no control has the name, so a renamed control makes the case fail loudly rather
    // than change nothing.
    Control& named(const std::string& name) {
        for (Control& c : controls)
            if (c.name == name) return c;
        throw std::logic_error(name);
    }
    std::vector<std::string> check() const { return checkPokerLayout(picture, controls, kOutline, kBare); }
};

TEST(PokerArtCheckTest, FindsEachFault) {
    // Each case names a fault, the change to a fresh Fixture that makes it, and the message it
    // must produce. For card 3, 110x145, clearing it leaves 2*110+2*145-4 = 506 edge pixels
    // undrawn. The wider frame's right column at x 110 puts 50 pixels in the ring. The 10x10
    // square is 100 pixels.
    testing::expectEachFaultFound<Fixture>({
        {"a card not drawn", [](Fixture& f) { f.picture.fill(cardRect(3), kBack); },
         "card 3 at 264-373, 217-361: 506 pixels of its edge not drawn"},
        {"a button drawn a pixel wider", [](Fixture& f) { f.outline(Rect{30, 419, 110, 468}); },
         "bet one less at 30-109, 419-468: 50 pixels of outline just outside it"},
        {"a button drawn off its place", [](Fixture& f) {
             // Cash out's 100x50 edge has 296 pixels. The moved frame's right column crosses its
             // top edge at (619, 419) and its bottom row crosses its left edge at (530, 459), so
             // 294 remain undrawn.
             f.picture.fill(buttonRect(kCashButton), kBack);
             f.outline(Rect{520, 410, 619, 459});
         },
         "cash out at 530-629, 419-468: 294 pixels of its edge not drawn"},
        {"a control beyond its zone", [](Fixture& f) { f.named("deal").rect = Rect{400, 419, 479, 468}; },
         "zone 414-517, 406-479 does not hold deal at 400-479, 419-468"},
        {"a control under another zone", [](Fixture& f) { f.named("hold marker 2").rect = Rect{125, 363, 204, 391}; },
         "zone 0-132, 217-405 reaches onto hold marker 2"},
        {"something else drawn in a zone", [](Fixture& f) { f.picture.fill(Rect{20, 380, 29, 389}, kDrawn); },
         "zone 0-132, 217-405 lies on 100 pixels drawn beside its controls"},
    });
}

// Inclusive rectangle an image covers when put at (x, y); an 8-wide image at x 10 spans 10-17.
Rect rectAt(int x, int y, const Image16& im) { return {x, y, x + im.width - 1, y + im.height - 1}; }

TEST(PokerArtFilesTest, ThePictureShowsEveryZonesControl) {
    const auto pic = testing::drawnFile("POKER.PIC");
    // The header view takes exactly kHeaderBytes from the file's start, so a shorter file must
    // stop the test first.
    ASSERT_GE(pic.size(), picture::kHeaderBytes);
    picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.data(), picture::kHeaderBytes));
    EXPECT_EQ(h.mode(), 18);
    const auto screen = pictureScreen16(pic);
    ASSERT_TRUE(screen);
    EXPECT_EQ(checkPokerLayout(*screen, pokerControls(), kInk, kBareTable), std::vector<std::string>{});
}

TEST(PokerArtFilesTest, EachImageIsTheSizeOfItsPlace) {
    const auto cards = images16(testing::drawnFile("POKER2.IMG"));
    const auto table = images16(testing::drawnFile("POKER3.IMG"));
    ASSERT_TRUE(cards && table);
    ASSERT_EQ(cards->size(), size_t(kSet1Images));
    ASSERT_EQ(table->size(), size_t(kSet2Images));
    // Image numbers count from 1, so image n is element n-1 of its file.
    const auto one = [&](int image) -> const Image16& { return (*cards)[size_t(image - 1)]; };
    const auto two = [&](int image) -> const Image16& { return (*table)[size_t(image - 1)]; };
    const auto sized = [](const Image16& im, int w, int h) { return im.width == w && im.height == h; };

    // The buttons' looks cover their button exactly.
    for (int b = 1; b <= kButtons; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        const Rect r = buttonRect(b);
        EXPECT_TRUE(sized(one(button(b).pressed), r.width(), r.height()));
        EXPECT_TRUE(sized(one(button(b).disabled), r.width(), r.height()));
    }
    EXPECT_TRUE(sized(one(kDrawLookImage), buttonRect(kDrawButton).width(), buttonRect(kDrawButton).height()));
    EXPECT_TRUE(sized(one(kBannerImage), kBannerWidth, kBannerHeight));
    // A card's face and back cover the card; its parts lie inside it.
    EXPECT_TRUE(sized(one(kBlankFaceImage), kCardWidth, kCardHeight));
    EXPECT_TRUE(sized(one(kCardBackImage), kCardWidth, kCardHeight));
    const Rect card = cardRect(1);
    const auto inside = [&](const CardPart& p, int image) {
        SCOPED_TRACE("image " + std::to_string(image));
        EXPECT_TRUE(sized(one(image), p.width, p.height));
        // A part must lie one pixel in from every side of card 1, so it never covers the card's
        // outline.
        const Rect insideBorder{card.left + 1, card.top + 1, card.right - 1, card.bottom - 1};
        EXPECT_TRUE(insideBorder.contains(rectAt(card.left + p.dx, card.top + p.dy, one(image))));
    };
    for (int s = 0; s < 4; ++s) inside(kTopSuit, kTopSuitImage + s), inside(kBottomSuit, kBottomSuitImage + s);
    for (int v = 0; v < 13; ++v) inside(kTopValue, kTopValueImage + v), inside(kBottomValue, kBottomValueImage + v);
    // Only face picture offsets 9 to 11 are checked.
    for (int v = 9; v <= 11; ++v) inside(kFacePicture, kFaceImage + v);
    // The pay table, the meters and the hint.
    for (int k = 1; k <= kCategories; ++k) {
        // Pay table labels are numbered from kLabelImage + 1, one lit and one unlit per category.
        EXPECT_TRUE(sized(two(kLabelImage + k), kLabelWidth, kRowHeight));
        EXPECT_TRUE(sized(two(kLitLabelImage + k), kLabelWidth, kRowHeight));
    }
    for (int d = 0; d < 10; ++d) {
        EXPECT_TRUE(sized(two(kLitDigitImage + d), kDigitWidth, kDigitHeight));
        EXPECT_TRUE(sized(two(kDigitImage + d), kDigitWidth, kDigitHeight));
        EXPECT_TRUE(sized(two(kLargeDigitImage + d), kLargeDigitWidth, kLargeDigitHeight));
    }
    EXPECT_TRUE(sized(two(kHintImage), kHintWidth, kHintHeight));
    // The large digits sit on the meters' own colour, inside their bars.
    for (int d = 0; d < 10; ++d) EXPECT_EQ(two(kLargeDigitImage + d).at(0, 0), kMeterColour);
    EXPECT_EQ(kCreditsMeter.bar.height(), kLargeDigitHeight);
}

TEST(PokerArtFilesTest, AButtonsLooksChangeItAndNothingBeside) {
    const auto screen = pictureScreen16(testing::drawnFile("POKER.PIC"));
    const auto cards = images16(testing::drawnFile("POKER2.IMG"));
    ASSERT_TRUE(screen && cards);
    for (int b = kLessButton; b <= kCashButton; ++b)
        for (int image : {int(button(b).pressed), int(button(b).disabled)}) {
            SCOPED_TRACE("button " + std::to_string(b) + ", image " + std::to_string(image));
            // Each image goes onto a fresh copy, so pixels are compared against the untouched
            // picture.
            Screen16 shown = *screen;
            put(shown, button(b).x, button(b).y, (*cards)[size_t(image - 1)]);
            // Counts the pixels the image changes; an image that repeats the picture's own look
            // would fail the later minimum of 200.
            int changed = 0;
            for (int y = 0; y < Screen16::kHeight; ++y)
                for (int x = 0; x < Screen16::kWidth; ++x)
                    if (shown.at(x, y) != screen->at(x, y)) {
                        // The first changed pixel outside the button ends the whole test.
                        ASSERT_TRUE(buttonRect(b).contains(Rect{x, y, x, y}));
                        ++changed;
                    }
            // The draw button's looks go over the DRAW look, not the picture's DEAL.
            EXPECT_GT(changed, 200);
        }
}

}  // namespace
}  // namespace vt::artwork::poker_art
