#include "calib/info_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace vt::vtalign {
namespace {

void putRom(Memory& mem, const std::string& bytes) {
    mem.write(FarPtr(0xC000, 0), std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

TEST(OptionRomLinesTest, PrintableRunsEndedByNulOrCarriageReturn) {
    Memory mem;
    // Signature, size and the first jump; then: a run of three (too short),
    // a line ended by NUL, one by CR, one ended by another byte (dropped),
    // and a 7Fh inside a line counts as printable.
    putRom(mem, std::string("\x55\xAA\x40\xE9\x00", 5) + std::string("abc\0", 4) + std::string("Video BIOS\0", 11) +
                    "Copyright\x7F (C)\r" + "dropped\x01" + std::string("last\0", 5));
    EXPECT_EQ(optionRomLines(mem, FarPtr(0xC000, 0)),
              (std::vector<std::string>{"Video BIOS", "Copyright\x7F (C)", "last"}));
}

TEST(OptionRomLinesTest, AtMostFiveLinesAndNoneWithoutTheSignature) {
    Memory mem;
    std::string rom = std::string("\x55\xAA\x40\xE9\x00", 5);
    for (int i = 0; i < 7; ++i) rom += "line" + std::to_string(i) + std::string(1, '\0');
    putRom(mem, rom);
    auto lines = optionRomLines(mem, FarPtr(0xC000, 0));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "line4");
    putRom(mem, "\x55\xAB");
    EXPECT_TRUE(optionRomLines(mem, FarPtr(0xC000, 0)).empty());
}

}  // namespace
}  // namespace vt::vtalign
