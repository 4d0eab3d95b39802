// The screensaver's bounce: every wall and direction turns only into the
// directions it may, and over many draws into each of them.
#include "demo/framework/framework.h"

#include <gtest/gtest.h>

#include <set>

namespace vt::vtshow {
namespace {

TEST(VtshowScreensaver, BounceTurnsAwayFromTheWall) {
    struct Case {
        int wall, direction;
        std::set<int> outcomes;
    };
    const Case cases[] = {
        {1, 2, {1, 2, 3}},  // moving right into the right edge
        {1, 6, {5, 6, 7}},
        {2, 8, {7, 8, 1}},  // straight up into the top
        {2, 4, {3, 4, 5}},
        {3, 1, {5}},        // a corner reverses
        {3, 7, {3}},
        {1, 1, {7, 6}},     // up-right off a side wall: up-left
        {1, 5, {3, 2}},     // down-left off a side wall: down-right
        {1, 3, {5, 6}},     // down-right off a side wall: down-left
        {1, 7, {1, 2}},     // up-left off a side wall: up-right
        {2, 1, {3, 4}},     // up-right off the top: down-right
        {2, 5, {7, 8}},     // down-left off the bottom: up-left
        {2, 3, {1, 8}},     // down-right off the bottom: up-right
        {2, 7, {5, 4}},     // up-left off the top: down-left
    };
    Random random(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall " << c.wall << " direction " << c.direction);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(Bounce(c.wall, c.direction, random));
        EXPECT_EQ(seen, c.outcomes);
    }
}

}  // namespace
}  // namespace vt::vtshow
