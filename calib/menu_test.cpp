/*
 * Checks the menu cursor's movement and menuEntry's bounds on lists whose entry n sits at position
 * n.
 */
#include "calib/menu.h"

#include <gtest/gtest.h>

namespace vt::vtalign {
namespace {

MenuState menuOf(int entries) {
    MenuState m;
    for (int i = 1; i <= entries; ++i) m.MenuList.push_back(i);
    return m;
}

TEST(MenuCursorTest, ArrowsHomeAndEndKeepTheCursorInTheVisibleRows) {
    MenuState m = menuOf(38);
    EXPECT_TRUE(moveCursor(m, kKeyUp));
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(m.top, 1);
    // From 1, 17 presses reach 18, the last row visible with top 1.
    for (int i = 0; i < 17; ++i) moveCursor(m, kKeyDown);
    EXPECT_EQ(m.cursor, 18);
    EXPECT_EQ(m.top, 1);  // the 18th row is still visible
    moveCursor(m, kKeyDown);
    EXPECT_EQ(m.cursor, 19);
    EXPECT_EQ(m.top, 2);
    // 38 - 17 gives top 21.
    moveCursor(m, kKeyEnd);
    EXPECT_EQ(m.cursor, 38);
    EXPECT_EQ(m.top, 21);
    moveCursor(m, kKeyDown);  // no entry below the last
    EXPECT_EQ(m.cursor, 38);
    // 18 presses from 38 reach 20, above top 21, so the top follows.
    for (int i = 0; i < 18; ++i) moveCursor(m, kKeyUp);
    EXPECT_EQ(m.cursor, 20);
    EXPECT_EQ(m.top, 20);
    moveCursor(m, kKeyHome);
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(m.top, 1);
    // Page keys and anything else leave the list alone.
    EXPECT_FALSE(moveCursor(m, -0x49));
    EXPECT_FALSE(moveCursor(m, -0x51));
    EXPECT_FALSE(moveCursor(m, 'X'));
}

TEST(MenuCursorTest, ShortListsAndTheEntriesPastTheEnd) {
    MenuState m = menuOf(3);
    // Three entries fit, so End leaves top at 1.
    moveCursor(m, kKeyEnd);
    EXPECT_EQ(m.cursor, 3);
    EXPECT_EQ(m.top, 1);
    EXPECT_EQ(menuEntry(m, 3), 3);
    EXPECT_EQ(menuEntry(m, 4), 0);
    EXPECT_EQ(menuEntry(m, 0), 0);
    MenuState empty = menuOf(0);
    // max(1, 0) keeps the cursor at 1, where menuEntry finds nothing.
    moveCursor(empty, kKeyEnd);
    EXPECT_EQ(empty.cursor, 1);
    EXPECT_EQ(menuEntry(empty, 1), 0);
}

}  // namespace
}  // namespace vt::vtalign
