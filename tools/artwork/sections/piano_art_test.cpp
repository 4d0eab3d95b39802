// The piano's artwork: the layout check finds each kind of fault on a plain
// keyboard made from the zones, and the files are what the section reads (a
// mode 18 picture whose keys lie on their zones, 28 images that show each
// key pressed, put where the key table says, changing nothing else).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "demo/sections/piano/piano_keys.h"
#include "lib/picture/picture_header.h"
#include "tools/artwork/sections/art_check_test_support.h"
#include "tools/artwork/sections/piano_colours.h"
#include "tools/artwork/sections/piano_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::piano_art {
namespace {

using namespace vtshow::piano;

// The first column of key k's full-width zone (its parting line).
int firstColumn(int key) {
    for (const TouchZone& z : kKeyZones)
        if (z.kind == kKeyKind && z.value == key && z.y2 == kKeysBottom) return z.x1;
    return -1;
}

// Every key a flat colour on its zones, a parting line on each white key's
// first column; key k's images show key showing[k - 1] pressed (darker from
// row 222 down; 0: nothing).
struct Fixture {
    Screen16 picture;
    std::array<int, kKeys> showing{};
    Fixture() {
        for (int y = kKeysTop; y <= kKeysBottom; ++y)
            for (int x = 0; x < 640; ++x) {
                const int k = keyAt(x, y);
                const bool line = x == firstColumn(k) && x > 0;
                picture.set(x, y, kPianoKeys[size_t(k - 1)].black ? kBlackFace : line ? kParting : kIvory);
            }
        for (int k = 1; k <= kKeys; ++k) showing[size_t(k - 1)] = k;
    }
    std::vector<std::string> check() const {
        std::array<Screen16, kKeys> pressed;
        for (int k = 1; k <= kKeys; ++k) {
            Screen16& p = pressed[size_t(k - 1)];
            p = picture;
            const int key = showing[size_t(k - 1)];
            if (!key) continue;
            for (const TouchZone& z : kKeyZones)
                if (z.kind == kKeyKind && z.value == key)
                    p.fill(Rect{z.x1, std::max<int>(z.y1, 222), z.x2, z.y2},
                           kPianoKeys[size_t(key - 1)].black ? kBlackDark : kPressedIvory);
        }
        return checkPianoLayout(picture, pressed, kKeyColours);
    }
};

TEST(PianoArtCheckTest, FindsEachFault) {
    testing::expectEachFaultFound<Fixture>({
        {"a black key two pixels too wide", [](Fixture& f) { f.picture.fill(Rect{67, 212, 68, 330}, kBlackFace); },
         "key 4's zone 67-88, 212-330 has 238 pixels not of a white key"},
        {"a black key short of its zone", [](Fixture& f) { f.picture.fill(Rect{89, 325, 117, 330}, kIvory); },
         "key 5's zone 89-117, 212-330 has 174 pixels not of a black key"},
        {"no line between two white keys", [](Fixture& f) { f.picture.fill(Rect{100, 331, 100, 411}, kIvory); },
         "key 6's zone 100-143, 331-411: no line parting it"},
        {"the line a pixel off", [](Fixture& f) { f.picture.fill(Rect{100, 331, 100, 411}, kIvory), f.picture.fill(Rect{101, 331, 101, 411}, kParting); },
         "key 6's zone 100-143, 331-411: a parting line inside the key at x 101"},
        {"a key's images showing its neighbour", [](Fixture& f) { f.showing[8] = 10; },
         "key 9's images change 3161 pixels outside its zones"},
        {"a key's images changing nothing", [](Fixture& f) { f.showing[25] = 0; },
         "key 26's images change only 0 pixels"},
        {"a white key drawn longer than its zone", [](Fixture& f) { f.picture.fill(Rect{101, 412, 142, 414}, kIvory); },
         "126 pixels of a key's face beyond the keys' zones, the first on row 412"},
    });
}

TEST(PianoArtFilesTest, TheKeysLieOnTheirZonesAndTheImagesPressEachKeyAlone) {
    const auto pic = testing::drawnFile("PIANO.PIC");
    ASSERT_GE(pic.size(), picture::kHeaderBytes);
    picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.data(), picture::kHeaderBytes));
    EXPECT_EQ(h.mode(), 18);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h.bytes()[picture::kPalette + size_t(i)], i) << "palette register " << i;
    const auto screen = pictureScreen16(pic);
    const auto images = images16(testing::drawnFile("PIANO.IMG"));
    ASSERT_TRUE(screen && images);
    ASSERT_EQ(images->size(), size_t(kPianoImageCount));
    // Each key's images put as the section puts them.
    std::array<Screen16, kKeys> pressed;
    for (int k = 1; k <= kKeys; ++k) {
        pressed[size_t(k - 1)] = *screen;
        for (size_t part = 0; part < 3; ++part) {
            const KeyImage& im = kPianoKeys[size_t(k - 1)].images[part];
            if (im.image) put(pressed[size_t(k - 1)], im.x, kImageRows[part], (*images)[size_t(im.image - 1)]);
        }
    }
    EXPECT_EQ(checkPianoLayout(*screen, pressed, kKeyColours), std::vector<std::string>{});
    // The black key's image is its face, inside the key's sides.
    EXPECT_EQ((*images)[0].width, 21);
    // Below the keys: nothing of a key where the name and "Quit" go.
    for (int y = kKeysBottom + 1; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_FALSE(isIn(kKeyColours.white, screen->at(x, y)) && screen->at(x, y) == kIvory) << x << "," << y;
}

}  // namespace
}  // namespace vt::artwork::piano_art
