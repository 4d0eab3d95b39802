// A booted PC for the CGA unit's tests: a drawing runs as a program on an
// initialised unit and the whole screen is read back from both banks of video
// memory at B800h with the test's own addressing ((y / 2) * 80 + x / 4, plus
// 2000h for odd rows, the leftmost pixel in bits 7-6); the picture the
// adapter shows is kept too.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lib/console/console.h"
#include "platform/devices/video_frame.h"
#include "lib/graphics/cga_graphics.h"
#include "tests/support/booted_pc.h"

namespace vt::graphics::testing {

inline constexpr FarPtr kBlock(0x5000, 0);
inline constexpr int kW = 320, kH = 200;

struct Rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
inline constexpr Rect kScreen{0, 0, kW - 1, kH - 1};

// Colour numbers of the whole screen, read from the two banks.
struct Screen {
    std::vector<uint8_t> bytes;
    int at(int x, int y) const {
        const size_t offset = size_t((y / 2) * 80 + x / 4 + (y % 2) * 0x2000);
        return (bytes[offset] >> (6 - 2 * (x % 4))) & 3;
    }
};

inline Screen readScreen(Guest& g) { return Screen{g.mem().read(FarPtr(0xB800, 0), 0x4000)}; }

class CgaTest : public vt::testing::PcTest {
protected:
    // Runs `body` on an initialised unit, then reads the screen.
    void draw(const std::function<void(Cga&, Machine&, Console&)>& body) {
        runProgram([&](Machine& m, Process&) {
            Console console(m);
            Cga cga(m, console);
            cga.CgaInit();
            body(cga, m, console);
            screen_ = readScreen(m);
        });
        pc->frame(frame_);
    }

    // Compares every pixel of the screen with `expected`; names the first few
    // that differ.
    void expectScreen(const std::function<int(int, int)>& expected, const Screen& s) {
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (s.at(x, y) != expected(x, y) && ++wrong <= 8)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << expected(x, y) << ", found "
                                  << s.at(x, y);
        EXPECT_EQ(wrong, 0);
    }
    void expectScreen(const std::function<int(int, int)>& expected) { expectScreen(expected, screen_); }

    Screen screen_;
    VideoFrame frame_;
};

}  // namespace vt::graphics::testing
