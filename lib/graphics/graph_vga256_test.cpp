// The user-installed "VGA256" driver: its file, opening results, and drawing
// in 320x200x256 read back from A000h (320 bytes a row) and the picture.
#include <gtest/gtest.h>

#include <fstream>

#include "lib/graphics/graph.h"
#include "lib/graphics/graph_test_support.h"

namespace vt::graphics {
namespace {

using testing::int10;

// Guest memory that the tests below use as the buffer for getImage and putImage. A 17x9 block
// takes 159 bytes here.
constexpr FarPtr kBlock(0x5000, 0);

enum class DriverFile { Missing, Shipped, WrongMagic, Short };

// scratch decides whether the Graph gets the process's data area as memory or a null pointer.
// biosMode is what INT 10h 0Fh reports afterwards: 13h when opening succeeded, 3 otherwise.
struct Vga256OpenCase {
    const char* name;
    DriverFile file;
    int mode;
    bool scratch;
    int result;
    int biosMode;
};

class Vga256OpenTest : public vt::testing::PcTest, public ::testing::WithParamInterface<Vga256OpenCase> {
protected:
    // Missing writes nothing, WrongMagic alters only the first byte of the shipped file, and Short
    // keeps only its first 20 bytes.
    void writeDriver(DriverFile kind) {
        if (kind == DriverFile::Missing) return;
        auto bytes = vga256DriverFile();
        if (kind == DriverFile::WrongMagic) bytes[0] = 'X';
        std::ofstream out(drive / "VGA256", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), kind == DriverFile::Short ? 20 : std::streamsize(bytes.size()));
    }
};

TEST_P(Vga256OpenTest, OpensOnlyAGoodDriverFile) {
    const Vga256OpenCase& c = GetParam();
    writeDriver(c.file);
    int number = 0, result = 99, biosMode = -1;
    std::string message;
    runProgram([&](Machine& m, Process& p) {
        Graph g(m, c.scratch ? p.data : FarPtr{});
        number = g.installUserDriver("VGA256");
        g.initGraph(number, c.mode);
        result = g.graphResult();
        message = Graph::graphErrorMsg(result);
        // Bit 7 of AL is masked off so that only the mode number is compared.
        biosMode = int10(m, 0x0F00).al() & 0x7F;
    });
    // The number is kFirstUserDriver even for a missing or broken file. Only initGraph's result
    // tells the cases apart.
    EXPECT_EQ(number, kFirstUserDriver);
    EXPECT_EQ(result, c.result) << message;
    EXPECT_EQ(biosMode, c.biosMode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Vga256OpenTest,
    ::testing::Values(Vga256OpenCase{"Shipped", DriverFile::Shipped, 0, true, grOk, 0x13},
                      Vga256OpenCase{"Missing", DriverFile::Missing, 0, true, grFileNotFound, 3},
                      Vga256OpenCase{"WrongMagic", DriverFile::WrongMagic, 0, true, grInvalidDriver, 3},
                      Vga256OpenCase{"Short", DriverFile::Short, 0, true, grInvalidDriver, 3},
                      Vga256OpenCase{"ModeOne", DriverFile::Shipped, 1, true, grInvalidMode, 3},
                      Vga256OpenCase{"NoScratchMemory", DriverFile::Shipped, 0, false, grNoLoadMem, 3}),
    [](const auto& info) { return info.param.name; });

class UserDriverTest : public vt::testing::PcTest {};

TEST_F(UserDriverTest, NumbersFollowTheInstallOrderUpToTen) {
    std::vector<int> numbers;
    int result = 0;
    runProgram([&](Machine& m, Process&) {
        Graph g(m);
        // This installs one more name than there is room for. The first kMaxUserDrivers get
        // consecutive numbers, and the extra call returns grError and leaves it in graphResult.
        for (int i = 0; i < kMaxUserDrivers + 1; ++i) numbers.push_back(g.installUserDriver("D" + std::to_string(i)));
        result = g.graphResult();
    });
    ASSERT_EQ(numbers.size(), size_t(kMaxUserDrivers + 1));
    for (int i = 0; i < kMaxUserDrivers; ++i) EXPECT_EQ(numbers[size_t(i)], kFirstUserDriver + i);
    EXPECT_EQ(numbers.back(), grError);
    EXPECT_EQ(result, grError);
}

class Vga256Test : public vt::testing::PcTest {
protected:
    // Each test in this fixture starts with the complete shipped driver written as VGA256.
    void SetUp() override {
        auto bytes = vga256DriverFile();
        std::ofstream out(drive / "VGA256", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Runs `body` on the opened VGA256 driver, then keeps video memory.
    void draw(const std::function<void(Graph&, Machine&)>& body) {
        runProgram([&](Machine& m, Process& p) {
            // The process's data area serves as the driver's memory. Without it, opening fails
            // with grNoLoadMem, as the NoScratchMemory case shows.
            Graph g(m, p.data);
            g.initGraph(g.installUserDriver("VGA256"), 0);
            ASSERT_EQ(g.graphResult(), grOk);
            EXPECT_EQ(g.getMaxX(), 319);
            EXPECT_EQ(g.getMaxY(), 199);
            EXPECT_EQ(g.getMaxColor(), 255);
            body(g, m);
            // Mode 13h keeps one byte per pixel from A000:0, 320 to a row, so 64000 bytes hold the
            // whole 320x200 screen.
            vram_ = m.mem().read(FarPtr(0xA000, 0), 64000);
        });
        pc->frame(frame_);
    }
    int at(int x, int y) const { return vram_[size_t(y * 320 + x)]; }

    std::vector<uint8_t> vram_;
    VideoFrame frame_;
};

TEST_F(Vga256Test, BarsLinesAndTextLandInMode13Memory) {
    std::array<uint8_t, 8> glyph{};
    draw([&](Graph& g, Machine& m) {
        g.setFillStyle(SolidFill, 200);
        g.bar(10, 20, 30, 25);
        g.setFillStyle(LtSlashFill, 77);
        g.bar(40, 0, 55, 7);
        g.setColor(130);
        g.line(0, 199, 319, 199);
        g.setColor(66);
        g.outTextXY(100, 100, "W");
        // INT 10h 1130h with BH = 3 returns in ES:BP the BIOS table of characters 0-127, eight
        // bytes each. This is the same table the library's bitmap text draws from.
        Regs r = int10(m, 0x1130, 0x0300);
        for (int i = 0; i < 8; ++i) glyph[size_t(i)] = m.mem().rd8(FarPtr(r.es, uint16_t(r.bp + 'W' * 8 + i)));
    });
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // A LtSlashFill row y lights the pixel where 0x80 >> (x & 7) meets 0x01 << (y & 7),
            // that is x & 7 = 7 - (y & 7). Row 0 lights x = 47 and 55, and row 7 lights x = 40 and
            // 48. The rest of that bar stays 0.
            int e = 0;
            if (x >= 10 && x <= 30 && y >= 20 && y <= 25) e = 200;
            else if (x >= 40 && x <= 55 && y <= 7) e = ((0x01 << (y & 7)) & (0x80 >> (x & 7))) ? 77 : 0;
            else if (y == 199) e = 130;
            else if (x >= 100 && x < 108 && y >= 100 && y < 108) e = (glyph[size_t(y - 100)] & (0x80 >> (x - 100))) ? 66 : 0;
            ASSERT_EQ(at(x, y), e) << x << ", " << y;
        }
    ASSERT_EQ(frame_.width, 320);
    ASSERT_EQ(frame_.height, 200);
    // Both bar corners show colour 200, and the pixel just left of the bar shows colour 0, so the
    // two colours must differ in the picture.
    EXPECT_EQ(frame_.at(10, 20), frame_.at(30, 25));
    EXPECT_NE(frame_.at(10, 20), frame_.at(9, 20));
}

TEST_F(Vga256Test, ImageBlocksFollowTheOneOneRule) {
    unsigned size = 0, fullScreen = 0;
    std::vector<uint8_t> header;
    std::vector<int> source, copy;
    draw([&](Graph& g, Machine& m) {
        // (1,1)-(w,h) covers w x h pixels: 6 + w * h bytes.
        size = g.imageSize(1, 1, 17, 9);
        // For the full screen, 6 + 320 × 200 = 64006 bytes.
        fullScreen = g.imageSize(1, 1, 320, 200);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x) g.putPixel(3 + x, 4 + y, (x * 16 + y) & 0xFF);
        // The block covers (3,4)-(19,12) inclusive, 17 by 9 pixels, and its header stores 17 and 9
        // as little-endian 16-bit words.
        g.getImage(3, 4, 19, 12, kBlock);
        header = m.mem().read(kBlock, 6);
        g.putImage(200, 150, kBlock, CopyPut);
        // The area under the block was black, so a copy then an XOR of the same block gives v ^ v
        // = 0 there.
        g.putImage(200, 150, kBlock, XorPut);  // back to 0
        g.putImage(100, 50, kBlock, CopyPut);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x) {
                source.push_back(g.getPixel(3 + x, 4 + y));
                copy.push_back(g.getPixel(100 + x, 50 + y));
            }
    });
    EXPECT_EQ(size, 6u + 17u * 9u);
    EXPECT_EQ(fullScreen, 6u + 64000u);
    EXPECT_EQ(header, (std::vector<uint8_t>{17, 0, 9, 0, 0, 0}));
    EXPECT_EQ(copy, source);
    for (int y = 150; y < 159; ++y)
        for (int x = 200; x < 217; ++x) EXPECT_EQ(at(x, y), 0) << x << ", " << y;
}

struct Vga256PutCase {
    const char* name;
    int op;
    int (*combine)(int screen, int image);
};

class Vga256PutTest : public Vga256Test, public ::testing::WithParamInterface<Vga256PutCase> {};

// The image holds 16 colours spread over all eight bits along x, the screen
// under it 16 others along y, so every bit meets both values of the other.
TEST_P(Vga256PutTest, CombinesEachPairOfColours) {
    const Vga256PutCase& c = GetParam();
    // As worked values, imageColour(0) = 0x0C and imageColour(1) = 0x41, while screenColour(0) =
    // 0xA1. So Xor at (3, 0) gives 0xA1 ^ 0x0C = 0xAD.
    auto imageColour = [](int i) { return (i * 0x35 + 0x0C) & 0xFF; };
    auto screenColour = [](int i) { return (i * 0x5B + 0xA1) & 0xFF; };
    draw([&](Graph& g, Machine&) {
        for (int i = 0; i < 16; ++i) g.putPixel(i, 40, imageColour(i));
        g.getImage(0, 40, 15, 40, kBlock);
        // Row 40 is cleared after the capture because the check below expects 0 everywhere outside
        // rows 0-15.
        for (int i = 0; i < 16; ++i) g.putPixel(i, 40, 0);
        for (int y = 0; y < 16; ++y) {
            g.setFillStyle(SolidFill, screenColour(y));
            // Each row gets its own screen colour over x 3-18, then the one-row image is put over
            // those same 16 pixels.
            g.bar(3, y, 18, y);
            g.putImage(3, y, kBlock, c.op);
        }
    });
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool put = y < 16 && x >= 3 && x <= 18;
            EXPECT_EQ(at(x, y), put ? c.combine(screenColour(y), imageColour(x - 3)) : 0) << x << ", " << y;
        }
}

// NotPut ignores the screen and writes the image's bits inverted, as its combine function shows.
INSTANTIATE_TEST_SUITE_P(
    Operations, Vga256PutTest,
    ::testing::Values(Vga256PutCase{"Copy", CopyPut, [](int, int i) { return i; }},
                      Vga256PutCase{"Xor", XorPut, [](int s, int i) { return s ^ i; }},
                      Vga256PutCase{"Or", OrPut, [](int s, int i) { return s | i; }},
                      Vga256PutCase{"And", AndPut, [](int s, int i) { return s & i; }},
                      Vga256PutCase{"Not", NotPut, [](int, int i) { return i ^ 0xFF; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vt::graphics
