/*
 * Feeds small hand-written .jhf texts to parseJhf and checks the edges, strokes, pen lifts,
 * continuation lines and refused records.
 */
#include "tools/hershey/jhf_font.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vt::fonts {
namespace {

using Stroke = std::vector<std::pair<int, int>>;

TEST(JhfFont, ReadsEdgesStrokesAndPenUps) {
    // A dash, then an 'H': two uprights and a bar, the pen lifted between.
    auto glyphs = parseJhf("12345  3E_IR[R\n12345  9G]KFK[ RYFY[ RKPYP\n");
    ASSERT_EQ(glyphs.size(), 2u);
    // 'E' is 13 letters before 'R' and '_' is 13 after it, hence the edges -13 and 13.
    EXPECT_EQ(glyphs[0].left, -13);
    EXPECT_EQ(glyphs[0].right, 13);
    EXPECT_EQ(glyphs[0].strokes, (std::vector<Stroke>{{{-9, 0}, {9, 0}}}));
    EXPECT_EQ(glyphs[1].left, -11);
    EXPECT_EQ(glyphs[1].right, 11);
    EXPECT_EQ(glyphs[1].strokes,
              (std::vector<Stroke>{{{-7, -12}, {-7, 9}}, {{7, -12}, {7, 9}}, {{-7, -2}, {7, -2}}}));
}

TEST(JhfFont, ARecordMayContinueOnTheNextLine) {
    // The second record needs 4 pairs (8 letters) but its line holds only 4, so the next line is
    // joined; the CR ending the first line is dropped.
    auto glyphs = parseJhf("12345  5H\\NJPISFS[\r\n12345  4E_IR\n[RIS\n");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].strokes, (std::vector<Stroke>{{{-4, -8}, {-2, -9}, {1, -12}, {1, 9}}}));
    EXPECT_EQ(glyphs[1].strokes, (std::vector<Stroke>{{{-9, 0}, {9, 0}, {-9, 1}}}));
}

TEST(JhfFont, MalformedRecordsAreRefused) {
    // The cases are a header that is too short, a pair count of zero, and nine pairs with too few
    // letters and no further line.
    for (const char* bad : {"12345", "12345  0AB\n", "12345  9G]KFK[\n"})
        EXPECT_THROW(parseJhf(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace vt::fonts
