#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "demo/framework/images/image_sets.h"
#include "demo/framework/images/pictures.h"
#include "lib/graphics/graph_test_support.h"
#include "lib/picture/picture_test_support.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

using graphics::Graph;
using graphics::testing::int10;
using picture::PictureHeader;
using picture::testing::pattern;
using picture::testing::pictureFile;
using picture::testing::pictureHeader;

// What a test program has: the run-time's DOS calls, the fatal-error exit
// (its cleanup leaves graphics, as VTSHOW's does), the graphics library and
// the units under test.
struct Vtshow {
    Machine& m;
    Process& p;
    DosCalls dos;
    FatalErrors fatal;
    Graph graph;
    ImageSets sets;
    Pictures pictures;

    Vtshow(Machine& machine, Process& process)
        : m(machine),
          p(process),
          dos(m, p.data),
          fatal(m, dos),
          graph(m, p.data + DosCalls::kScratchBytes),
          sets(m, dos, p.heap, fatal, graph),
          pictures(m, dos, p.heap, fatal, p.data + DosCalls::kScratchBytes + Graph::kScratchBytes) {
        sets.Clear();
        fatal.setCleanup([this] {
            sets.FreeImages();
            if (graph.active()) graph.closeGraph();
        });
    }

    // GraphicsState 3 (the 16-colour driver) or 4 (VGA256).
    void openGraphics(int state) {
        if (state == 4)
            graph.initGraph(graph.installUserDriver("VGA256"), 0);
        else
            graph.initGraph(graphics::kDetect, 0);
        ASSERT_EQ(graph.graphResult(), graphics::grOk);
    }

    // A block of the screen rectangle, as bytes.
    std::vector<uint8_t> grab(int x1, int y1, int x2, int y2) {
        unsigned size = graph.imageSize(x1, y1, x2, y2);
        auto block = p.heap.alloc(size);
        EXPECT_TRUE(block);
        graph.getImage(x1, y1, x2, y2, *block);
        auto bytes = m.mem().read(*block, size);
        p.heap.free(*block);
        return bytes;
    }

    // An image file of `blocks` (their bytes as getImage gave them) with
    // the count byte `count` (the number of blocks when negative), cut to
    // `keep` bytes when that is not 0.
    void writeImageFile(const std::string& name, const std::vector<std::vector<uint8_t>>& blocks, int count = -1,
                        size_t keep = 0) {
        std::vector<uint8_t> bytes{uint8_t(count < 0 ? int(blocks.size()) : count)};
        for (auto& b : blocks) bytes.insert(bytes.end(), b.begin(), b.end());
        if (keep) bytes.resize(keep);
        writeFile(name, bytes);
    }

    void makeDirectory(const std::string& name) {
        Regs r;
        r.ax = 0x3900;
        r.ds = p.data.seg;
        r.dx = p.data.off;
        m.mem().write(p.data, std::vector<uint8_t>(name.begin(), name.end()));
        m.mem().wr8(p.data + uint16_t(name.size()), 0);
        m.intr(0x21, r);
        ASSERT_FALSE(r.cf());
    }

    // A file written through DOS, as the program would.
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        auto buffer = p.heap.alloc(uint32_t(bytes.size()));
        ASSERT_TRUE(buffer);
        m.mem().write(*buffer, bytes);
        auto handle = dos.create(name);
        ASSERT_TRUE(handle);
        dos.write(*handle, *buffer, uint32_t(bytes.size()));
        dos.close(*handle);
        p.heap.free(*buffer);
    }
};

class ImagesTest : public vt::testing::PcTest {
protected:
    using Body = std::function<void(Vtshow&)>;

    // Runs `body` as VTSHOW.EXE; the exit code.
    int run(const Body& body) {
        if (!pc) boot();
        auto bytes = graphics::vga256DriverFile();
        std::ofstream(drive / "VGA256", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        vt::testing::installProgram(pc->dos(), drive, "VTSHOW.EXE", "VTSHOW",
                                    [body](Machine& m, Process& p) {
                                        Vtshow v(m, p);
                                        body(v);
                                        return 0;
                                    },
                                    0x100);
        std::string failure;
        auto code = vt::testing::runToEnd(pc->machine(), pc->dos(), "C:\\VTSHOW.EXE", "", 60 * kSecond, &failure);
        EXPECT_TRUE(code) << failure;
        return code.value_or(-1);
    }

    bool screenShows(const std::string& text) {
        auto s = pc->screen();
        for (int row = 0; row < s.rows; ++row)
            if (s.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }
};

// Two images of distinct colours drawn at the top left: 24 x 16 and 16 x 8
// pixels.
std::vector<std::vector<uint8_t>> drawImages(Vtshow& v) {
    std::vector<std::vector<uint8_t>> blocks;
    int colour = 9;
    for (auto [w, h] : {std::pair{24, 16}, std::pair{16, 8}}) {
        v.graph.setFillStyle(graphics::SolidFill, colour);
        v.graph.bar(0, 0, w - 1, h - 1);
        v.graph.setColor(colour + 1);
        v.graph.line(0, 0, w - 1, h - 1);
        blocks.push_back(v.grab(0, 0, w - 1, h - 1));
        ++colour;
    }
    v.graph.clearDevice();
    return blocks;
}

// A background that differs from pixel to pixel around (100, 60).
void drawBackground(Vtshow& v) {
    for (int y = 40; y < 120; ++y) v.graph.putPixel(90 + y % 7, y, y % 15 + 1);
    for (int x = 80; x < 160; x += 3) {
        v.graph.setColor(x % 13 + 1);
        v.graph.line(x, 40, x + 20, 119);
    }
}

class ImageSetStateTest : public ImagesTest, public ::testing::WithParamInterface<int> {};

// A loaded image is put byte for byte; its slot saves what it covered and
// gives it back; image numbers past the count and sets outside 1-5 are
// neither loaded nor put.
TEST_P(ImageSetStateTest, LoadPutAndRestore) {
    const int state = GetParam();
    run([&](Vtshow& v) {
        v.openGraphics(state);
        auto blocks = drawImages(v);
        v.writeImageFile("C:\\TWO.IMG", blocks);
        drawBackground(v);
        const auto before = v.grab(100, 60, 140, 90);
        v.sets.LoadImageSet("C:\\TWO.IMG", 2);
        EXPECT_EQ(v.sets.count(2), 2);
        ASSERT_FALSE(v.sets.image(2, 2).isNull());
        EXPECT_TRUE(v.sets.image(2, 3).isNull());
        EXPECT_EQ(v.m.mem().read(v.sets.image(2, 2), blocks[1].size()), blocks[1]);

        v.sets.PutSetImage(100, 60, 2, 3, 1);  // past the count
        v.sets.PutSetImage(100, 60, 6, 1, 1);  // no such set
        v.sets.PutSetImage(100, 60, 0, 1, 1);
        EXPECT_EQ(v.grab(100, 60, 140, 90), before);
        v.sets.RestoreBackground(1);
        EXPECT_EQ(v.grab(100, 60, 140, 90), before) << "slot 1 was saved by a put that put nothing";

        v.sets.PutSetImage(100, 60, 2, 1, 7);
        EXPECT_EQ(v.grab(100, 60, 123, 75), blocks[0]);
        v.sets.RestoreBackground(7);
        EXPECT_EQ(v.grab(100, 60, 140, 90), before);
        v.sets.FreeImages();
        EXPECT_EQ(v.sets.count(2), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(States, ImageSetStateTest, ::testing::Values(3, 4));

// Slot 0 saves nothing, an occupied slot is replaced (its old block freed),
// a free slot restores nothing, and FreeImages restores slot 20 first, so
// overlapping saves unwind to the first background; every block goes back
// to the heap.
TEST_F(ImagesTest, SlotsAndFreeImagesOrder) {
    run([&](Vtshow& v) {
        v.openGraphics(3);
        auto blocks = drawImages(v);
        v.writeImageFile("C:\\TWO.IMG", blocks);
        drawBackground(v);
        const auto screen = v.grab(60, 40, 200, 130);
        const uint32_t heapBefore = v.p.heap.largestFree();
        v.sets.LoadImageSet("C:\\TWO.IMG", 1);
        const uint32_t heapLoaded = v.p.heap.largestFree();

        v.sets.PutSetImage(100, 60, 1, 2, 0);
        EXPECT_EQ(v.p.heap.largestFree(), heapLoaded) << "slot 0 saves nothing";
        v.sets.RestoreBackground(0);
        v.sets.RestoreBackground(4);  // free
        EXPECT_EQ(v.grab(100, 60, 115, 67), blocks[1]);

        // The slot's first save (at 150, 100) is replaced by the second.
        v.sets.PutSetImage(150, 100, 1, 1, 3);
        const auto second = v.grab(60, 40, 200, 130);
        v.sets.PutSetImage(120, 50, 1, 1, 3);
        v.sets.RestoreBackground(3);
        EXPECT_EQ(v.grab(60, 40, 200, 130), second);

        // Slot 1 saves the screen with image 2 on it, slot 2 (over the same
        // place) saves image 1 drawn there; restoring 20 down to 1 leaves
        // what slot 1 saved.
        const auto underSlot1 = v.grab(60, 40, 200, 130);
        v.sets.PutSetImage(90, 55, 1, 1, 1);
        v.sets.PutSetImage(95, 58, 1, 1, 20);
        v.sets.FreeImages();
        EXPECT_EQ(v.grab(60, 40, 200, 130), underSlot1);
        EXPECT_NE(underSlot1, screen);
        EXPECT_EQ(v.sets.count(1), 0);
        EXPECT_EQ(v.p.heap.largestFree(), heapBefore);
    });
}

// Loading into a set that holds images frees them first.
TEST_F(ImagesTest, ReloadingASetFreesItsImages) {
    run([&](Vtshow& v) {
        v.openGraphics(3);
        v.writeImageFile("C:\\TWO.IMG", drawImages(v));
        const uint32_t before = v.p.heap.largestFree();
        v.sets.LoadImageSet("C:\\TWO.IMG", 5);
        const uint32_t loaded = v.p.heap.largestFree();
        EXPECT_LT(loaded, before);
        v.sets.LoadImageSet("C:\\TWO.IMG", 5);
        EXPECT_EQ(v.p.heap.largestFree(), loaded);
        EXPECT_EQ(v.sets.count(5), 2);
        v.sets.FreeImages();
        EXPECT_EQ(v.p.heap.largestFree(), before);
    });
}

// Files VTSHOW cannot go on from: the program leaves graphics, prints the
// run-time error's line and ends with its number.
struct FatalCase {
    const char* name;
    std::function<void(Vtshow&)> action;
    int exitCode;
    const char* message;
};

class FatalFileTest : public ImagesTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalFileTest, EndsTheProgramWithItsMessage) {
    const FatalCase& c = GetParam();
    bool returned = false;
    int code = run([&](Vtshow& v) {
        v.openGraphics(3);
        c.action(v);
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_EQ(code, c.exitCode);
    EXPECT_TRUE(screenShows(c.message)) << c.message;
}

// The two images as C:\BAD.IMG with the count byte `count`, cut to `keep` bytes (all when 0).
void writeBadImages(Vtshow& v, int count, size_t keep) { v.writeImageFile("C:\\BAD.IMG", drawImages(v), count, keep); }

INSTANTIATE_TEST_SUITE_P(
    Files, FatalFileTest,
    ::testing::Values(
        FatalCase{"Count101",
                  [](Vtshow& v) {
                      writeBadImages(v, 101, 0);
                      v.sets.LoadImageSet("C:\\BAD.IMG", 1);
                  },
                  kDiskReadError, "C:\\BAD.IMG: disk read error."},
        FatalCase{"Count0",
                  [](Vtshow& v) {
                      writeBadImages(v, 0, 0);
                      v.sets.LoadImageSet("C:\\BAD.IMG", 1);
                  },
                  kDiskReadError, "C:\\BAD.IMG: disk read error."},
        FatalCase{"ShortSecondImage",
                  [](Vtshow& v) {
                      writeBadImages(v, 2, 200);
                      v.sets.LoadImageSet("C:\\BAD.IMG", 1);
                  },
                  kDiskReadError, "C:\\BAD.IMG: disk read error."},
        FatalCase{"MissingImages", [](Vtshow& v) { v.sets.LoadImageSet("C:\\NONE.IMG", 1); }, kFileNotFound,
                  "C:\\NONE.IMG: file not found."},
        FatalCase{"MissingPicture", [](Vtshow& v) { v.pictures.ShowPicture("C:\\NONE.PIC", 4); }, kFileNotFound,
                  "C:\\NONE.PIC: file not found."},
        // A directory under the file's name is a file DOS will not open.
        FatalCase{"DirectoryAsPicture",
                  [](Vtshow& v) {
                      v.makeDirectory("C:\\DIR.PIC");
                      v.pictures.ShowPicture("C:\\DIR.PIC", 4);
                  },
                  kFileAccessDenied, "C:\\DIR.PIC: file access denied."},
        FatalCase{"DirectoryAsImages",
                  [](Vtshow& v) {
                      v.makeDirectory("C:\\DIR.IMG");
                      v.sets.LoadImageSet("C:\\DIR.IMG", 1);
                  },
                  kFileAccessDenied, "C:\\DIR.IMG: file access denied."},
        FatalCase{"PictureInAMissingDirectory", [](Vtshow& v) { v.pictures.ShowPicture("C:\\NONE\\A.PIC", 4); },
                  kPathNotFound, "C:\\NONE\\A.PIC: path not found."},
        FatalCase{"ShortPicture",
                  [](Vtshow& v) {
                      v.writeFile("C:\\SHORT.PIC", pictureFile(pictureHeader(18, 2), pattern(38400, 1)));
                      v.pictures.ShowPicture("C:\\SHORT.PIC", 4);
                  },
                  kDiskReadError, "C:\\SHORT.PIC: disk read error."}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

// ShowPicture keeps the current mode (a one-plane mode-18 picture over mode
// 12h leaves the other planes as they were, which a mode set would clear),
// stages through the heap and shows nothing for a mode it cannot show.
TEST_F(ImagesTest, ShowPictureKeepsTheModeAndSkipsUnknownModes) {
    auto plane0 = pattern(38400, 5);
    tempDrive.write("ONE.PIC", pictureFile(pictureHeader(18, 1), plane0));
    tempDrive.write("MODE9.PIC", pictureFile(pictureHeader(9), pattern(4000, 2)));
    bool returned = false;
    EXPECT_EQ(run([&](Vtshow& v) {
                  int10(v.m, 0x12);
                  v.m.mem().fill(FarPtr(0xA000, 0), 38400, 0xFF);
                  const uint32_t heap = v.p.heap.largestFree();
                  v.pictures.ShowPicture("C:\\ONE.PIC", 4);
                  v.pictures.ShowPicture("C:\\MODE9.PIC", 4);
                  EXPECT_EQ(v.p.heap.largestFree(), heap);
                  EXPECT_EQ(int10(v.m, 0x0F00).al(), 0x12);
                  returned = true;
              }),
              0);
    EXPECT_TRUE(returned);
    for (uint32_t i = 0; i < 38400; ++i) {
        ASSERT_EQ(pc->video().planeByte(0, i), plane0[i]) << i;
        for (int p = 1; p < 4; ++p) ASSERT_EQ(pc->video().planeByte(p, i), 0xFF) << "plane " << p << " at " << i;
    }
}

}  // namespace
}  // namespace vt::vtshow
