// The showcase's files as VTSHOW carries them: every image number the
// section uses is in its file, and every zone lies on its drawn control;
// and the check that says so finds a control painted out and an image
// that no longer fits its place.
#include "tools/artwork/sections/showcase/zone_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "demo/sections/showcase/showcase_layout.h"
#include "lib/picture/picture_header.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/artwork_files.h"
#include "tools/artwork/sections/showcase/busybox_art.h"

namespace vt::artwork::busybox {
namespace {

using namespace vtshow::showcase;

std::vector<uint8_t> fileNamed(const char* name) {
    for (const vtshow::DataFile& f : vtshow::artworkFiles())
        if (std::strcmp(f.name, name) == 0) return {f.bytes.begin(), f.bytes.end()};
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

ColourPicture carriedPicture() {
    const auto pic = fileNamed(kPictureFile);
    std::array<std::vector<uint8_t>, 4> planes;
    if (pic.size() != picture::kHeaderBytes + 4 * kPlaneBytes) {
        ADD_FAILURE() << "BUSYBOX.PIC is " << pic.size() << " bytes";
        return colourPicture(planes);
    }
    for (size_t p = 0; p < 4; ++p)
        planes[p].assign(pic.begin() + long(picture::kHeaderBytes + p * kPlaneBytes),
                         pic.begin() + long(picture::kHeaderBytes + (p + 1) * kPlaneBytes));
    return colourPicture(planes);
}

// Image sizes by set and number, from the files' block headers.
std::map<std::pair<int, int>, ImageSize> carriedSizes() {
    std::map<std::pair<int, int>, ImageSize> sizes;
    for (int set = kShapeSet; set <= kBottomSet; ++set) {
        const auto blocks = imageBlocks(fileNamed(kImageFiles[set - 1]), BlockLayout::Planar16);
        if (!blocks) {
            ADD_FAILURE() << kImageFiles[set - 1] << " is not a file of blocks";
            continue;
        }
        for (size_t i = 0; i < blocks->size(); ++i) {
            const auto& b = (*blocks)[i];
            sizes[{set, int(i) + 1}] = {(b[0] | b[1] << 8) + 1, (b[2] | b[3] << 8) + 1};
        }
    }
    return sizes;
}

ImageSizes lookUp(const std::map<std::pair<int, int>, ImageSize>& sizes) {
    return [&sizes](int set, int image) -> std::optional<ImageSize> {
        const auto it = sizes.find({set, image});
        if (it == sizes.end()) return std::nullopt;
        return it->second;
    };
}

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(ShowcaseArtwork, EachFileHoldsEveryNumberUpToItsHighest) {
    for (int set = kShapeSet; set <= kBottomSet; ++set) {
        const auto file = fileNamed(kImageFiles[set - 1]);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file[0], kImageCounts[set - 1]) << kImageFiles[set - 1];
        const auto blocks = imageBlocks(file, BlockLayout::Planar16);
        ASSERT_TRUE(blocks) << kImageFiles[set - 1];
        EXPECT_EQ(int(blocks->size()), kImageCounts[set - 1]) << kImageFiles[set - 1];
    }
}

TEST(ShowcaseArtwork, EveryZoneLiesOnItsDrawnControl) {
    const auto sizes = carriedSizes();
    const std::vector<std::string> problems = zoneProblems(carriedPicture(), lookUp(sizes));
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(ShowcaseArtwork, TheCheckFindsAControlPaintedOut) {
    const auto sizes = carriedSizes();
    ColourPicture picture = carriedPicture();
    // Dial 1's plate painted over in the console's colour.
    for (int y = 230; y <= 297; ++y)
        for (int x = 526; x <= 605; ++x) picture.colours[size_t(y * 640 + x)] = uint8_t(kSurface);
    const auto problems = zoneProblems(picture, lookUp(sizes));
    EXPECT_TRUE(mentions(problems, "kind 4, value 16")) << problems.size();
    EXPECT_FALSE(mentions(problems, "kind 4, value 17"));
}

TEST(ShowcaseArtwork, TheCheckFindsImagesOffTheirPlaces) {
    auto sizes = carriedSizes();
    sizes[{kPanelSet, kRadioImage + 1}].height = 60;          // a lit radio button over its neighbour
    sizes[{kMenuSet, kMenu1ItemImage + 2}].height = 70;       // a lit item centred on another
    sizes[{kShapeSet, kSeatedBlockImage + 2}].width = 10;     // a seated block short of its target
    sizes.erase({kBottomSet, kCountdownImage + 4});           // a countdown step missing
    const auto problems = zoneProblems(carriedPicture(), lookUp(sizes));
    EXPECT_TRUE(mentions(problems, "radio button 1"));
    EXPECT_TRUE(mentions(problems, "menu window 2 item 2"));
    EXPECT_TRUE(mentions(problems, "target 11"));
    EXPECT_TRUE(mentions(problems, "image 14 of set 4 is missing"));
    EXPECT_FALSE(mentions(problems, "radio button 2"));
}

}  // namespace
}  // namespace vt::artwork::busybox
