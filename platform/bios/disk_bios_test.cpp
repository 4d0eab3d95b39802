#include "platform/bios/disk_bios.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The disk services of a PC with an empty diskette drive and no fixed
// disk: what a disk utility asking for each drive gets back.
TEST(DiskBios, AnswersAsABiosWithAnEmptyDisketteDriveAndNoFixedDisk) {
    Machine m;
    DiskBios bios(m);
    bios.install();
    struct Case {
        const char* what;
        uint16_t ax, dx;
        bool cf;
        uint8_t ah;
    } cases[] = {
        {"reset A:", 0x0000, 0x0000, false, 0x00},
        {"read A:", 0x0201, 0x0000, true, 0x80},
        {"status after it", 0x0100, 0x0000, true, 0x80},
        {"parameters of A:", 0x0800, 0x0000, false, 0x00},
        {"type of A:", 0x1500, 0x0000, false, 0x02},
        {"parameters of 80h", 0x0800, 0x0080, true, 0x07},
        {"type of 80h: no such drive", 0x1500, 0x0080, false, 0x00},
        {"read 80h", 0x0201, 0x0080, true, 0x01},
        {"parameters of B:", 0x0800, 0x0001, true, 0x07},
    };
    for (const auto& c : cases) {
        Regs r;
        r.ax = c.ax;
        r.dx = c.dx;
        r.setCf(!c.cf);  // whatever the caller had, the answer sets it
        m.intr(0x13, r);
        EXPECT_EQ(r.cf(), c.cf) << c.what;
        EXPECT_EQ(r.ah(), c.ah) << c.what;
        if (c.ax == 0x0800 && !c.cf) {
            EXPECT_EQ(r.cx, 0x4F12) << "80 cylinders of 18 sectors";
            EXPECT_EQ(r.dx, 0x0101) << "two heads, one drive";
            EXPECT_EQ(m.mem().rd8(FarPtr(r.es, uint16_t(r.di + 4))), 18) << "the parameter table's sectors a track";
        }
    }
    EXPECT_EQ(m.vector(0x1E), DiskBios::kDisketteParameters);
}

}  // namespace
}  // namespace vt
