// The data-area builder: reservations follow one another, an alignment
// rounds a reservation's offset up, a fixed offset keeps the gap before it,
// and the size is the end of the last one; layouts that cannot hold are refused.
#include "lib/dataarea/data_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::dataarea {
namespace {

template <size_t N>
std::vector<uint16_t> offsetsOf(const DataArea<N>& area) {
    std::vector<uint16_t> offsets;
    for (const Placed& p : area.placed()) offsets.push_back(p.offset);
    return offsets;
}

TEST(DataArea, ReservationsFollowOneAnotherInOrder) {
    constexpr DataArea area{{{"routine", 16}, {"ring", 0x1005}, {"scratch", 0xA00}}};
    EXPECT_EQ(offsetsOf(area), (std::vector<uint16_t>{0, 0x10, 0x1015}));
    EXPECT_EQ(area.offset("scratch"), 0x1015);
    EXPECT_EQ(area.bytes(), 0x1A15u);
    EXPECT_EQ(area.paragraphs(), 0x1A2) << "the last paragraph is whole";
}

TEST(DataArea, AlignmentRoundsAnOffsetUpOnlyWhenItIsOff) {
    constexpr DataArea area{{{"entries", 10}, {"table", 16, 16}, {"flag", 1}, {"word", 2, 2}, {"record", 12, 4}}};
    EXPECT_EQ(offsetsOf(area), (std::vector<uint16_t>{0, 0x10, 0x20, 0x22, 0x24}));
    EXPECT_EQ(area.bytes(), 0x30u);
    EXPECT_EQ(area.paragraphs(), 3);
}

TEST(DataArea, AFixedOffsetKeepsTheGapBeforeItAndTheNextOneFollowsIt) {
    constexpr DataArea area{{{"record", 12},
                             {.name = "table", .bytes = 40, .at = 0x1F0},
                             {.name = "flags", .bytes = 20, .at = 0x218},
                             {"scratch", 48}}};
    EXPECT_EQ(offsetsOf(area), (std::vector<uint16_t>{0, 0x1F0, 0x218, 0x22C}));
    EXPECT_EQ(area.bytes(), 0x25Cu);
    EXPECT_EQ(area.find("flags")->end(), 0x22Cu);
    EXPECT_FALSE(area.find("missing"));
}

TEST(DataArea, AnEmptyReservationMarksAPlace) {
    constexpr DataArea area{{{"header", 5}, {"end", 0}}};
    EXPECT_EQ(area.offset("end"), 5);
    EXPECT_EQ(area.bytes(), 5u);
}

TEST(DataArea, LayoutsThatCannotHoldAreRefused) {
    // At compile time each of these stops the build; built while the
    // program runs, they throw.
    auto overlap = [] { return DataArea{{{"a", 0x20}, {.name = "b", .bytes = 2, .at = 0x1F}}}; };
    auto offAlignment = [] { return DataArea{{{"a", 1}, {.name = "b", .bytes = 2, .align = 4, .at = 6}}}; };
    auto notPowerOfTwo = [] { return DataArea{{{"a", 1}, {"b", 2, 12}}}; };
    auto sameName = [] { return DataArea{{{"a", 1}, {"a", 2}}}; };
    auto pastTheSegment = [] { return DataArea{{{"a", 0x8000}, {"b", 0x8001}}}; };
    EXPECT_THROW(overlap(), std::invalid_argument);
    EXPECT_THROW(offAlignment(), std::invalid_argument);
    EXPECT_THROW(notPowerOfTwo(), std::invalid_argument);
    EXPECT_THROW(sameName(), std::invalid_argument);
    EXPECT_THROW(pastTheSegment(), std::invalid_argument);
    EXPECT_NO_THROW((DataArea{{{"a", 0x8000}, {"b", 0x8000}}})) << "a whole segment fits";
}

}  // namespace
}  // namespace vt::dataarea
