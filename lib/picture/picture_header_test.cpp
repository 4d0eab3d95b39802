/*
 * Checks dataBlocks and dataBytes against the expected layout of each supported mode, and checks
 * that malformed or unsupported headers yield no layout. Each parameterised case builds a header
 * with the test support helper and overrides the text rows and columns. It then compares every
 * block field by field and checks that dataBytes equals the sum of the expected sizes. A last test
 * covers the magic, version and DAC checks, and the largest text picture the window allows.
 */
#include "lib/picture/picture_header.h"

#include <gtest/gtest.h>

#include "lib/picture/picture_test_support.h"

namespace vt::picture {
namespace {

using testing::pictureHeader;

// One expected layout: the header's mode, plane count and text geometry, the adapter class passed
// to dataBlocks, and the blocks it must return, in order.
struct LayoutCase {
    const char* name;
    uint8_t mode;
    uint8_t planes;
    int adapterClass;
    uint16_t rows, columns;
    std::vector<DataBlock> blocks;
};

class PictureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayoutTest, BlocksFollowTheMode) {
    const LayoutCase& c = GetParam();
    PictureHeader h = pictureHeader(c.mode, c.planes);
    // Rows and columns are written for every case, though only modes 2 and 3 read them.
    h.setWord(kTextRows, c.rows);
    h.setWord(kTextColumns, c.columns);
    auto blocks = dataBlocks(h, c.adapterClass);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), c.blocks.size());
    uint32_t total = 0;
    for (size_t i = 0; i < c.blocks.size(); ++i) {
        EXPECT_EQ((*blocks)[i].segment, c.blocks[i].segment) << "block " << i;
        EXPECT_EQ((*blocks)[i].bytes, c.blocks[i].bytes) << "block " << i;
        EXPECT_EQ((*blocks)[i].plane, c.blocks[i].plane) << "block " << i;
        EXPECT_EQ((*blocks)[i].dac, c.blocks[i].dac) << "block " << i;
        // The expected sizes are summed, not the returned ones, so a wrong size fails both the
        // per-block check and the total.
        total += c.blocks[i].bytes;
    }
    EXPECT_EQ(dataBytes(h, c.adapterClass), total);
}

// These are short names for the graphics, colour text and monochrome segments used in the expected
// blocks.
constexpr uint16_t A = 0xA000, B8 = 0xB800, B0 = 0xB000;

// Mode 2 with 50 rows shows the geometry is read: 50 * 80 * 2 = 8000 bytes. The mode 7 cases
// switch segment by adapter class, and mode 16 with three planes takes planes 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, PictureLayoutTest,
    ::testing::Values(
        LayoutCase{"Mode1", 1, 0, 4, 25, 80, {{B8, 2000, {}, false}}},
        LayoutCase{"Mode3", 3, 0, 4, 25, 80, {{B8, 4000, {}, false}}},
        LayoutCase{"Mode2FiftyRows", 2, 0, 4, 50, 80, {{B8, 8000, {}, false}}},
        LayoutCase{"Mode5", 5, 0, 2, 25, 80, {{B8, 16192, {}, false}}},
        LayoutCase{"Mode7OnMonochrome", 7, 0, 1, 0, 0, {{B0, 0xFA0, {}, false}}},
        LayoutCase{"Mode7OnHercules", 7, 0, 0, 0, 0, {{B0, 0xFA0, {}, false}}},
        LayoutCase{"Mode7OnVga", 7, 0, 4, 0, 0, {{B8, 0xFA0, {}, false}}},
        LayoutCase{"Mode8", 8, 0, 0, 0, 0, {{B0, 32768, {}, false}}},
        LayoutCase{"Mode13", 13, 0, 4, 0, 0,
                   {{A, 8000, 0, false}, {A, 8000, 1, false}, {A, 8000, 2, false}, {A, 8000, 3, false}}},
        LayoutCase{"Mode14", 14, 0, 3, 0, 0,
                   {{A, 16192, 0, false}, {A, 16192, 1, false}, {A, 16192, 2, false}, {A, 16192, 3, false}}},
        LayoutCase{"Mode15", 15, 0, 3, 0, 0, {{A, 28000, 0, false}, {A, 28000, 2, false}}},
        LayoutCase{"Mode16TwoPlanes", 16, 2, 3, 0, 0, {{A, 28000, 0, false}, {A, 28000, 2, false}}},
        LayoutCase{"Mode16ThreePlanes", 16, 3, 3, 0, 0,
                   {{A, 28000, 0, false}, {A, 28000, 1, false}, {A, 28000, 2, false}}},
        LayoutCase{"Mode17", 17, 1, 4, 0, 0, {{A, 38400, 0, false}}},
        LayoutCase{"Mode18FourPlanes", 18, 4, 4, 0, 0,
                   {{A, 38400, 0, false}, {A, 38400, 1, false}, {A, 38400, 2, false}, {A, 38400, 3, false}}},
        LayoutCase{"Mode19", 19, 0, 4, 0, 0, {{0, 768, {}, true}, {A, 64000, {}, false}}}),
    [](const auto& info) { return info.param.name; });

// A header that must be refused; the adapter class is fixed in the test.
struct RefusedCase {
    const char* name;
    uint8_t mode;
    uint8_t planes;
    uint16_t rows, columns;
};

class PictureRefusedLayoutTest : public ::testing::TestWithParam<RefusedCase> {};

// Headers whose data would not fit the mode's video memory, or modes with
// no layout, describe nothing that can be shown.
TEST_P(PictureRefusedLayoutTest, HasNoBlocks) {
    const RefusedCase& c = GetParam();
    PictureHeader h = pictureHeader(c.mode, c.planes);
    h.setWord(kTextRows, c.rows);
    h.setWord(kTextColumns, c.columns);
    // Class 4 serves every refused case, since none of them depends on the class.
    EXPECT_FALSE(dataBlocks(h, 4));
    EXPECT_FALSE(dataBytes(h, 4));
}

// 205 rows of 80 columns need 32800 bytes, just past the 32768-byte window. 0xFFFF by 0xFFFF
// exercises the 64-bit product, and zero rows give an empty size.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureRefusedLayoutTest,
    ::testing::Values(RefusedCase{"Mode9", 9, 4, 25, 80}, RefusedCase{"Mode12", 12, 4, 25, 80},
                      RefusedCase{"Mode20", 20, 4, 25, 80}, RefusedCase{"Vesa", 255, 4, 25, 80},
                      RefusedCase{"Mode18NoPlanes", 18, 0, 25, 80}, RefusedCase{"Mode18FivePlanes", 18, 5, 25, 80},
                      RefusedCase{"Mode16NoPlanes", 16, 0, 25, 80},
                      RefusedCase{"Mode3PastTheTextWindow", 3, 0, 205, 80},
                      RefusedCase{"Mode3Huge", 3, 0, 0xFFFF, 0xFFFF}, RefusedCase{"Mode2NoRows", 2, 0, 0, 80}),
    [](const auto& info) { return info.param.name; });

TEST(PictureHeaderTest, MagicVersionAndDac) {
    PictureHeader h = pictureHeader(3);
    EXPECT_TRUE(h.hasMagic());
    EXPECT_TRUE(h.dacEmpty());
    // Changing the last DAC byte alone is enough to make the table non-empty.
    h.bytes()[kDac + 47] = 1;
    EXPECT_FALSE(h.dacEmpty());
    h.setWord(kVersion, 2);
    EXPECT_FALSE(h.hasMagic());
    h = pictureHeader(3);
    // Changing the sixth magic byte alone is enough to fail the check.
    h.bytes()[5] = 'X';
    EXPECT_FALSE(h.hasMagic());
    // The largest text picture that fits the window: 204 rows of 80 columns.
    h = pictureHeader(3);
    // 204 * 80 * 2 = 32640 bytes, which fits within the 32768-byte window.
    h.setWord(kTextRows, 204);
    EXPECT_EQ(dataBytes(h, 4), 204u * 80 * 2);
}

}  // namespace
}  // namespace vt::picture
