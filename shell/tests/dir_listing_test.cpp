/*
 * Checks formatDirListing against the layout of DOS's DIR, wide and normal, and the comma grouping
 * of withThousands. Entries carry DOS packed dates and times built by the two helpers.
 */
#include "shell/dir_listing.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Year since 1980 in bits 9-15, month in 5-8, day in 0-4: 1994-05-31 gives (14<<9)|(5<<5)|31 =
// 7359.
uint16_t dosDate(int y, int m, int d) { return uint16_t(((y - 1980) << 9) | (m << 5) | d); }
// Hours in bits 11-15, minutes in 5-10, seconds zero: 13:05 gives (13<<11)|(5<<5) = 26784.
uint16_t dosTime(int h, int m) { return uint16_t((h << 11) | (m << 5)); }

TEST(DirListing, LooksLikeDos) {
    DirListing l;
    l.directory = "C:\\TOUCH";
    l.entries = {{".", 0x10, 0, dosDate(1994, 5, 31), dosTime(6, 22)},
                 {"MICEOFF.EXE", 0x20, 12345, dosDate(2024, 1, 2), dosTime(13, 5)},
                 {"README", 0x20, 7, dosDate(1999, 12, 31), dosTime(0, 0)}};
    l.bytesFree = 1234567;
    // Attribute 0x10 shows <DIR> and is left out of the count, so the total is 12,345 + 7 =
    // 12,352. Hour 0 shows as 12:00a.
    auto lines = formatDirListing(l);
    std::vector<std::string> want = {
        "",
        " Volume in drive C has no label",
        " Directory of C:\\TOUCH",
        "",
        ".            <DIR>          05-31-94   6:22a",
        "MICEOFF  EXE         12,345 01-02-24   1:05p",
        "README                    7 12-31-99  12:00a",
        "        2 file(s)         12,352 bytes",
        "                         1,234,567 bytes free",
    };
    EXPECT_EQ(lines, want);
}

TEST(DirListing, WideListingPutsFiveNamesOnALine) {
    DirListing l;
    l.directory = "C:\\";
    l.wide = true;
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "F.TXT"}) l.entries.push_back({n, 0, 1, 0, 0});
    l.entries.push_back({"TOUCH", 0x10, 0, 0, 0});
    // Seven 16-column names, five per line, make two lines. The directory is bracketed and is not
    // among the 6 files.
    auto lines = formatDirListing(l);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "A.TXT           B.TXT           C.TXT           D.TXT           E.TXT           ");
    EXPECT_EQ(lines[5], "F.TXT           [TOUCH]         ");
    EXPECT_EQ(lines[6], "        6 file(s)              6 bytes");
}

TEST(DirListing, ThousandsSeparators) {
    EXPECT_EQ(withThousands(0), "0");
    EXPECT_EQ(withThousands(999), "999");
    EXPECT_EQ(withThousands(1000), "1,000");
    EXPECT_EQ(withThousands(4294967295u), "4,294,967,295");
}

}  // namespace
}  // namespace vt
