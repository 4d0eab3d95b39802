// The map quiz's rules: the map menu's halves, the question order, what a
// point does during a question, the markers' images and the text places;
// and the item tables' own promises (names within their lengths, zones
// apart from each other and from the quit zone).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "demo/sections/maps/map_items.h"
#include "demo/sections/maps/quiz_rules.h"

namespace vt::vtshow::maps {
namespace {

// The middle column 160 and its neighbours on both sides pin the split exactly; 0 and 319 are the
// outer columns tried.
TEST(MapQuizRulesTest, TheMenuIsSplitAtTheMiddleColumn) {
    const struct {
        int x;
        MapChoice choice;
    } cases[] = {{0, MapChoice::UnitedStates},
                 {159, MapChoice::UnitedStates},
                 {160, MapChoice::None},
                 {161, MapChoice::Europe},
                 {319, MapChoice::Europe}};
    for (const auto& c : cases) EXPECT_EQ(ChooseMap(c.x), c.choice) << "x = " << c.x;
}

// For both item counts and four seeds, the order must sort to 1 ... n, which is why any first ten
// questions name ten different items.
TEST(MapQuizRulesTest, TheOrderIsAPermutationSoTenQuestionsNameTenItems) {
    for (int n : {50, 26})
        for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu}) {
            Random random(seed);
            const std::vector<int> order = QuestionOrder(n, random);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            for (int k = 0; k < n; ++k) ASSERT_EQ(sorted[size_t(k)], k + 1) << "n " << n << " seed " << seed;
            EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 10).size(), 10u);
            Random again(seed);
            // A fresh generator with the same seed must replay the same order exactly.
            EXPECT_EQ(QuestionOrder(n, again), order) << "the same seed, the same quiz";
        }
    // Different seeds give different quizzes.
    Random a(1), b(2);
    EXPECT_NE(QuestionOrder(50, a), QuestionOrder(50, b));
}

// Each case sets the lit item and the asked item, feeds one point, and compares the flags, the
// whole action list in order, and the lit item afterwards.
TEST(MapQuizRulesTest, PointHandling) {
    using A = QuizAction;
    const A click{A::Click}, stop{A::StopTouch}, start{A::StartTouch};
    const auto right = [](int i) { return A{A::Right, i}; };
    const auto wrong = [](int i) { return A{A::Wrong, i}; };
    const auto toggle = [](int i) { return A{A::Toggle, i}; };
    // Traced for the case with 4 lit and 7 asked, a lift on item 7: a new item, so a click; the
    // lift answers right(7) between stop and start; then 4 is put out and 7 lit, leaving 7
    // highlighted.
    const struct {
        const char* what;
        int highlighted, asked;
        QuizPoint point;
        bool newQuestion, quit;
        std::vector<A> actions;
        int highlightedAfter;
    } cases[] = {
        {"the quit zone", 3, 5, {.quit = true}, true, true, {click}, 3},
        {"the quit zone lifted", 3, 5, {.quit = true, .untouch = true}, true, true, {click}, 3},
        {"a first item lights", 0, 5, {.item = 4}, true, false, {click, toggle(4)}, 4},
        {"the same item again: nothing", 4, 5, {.item = 4}, true, false, {}, 4},
        {"sliding on: the old marker out, the new one lit", 4, 5, {.item = 7}, true, false,
         {click, toggle(4), toggle(7)}, 7},
        {"off the map with an item lit: it stays lit", 7, 5, {}, true, false, {}, 7},
        {"off the map with nothing lit", 0, 5, {}, false, false, {}, 0},
        {"a lift on nothing with nothing lit asks again", 0, 5, {.untouch = true}, false, false, {}, 0},
        {"a lift on the asked item", 5, 5, {.item = 5, .untouch = true}, true, false, {stop, right(5), start}, 5},
        {"a lift on another item: its marker goes out", 4, 5, {.item = 4, .untouch = true}, true, false,
         {stop, wrong(4), toggle(4), start}, 4},
        {"a lift off the map answers with the lit item", 5, 5, {.untouch = true}, true, false,
         {stop, right(5), start}, 5},
        {"a lift off the map after a wrong item lit", 4, 5, {.untouch = true}, true, false,
         {stop, wrong(4), toggle(4), start}, 4},
        {"a lift on a new item: answered, then lit", 4, 7, {.item = 7, .untouch = true}, true, false,
         {click, stop, right(7), start, toggle(4), toggle(7)}, 7},
        {"a lift on a new wrong item with nothing lit", 0, 7, {.item = 3, .untouch = true}, true, false,
         {click, stop, wrong(3), toggle(3), start, toggle(3)}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because HandlePoint writes the lit item back through its reference.
        int highlighted = c.highlighted;
        const PointOutcome out = HandlePoint(c.point, c.asked, highlighted);
        EXPECT_EQ(out.newQuestion, c.newQuestion);
        EXPECT_EQ(out.quit, c.quit);
        EXPECT_EQ(out.actions, c.actions);
        EXPECT_EQ(highlighted, c.highlightedAfter);
    }
}

TEST(MapQuizRulesTest, MarkersAlternateBetweenNormalAndLit) {
    // 26 items give flags for indexes 0 ... 26, so 26 is the last item that can be toggled.
    MarkerToggles markers(26);
    EXPECT_TRUE(markers.showsNormal(5));
    EXPECT_EQ(markers.Toggle(5, 3), 13);  // lit
    EXPECT_FALSE(markers.showsNormal(5));
    EXPECT_EQ(markers.Toggle(5, 3), 3);   // out again
    EXPECT_EQ(markers.Toggle(26, 10), 20);
    // Thirty toggles blink a marker and leave it as it was.
    for (int i = 0; i < 30; ++i) markers.Toggle(26, 10);
    // The first toggle left item 26 lit, and an even number of further toggles returns it there,
    // so it still does not show normal.
    EXPECT_FALSE(markers.showsNormal(26));
    // Item 1 was never toggled, so its flag keeps the initial true.
    EXPECT_TRUE(markers.showsNormal(1));
}

// Worked: Ohio has length 4 and 4 / 2 = 2, so the question is at 8 * (19 - 2) = 136 and the
// message at 8 * (27 - 2) = 200; Texas, length 5, rounds down to the same 2 and the same places.
TEST(MapQuizRulesTest, TextPlaces) {
    const struct {
        const char* name;
        int question, message;
    } cases[] = {{"Ohio", 136, 200}, {"Texas", 136, 200}, {"South Carolina", 96, 160},
                 {"Bosnia & Herzegovina", 72, 136}, {"The United Kingdom", 80, 144}};
    for (const auto& c : cases) {
        const int length = int(std::string_view(c.name).size());
        EXPECT_EQ(QuestionX(length), c.question) << c.name;
        EXPECT_EQ(MessageX(length), c.message) << c.name;
    }
    // Verbs 0, 1 and 2 index the three stems; the leading blank of the last two comes from the
    // stem itself, not from QuestionText.
    EXPECT_EQ(QuestionText(0, "Ohio"), "Identify Ohio");
    EXPECT_EQ(QuestionText(1, "Spain"), " Locate Spain");
    EXPECT_EQ(QuestionText(2, "Utah"), " Touch Utah");
}

// Per map: the item count, each name within the longest length allowed, each marker image within 1
// ... kMarkerImages, and no zone overlapping the quit zone or another item's zone.
TEST(MapQuizRulesTest, ItemTablesKeepTheirPromises) {
    const struct {
        const QuizMap& map;
        size_t items, longestName;
    } maps[] = {{kUsaMap, 50, 15}, {kEuropeMap, 26, 20}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.map.picture);
        ASSERT_EQ(m.map.items.size(), m.items);
        for (size_t i = 0; i < m.items; ++i) {
            const MapItem& a = m.map.items[i];
            EXPECT_LE(a.name.size(), m.longestName) << a.name;
            EXPECT_TRUE(a.marker >= 1 && a.marker <= kMarkerImages) << a.name;
            EXPECT_FALSE(a.zone.overlaps(m.map.quit)) << a.name;
            // Starting j at i + 1 checks each pair of items once.
            for (size_t j = i + 1; j < m.items; ++j) EXPECT_FALSE(a.zone.overlaps(m.map.items[j].zone)) << a.name << " and " << m.map.items[j].name;
        }
    }
}

}  // namespace
}  // namespace vt::vtshow::maps
