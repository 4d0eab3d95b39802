// A booted VGA PC for the graphics library's tests: a drawing runs as a
// program on a freshly opened library; the result is read back both through
// the BIOS (INT 10h 0Dh, which reads the planes itself) and from the picture
// the adapter shows, each pixel turned back into its colour number by the
// colours the BIOS's own pixels show.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/devices/video_frame.h"
#include "lib/graphics/graph.h"
#include "tests/support/booted_pc.h"

namespace vt::graphics::testing {

inline Regs int10(Guest& g, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    g.intr(0x10, r);
    return r;
}

class GraphTest : public vt::testing::PcTest {
protected:
    static constexpr int kRegionW = 64, kRegionH = 48;

    // Runs `body` after initGraph(kDetect); reads back the region
    // (0,0)-(kRegionW-1, kRegionH-1) through INT 10h 0Dh and takes the frame.
    void draw(const std::function<void(Graph&, Machine&)>& body) {
        runProgram([&](Machine& m, Process&) {
            learnColours(m);
            Graph g(m);
            g.initGraph(kDetect, 0);
            ASSERT_EQ(g.graphResult(), grOk);
            body(g, m);
            bios_.assign(size_t(kRegionW * kRegionH), -1);
            for (int y = 0; y < kRegionH; ++y)
                for (int x = 0; x < kRegionW; ++x)
                    bios_[size_t(y * kRegionW + x)] = int10(m, 0x0D00, 0, uint16_t(x), uint16_t(y)).al();
        });
        pc->frame(frame_);
        ASSERT_EQ(frame_.width, 640);
        ASSERT_EQ(frame_.height, 480);
    }

    int bios(int x, int y) const { return bios_[size_t(y * kRegionW + x)]; }
    // The colour number whose colour the picture shows at (x, y), or -1.
    int shown(int x, int y) const {
        uint32_t p = frame_.at(x, y);
        for (int c = 0; c < 16; ++c)
            if (rgb_[size_t(c)] == p) return c;
        return -1;
    }

    // Checks every pixel of the region, in the BIOS's reading and in the
    // picture, against `expected`.
    void expectRegion(const std::function<int(int, int)>& expected) {
        int wrong = 0;
        for (int y = 0; y < kRegionH; ++y)
            for (int x = 0; x < kRegionW; ++x) {
                int e = expected(x, y);
                if (bios(x, y) != e || shown(x, y) != e) {
                    if (++wrong <= 8)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << e << ", BIOS reads "
                                      << bios(x, y) << ", picture shows " << shown(x, y);
                }
            }
        EXPECT_EQ(wrong, 0);
    }

    VideoFrame frame_;
    std::vector<int> bios_;

private:
    // The colours of the 16 colour numbers in mode 12h, from pixels the BIOS
    // writes (INT 10h 0Ch), independent of the library. The picture is taken
    // from the program while the host side waits for it.
    void learnColours(Machine& m) {
        int10(m, 0x0012);
        for (int c = 0; c < 16; ++c) int10(m, uint16_t(0x0C00 | c), 0, uint16_t(c), 0);
        pc->frame(frame_);
        for (int c = 0; c < 16; ++c) rgb_[size_t(c)] = frame_.at(c, 0);
        for (int a = 0; a < 16; ++a)
            for (int b = a + 1; b < 16; ++b) ASSERT_NE(rgb_[size_t(a)], rgb_[size_t(b)]) << a << " and " << b;
    }

    std::array<uint32_t, 16> rgb_{};
};

}  // namespace vt::graphics::testing
