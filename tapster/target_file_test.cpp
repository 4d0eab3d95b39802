/*
 * Checks target files from the byte layout through to loading into guest memory. The tests cover
 * targetFileImage's offsets, composeFileName's directory rule and length limit, and
 * parseTargetArguments. They also run loadTarget inside the guest through FileCommandTest.
 * TargetLoadTest surrounds the buffers with a guard pattern and snapshots that whole area after
 * each load. expected() builds the same snapshot from the buffer contents a load should leave, so
 * any write past a buffer, or into a buffer a refusal should spare, shows as a mismatch. The
 * parameterised cases use targetOf images, some edited by one byte to break one rule of
 * targetRecordValid.
 */
#include "tapster/target_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tapster/file_commands_test_support.h"

namespace vt::tapster {
namespace {

using testing::FileCommandTest;
using Bytes = std::vector<uint8_t>;

// The window range used by every image here: 1..80, 1..25, and 1..15 for the last pair.
constexpr std::array<int16_t, 6> kCells = {1, 80, 1, 25, 1, 15};

// Builds a valid image with 40 bytes per zone. For example, 3 zones give 42 + 120 = 162 bytes, and
// 51 zones give 2082, exactly the default buffer.
Bytes targetOf(size_t zones) {
    std::vector<TargetZone> z;
    for (size_t i = 0; i < zones; ++i)
        z.push_back({int16_t(1 + i % 80), int16_t(1 + i % 80), 1, 25, "zone " + std::to_string(i), {uint8_t(i), 7}});
    return targetFileImage(kCells, z);
}

TEST(TargetFileImageTest, HeaderAndZonesAtTheirOffsets) {
    // The second zone's 25-character text checks the cut at 20 bytes, and it also carries the
    // disabled flag.
    Bytes f = targetFileImage(kCells, {{3, 9, 2, 4, "Yes|", {12, 34}}, {1, 1, 1, 1, std::string(25, 'x'), {}, true}});
    ASSERT_EQ(f.size(), 42u + 80u);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[0x0E], 80);   // XHigh
    EXPECT_EQ(f[0x28], 2);    // zone count
    EXPECT_EQ(f[42 + 2], 9);  // X2
    EXPECT_EQ(f[42 + 10], 12);
    EXPECT_EQ(f[42 + 11], 34);
    EXPECT_EQ(std::string(f.begin() + 42 + 20, f.begin() + 42 + 24), "Yes|");
    // The first text has 4 characters, so the byte after it stays 0 from the zero-filled image.
    EXPECT_EQ(f[42 + 24], 0);
    // The second zone starts at 42 + 40 = 82.
    EXPECT_EQ(f[82 + 8], 1);                              // disabled
    EXPECT_EQ(std::count(f.begin() + 82 + 20, f.end(), 'x'), 20);  // text cut at 20
}

struct NameCase {
    std::string name;
    std::string directory;
    std::string extension;
    // nullopt when the composed name is refused.
    std::optional<std::string> path;
};

// A directory of 38 characters.
const std::string kLongDirectory = "C:\\" + std::string(35, 'd');

class ComposeFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ComposeFileNameTest, DirectoryOnlyForBareNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(composeFileName(c.name, c.directory, c.extension), c.path);
}

// The cases cover a directory with and without a trailing "\", an empty directory, and each of the
// three characters that keep a name as written. They also cover the 46-character limit; "menu.x"
// still gets ".PIC" after its own dot.
INSTANTIATE_TEST_SUITE_P(
    Names, ComposeFileNameTest,
    ::testing::Values(NameCase{"menu", "C:\\D", ".BIN", "C:\\D\\menu.BIN"},
                      NameCase{"menu", "C:\\D\\", ".BIN", "C:\\D\\menu.BIN"},
                      NameCase{"menu", "\\", ".PIC", "\\menu.PIC"}, NameCase{"menu", "", ".BIN", "menu.BIN"},
                      NameCase{"a:menu", "C:\\D", ".BIN", "a:menu.BIN"},
                      NameCase{"sub\\menu", "C:\\D", ".BIN", "sub\\menu.BIN"},
                      NameCase{"menu.x", "C:\\D", ".PIC", "menu.x.PIC"},
                      // 38 + 1 + 3 + 4 = 46 characters fit; one more does not.
                      NameCase{"abc", kLongDirectory, ".BIN", kLongDirectory + "\\abc.BIN"},
                      NameCase{"abcd", kLongDirectory, ".BIN", std::nullopt}));

TEST(TargetArgumentsTest, NumberCommaName) {
    auto a = parseTargetArguments("12,menu");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->buffer, 12);
    EXPECT_EQ(a->name, "menu");
    // Blanks and tabs may surround the comma, and the name keeps its drive colon.
    a = parseTargetArguments("2 ,\ta:menu");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->buffer, 2);
    EXPECT_EQ(a->name, "a:menu");
    EXPECT_FALSE(parseTargetArguments(",menu"));
    // A blank where the comma belongs is refused.
    EXPECT_FALSE(parseTargetArguments("1 menu"));
    EXPECT_FALSE(parseTargetArguments("x,menu"));
    EXPECT_FALSE(parseTargetArguments(""));
}

// Loading into buffers laid out in the program's memory, with a guard of
// known bytes all around them so a write outside the buffer shows.
class TargetLoadTest : public FileCommandTest {
protected:
    static constexpr uint8_t kGuard = 0xA5;
    static constexpr uint16_t kGuardBytes = 0x100;

    struct Load {
        int beeps = -1;
        int loaded = 0;
        Bytes memory;  // guard, buffers, guard
    };

    // Runs `arguments` of "targets to " against `count` buffers of `bytes`
    // (after `before`, when given, loads first).
    std::vector<Load> load(std::vector<std::string> arguments, uint16_t count = 1, uint16_t bytes = 2082,
                           const std::string& binPath = "") {
        std::vector<Load> loads;
        run([&](Machine& m, DosCalls& dos, Process& p) {
            // The guard starts at kFree in the program's data, and the buffers begin kGuardBytes
            // after it.
            FarPtr area = p.data + kFree;
            TargetBuffers buffers{area + kGuardBytes, count, bytes};
            // For example, 3 buffers of 200 bytes give 256 + 600 + 256 = 1112 bytes in the
            // snapshot.
            size_t total = size_t(kGuardBytes) * 2 + size_t(count) * bytes;
            // The area is filled once before all loads, so each later snapshot also shows what
            // earlier loads left.
            m.mem().fill(area, total, kGuard);
            for (auto& a : arguments) {
                Load l;
                // l.loaded starts at 0 and stays 0 whenever loadTarget refuses.
                l.beeps = loadTarget(m, dos, p.data + kScratch, buffers, a, binPath, &l.loaded);
                l.memory = m.mem().read(area, total);
                loads.push_back(l);
            }
        });
        return loads;
    }

    // The memory of a load: the guard, then `buffers` (count x bytes), then the guard.
    static Bytes expected(const std::vector<Bytes>& buffers, uint16_t bytes) {
        Bytes e(kGuardBytes, kGuard);
        for (auto& b : buffers) {
            Bytes one = b;
            // A load writes only its file's length and the rest keeps the fill, so each buffer is
            // padded with the guard byte. An empty entry stands for a buffer no load touched.
            one.resize(bytes, kGuard);
            e.insert(e.end(), one.begin(), one.end());
        }
        e.insert(e.end(), kGuardBytes, kGuard);
        return e;
    }
};

struct FileCase {
    const char* name;
    std::function<Bytes()> file;
    int beeps;
};

class TargetFileCaseTest : public TargetLoadTest, public ::testing::WithParamInterface<FileCase> {};

// With the defaults (one buffer of 2082 bytes) a file loads whole or is
// refused with the buffer and everything around it untouched.
TEST_P(TargetFileCaseTest, LoadsOrRefusesLeavingTheBuffer) {
    const FileCase& c = GetParam();
    Bytes file = c.file();
    tempDrive.write("T.BIN", file);
    // "c:\t" contains a colon and a backslash, so it becomes "c:\t.BIN" without binPath.
    auto loads = load({"1,c:\\t"});
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].beeps, c.beeps);
    if (c.beeps == 0) {
        EXPECT_EQ(loads[0].loaded, 1);
        EXPECT_EQ(loads[0].memory, expected({file}, 2082));
    } else {
        EXPECT_EQ(loads[0].loaded, 0);
        // {{}} is one empty buffer: guard bytes everywhere.
        EXPECT_EQ(loads[0].memory, expected({{}}, 2082));
    }
}

Bytes edited(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

// 51 zones fill 2082 bytes exactly, while 52 need 2122 and are refused for size before any header
// check. Each edited case breaks one rule: the zone count at 0x28, a window flag byte at 2 or 3,
// word 0, or a byte of the next-window pointer at 6.
INSTANTIATE_TEST_SUITE_P(
    Files, TargetFileCaseTest,
    ::testing::Values(FileCase{"FiftyOneZonesFill2082Bytes", [] { return targetOf(51); }, 0},
                      FileCase{"OneZone", [] { return targetOf(1); }, 0},
                      FileCase{"NoZones", [] { return targetOf(0); }, 0},
                      FileCase{"FiftyTwoZonesAreTooLarge", [] { return targetOf(52); }, kBeepsTargetTooLarge},
                      FileCase{"CountSaysFourForThree", [] { return edited(targetOf(3), 0x28, 4); },
                               kBeepsTargetInvalid},
                      FileCase{"OneByteMore", [] { auto b = targetOf(3); b.push_back(0); return b; },
                               kBeepsTargetInvalid},
                      FileCase{"BoundedWindow", [] { return edited(targetOf(3), 3, 0x80); }, kBeepsTargetInvalid},
                      FileCase{"DisabledWindow", [] { return edited(targetOf(3), 2, 0x01); }, kBeepsTargetInvalid},
                      FileCase{"FirstWordNotOne", [] { return edited(targetOf(3), 0, 2); }, kBeepsTargetInvalid},
                      FileCase{"NextWindowSet", [] { return edited(targetOf(3), 6, 0x12); }, kBeepsTargetInvalid},
                      FileCase{"ShorterThanAHeader", [] { return Bytes(10, 1); }, kBeepsTargetInvalid},
                      FileCase{"Empty", [] { return Bytes{}; }, kBeepsTargetInvalid}),
    [](const auto& info) { return info.param.name; });

TEST_F(TargetLoadTest, MissingFileGivesThreeBeeps) {
    // The second name fails because its directory does not exist; both are open failures.
    auto loads = load({"1,c:\\none", "1,c:\\nodir\\t"});
    EXPECT_EQ(loads[0].beeps, kBeepsTargetCannotOpen);
    EXPECT_EQ(loads[1].beeps, kBeepsTargetCannotOpen);
}

TEST_F(TargetLoadTest, BufferNumbersAndArguments) {
    Bytes small = targetOf(3);  // 162 bytes
    tempDrive.write("S.BIN", small);
    tempDrive.write("BIG.BIN", targetOf(4));  // 202 bytes
    // There are three buffers of 200 bytes, so the 162-byte S fits and the 202-byte BIG does not.
    // Buffer numbers 0 and 4 fall outside 1..3, "x" has no digits and "3 c:\s" has no comma.
    auto loads = load({"2,c:\\s", "0,c:\\s", "4,c:\\s", "x,c:\\s", "3 c:\\s", "3,c:\\big"}, 3, 200);
    EXPECT_EQ(loads[0].beeps, 0);
    EXPECT_EQ(loads[0].loaded, 2);
    // Buffer 2 starts 200 bytes into the buffers and receives only 162 bytes; buffers 1 and 3 keep
    // the guard.
    EXPECT_EQ(loads[0].memory, expected({{}, small, {}}, 200));
    EXPECT_EQ(loads[1].beeps, kBeepsBufferNumber);
    EXPECT_EQ(loads[2].beeps, kBeepsBufferNumber);
    EXPECT_EQ(loads[3].beeps, kBeepsMalformed);
    EXPECT_EQ(loads[4].beeps, kBeepsMalformed);
    EXPECT_EQ(loads[5].beeps, kBeepsTargetTooLarge);
    // The oversized load changes nothing, so buffer 2 still holds S from the first load.
    EXPECT_EQ(loads[5].memory, loads[0].memory);
}

// A refused file leaves the target loaded before it as it was.
TEST_F(TargetLoadTest, RefusedFileKeepsTheLoadedTarget) {
    Bytes good = targetOf(2);
    tempDrive.write("GOOD.BIN", good);
    tempDrive.write("BAD.BIN", edited(targetOf(5), 3, 0x80));
    // BAD's byte 3 is set, so its header fails in scratch and GOOD's 122 bytes stay in the buffer.
    auto loads = load({"1,c:\\good", "1,c:\\bad"});
    EXPECT_EQ(loads[0].beeps, 0);
    EXPECT_EQ(loads[1].beeps, kBeepsTargetInvalid);
    EXPECT_EQ(loads[1].memory, expected({good}, 2082));
}

// A bare name goes into BINPATH; a name with a drive is used as written,
// in the current directory of that drive.
TEST_F(TargetLoadTest, BinPathAndDriveNames) {
    // Each longer than the one loaded before it, so each load covers the last.
    Bytes inD = targetOf(1), onA = targetOf(2), inRoot = targetOf(3);
    tempDrive.write("D/MENU.BIN", inD);
    tempDrive.write("MENU.BIN", inRoot);
    driveA.write("MENU.BIN", onA);
    auto loads = load({"1,menu", "1,a:menu", "1,c:menu"}, 1, 2082, "C:\\D");
    EXPECT_EQ(loads[0].beeps, 0);
    EXPECT_EQ(loads[0].memory, expected({inD}, 2082));
    EXPECT_EQ(loads[1].beeps, 0);
    EXPECT_EQ(loads[1].memory, expected({onA}, 2082));
    EXPECT_EQ(loads[2].beeps, 0);
    EXPECT_EQ(loads[2].memory, expected({inRoot}, 2082));
}

TEST_F(TargetLoadTest, ComposedNameTooLongIsNotOpened) {
    // The directory has 41 characters, so with "\", "menu" and ".BIN" the name would be 50, over
    // 46, and no open is tried.
    auto loads = load({"1,menu"}, 1, 2082, "C:\\23456789012345678901234567890123456789");
    EXPECT_EQ(loads[0].beeps, kBeepsTargetCannotOpen);
}

}  // namespace
}  // namespace vt::tapster
