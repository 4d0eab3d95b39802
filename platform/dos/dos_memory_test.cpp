/*
 * Tests DOS memory allocation through INT 21h functions 48h (allocate), 49h (free), 4Ah (resize)
 * and 58h (strategy) against the arena chain kept in guest memory, and also the paragraph-based
 * GuestHeap. After each scenario, walk follows the chain from the list of lists and expectIntact
 * checks that it still ends at the top of conventional memory. Memory given back loses the
 * routines registered inside it, and a chain whose sizes run out of range is refused with error 7.
 */
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

using MemoryBlocks = DosTest;

// One arena header as read back: its segment, the signature byte at offset 0, the owner word at 1
// and the size in paragraphs at 3.
struct Mcb {
    uint16_t seg;
    char sig;
    uint16_t owner, paras;
};

// Walks the chain in machine memory from the first MCB (list of lists).
std::vector<Mcb> walk(DosTest& t, Machine& m) {
    // Function 52h returns the list of lists in ES:BX; the word just before it, at BX-2, holds the
    // segment of the first arena header.
    Regs r;
    r.ax = 0x5200;
    m.intr(0x21, r);
    uint16_t seg = m.mem().rd16(FarPtr(r.es, uint16_t(r.bx - 2)));
    std::vector<Mcb> chain;
    // The bound of 1000 stops a chain whose sizes loop back from walking forever; any signature
    // other than 'M' ends the walk after that block is recorded.
    for (int i = 0; i < 1000; ++i) {
        RecordView v(m.mem(), FarPtr(seg, 0));
        chain.push_back(Mcb{seg, char(v.u8(0)), v.u16(1), v.u16(3)});
        if (v.u8(0) != 'M') break;
        // Each block is its header paragraph plus its size, so a header at 0100h with 20h
        // paragraphs is followed by one at 0121h.
        seg = uint16_t(seg + v.u16(3) + 1);
    }
    return chain;
}

// The chain is whole: 'M' blocks end in one 'Z' block that ends at the top
// of conventional memory.
void expectIntact(DosTest& t, Machine& m) {
    auto chain = walk(t, m);
    ASSERT_FALSE(chain.empty());
    for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_EQ(chain[i].sig, 'M');
    EXPECT_EQ(chain.back().sig, 'Z');
    // 640K is 640 * 64 = A000h paragraphs, so the last block must end exactly at segment A000h.
    EXPECT_EQ(chain.back().seg + chain.back().paras + 1, 640 * 64);
}

TEST_F(MemoryBlocks, AllocateReportsTheLargestBlockWhenItCannot) {
    Regs r;
    r.ax = 0x4800;
    // FFFFh paragraphs cannot be had, so the call fails with error 8 and BX carries the size of
    // the largest free block.
    r.bx = 0xFFFF;
    r = int21(r);
    EXPECT_TRUE(r.cf());
    EXPECT_EQ(r.ax, 0x08);
    uint16_t largest = r.bx;
    EXPECT_GT(largest, 0x9000);

    r = Regs();
    r.ax = 0x4800;
    r.bx = largest;
    r = int21(r);
    EXPECT_FALSE(r.cf());
    uint16_t seg = r.ax;
    r = Regs();
    r.ax = 0x4800;
    // With the largest block taken, even one paragraph fails, and BX reports 0 because nothing is
    // left.
    r.bx = 1;
    r = int21(r);
    EXPECT_EQ(r.ax, 0x08);
    EXPECT_EQ(r.bx, 0);

    r = Regs();
    r.ax = 0x4900;
    r.es = seg;
    EXPECT_FALSE(int21(r).cf());
    // A segment five paragraphs into the block is not a block start, so freeing it fails with
    // error 9.
    r.es = uint16_t(seg + 5);
    EXPECT_EQ(int21(r).ax, 0x09);
    expectIntact(*this, m);
}

TEST_F(MemoryBlocks, ResizeGrowsIntoFreeSpaceOnlyAndShrinkingDropsRoutines) {
    auto alloc = [&](uint16_t paras) {
        Regs r;
        r.ax = 0x4800;
        r.bx = paras;
        return int21(r).ax;
    };
    auto resize = [&](uint16_t seg, uint16_t paras) {
        Regs r;
        r.ax = 0x4A00;
        r.es = seg;
        r.bx = paras;
        return int21(r);
    };
    uint16_t a = alloc(100), b = alloc(100);
    // Each block is preceded by its own header paragraph, so the second starts 100 + 1 paragraphs
    // after the first.
    EXPECT_EQ(b, a + 101);
    // Growing a to 300 fails while b sits directly above it; BX gives the most a can hold, its own
    // 100 paragraphs.
    Regs r = resize(a, 300);
    EXPECT_TRUE(r.cf());
    EXPECT_EQ(r.ax, 0x08);
    EXPECT_EQ(r.bx, 100) << "the next block is taken";

    Regs f;
    f.ax = 0x4900;
    f.es = b;
    int21(f);
    r = resize(a, 300);
    EXPECT_FALSE(r.cf());
    expectIntact(*this, m);

    // One routine lies within the first 50 paragraphs of a and one at a+200, past the new size, so
    // shrinking to 50 must keep the first and drop the second.
    m.registerRoutine(FarPtr(a, 0x10), [](Regs&) {});
    m.registerRoutine(FarPtr(uint16_t(a + 200), 0), [](Regs&) {});
    EXPECT_FALSE(resize(a, 50).cf());
    EXPECT_TRUE(m.hasRoutine(FarPtr(a, 0x10)));
    EXPECT_FALSE(m.hasRoutine(FarPtr(uint16_t(a + 200), 0))) << "memory given back takes its routines along";
    f.es = a;
    int21(f);
    EXPECT_FALSE(m.hasRoutine(FarPtr(a, 0x10)));
    expectIntact(*this, m);
    EXPECT_EQ(walk(*this, m).size(), 1u) << "free neighbours merge again";
}

TEST_F(MemoryBlocks, LastFitTakesTheTopOfMemory) {
    Regs r;
    // BX=2 selects last fit, so the block is carved from the top: A000h - 10h = 9FF0h.
    r.ax = 0x5801;
    r.bx = 2;
    int21(r);
    r = Regs();
    r.ax = 0x4800;
    r.bx = 0x10;
    uint16_t seg = int21(r).ax;
    EXPECT_EQ(seg, 640 * 64 - 0x10);
    r = Regs();
    r.ax = 0x5800;
    EXPECT_EQ(int21(r).ax, 2);
    expectIntact(*this, m);
}

TEST(GuestHeapTest, FirstFitInParagraphs) {
    // 16 paragraphs with no headers between blocks: 32 bytes take 2 paragraphs, 1 byte rounds up
    // to 1 and 64 bytes take 4, leaving 16 - 7 = 9 free.
    GuestHeap heap(0x2000, 0x2010);  // 256 bytes
    auto a = heap.alloc(32), b = heap.alloc(1), c = heap.alloc(64);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->seg, 0x2000);
    EXPECT_EQ(b->seg, 0x2002);
    EXPECT_EQ(c->seg, 0x2003);
    EXPECT_EQ(heap.largestFree(), 9u * 16);
    EXPECT_FALSE(heap.alloc(200));
    // Freeing a opens a 2-paragraph hole at 2000h; 16 bytes fill its first paragraph, so the
    // largest stays the 9 at the top, and once those go only the 1-paragraph hole at 2001h
    // remains.
    heap.free(*a);
    auto d = heap.alloc(16);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->seg, 0x2000) << "the first hole that fits";
    EXPECT_EQ(heap.largestFree(), 9u * 16);
    EXPECT_TRUE(heap.alloc(9 * 16));
    EXPECT_EQ(heap.largestFree(), 16u);
}

TEST_F(MemoryBlocks, AChainRunningPastConventionalMemoryIsRefusedAndTheRomStays) {
    // A routine in ROM space, hooked as INT 10h, must survive every refused call on a broken
    // chain.
    const FarPtr rom(0xF000, 0xF065);
    int romCalls = 0;
    m.registerRoutine(rom, [&](Regs&) { ++romCalls; });
    m.setVector(0x10, rom);
    Regs r;
    r.ax = 0x4800;
    r.bx = 100;
    uint16_t seg = int21(r).ax;
    // The size word of the block's header, one paragraph below the block, at offset 3.
    FarPtr size(uint16_t(seg - 1), 3);

    // FFFFh paragraphs, and a size that stays below 64K but still ends
    // above the top of conventional memory.
    for (uint16_t bad : {uint16_t(0xFFFF), uint16_t(640 * 64 - seg + 10)}) {
        // The second size gives seg + (A000h - seg + 10), ending 10 paragraphs past A000h; free,
        // shrink, grow and allocate must each fail with error 7.
        m.mem().wr16(size, bad);
        struct Call {
            uint16_t ax, es, bx;
        } calls[] = {{0x4900, seg, 0}, {0x4A00, seg, 50}, {0x4A00, seg, 0xF000}, {0x4800, 0, 10}};
        for (const auto& c : calls) {
            r = Regs();
            r.ax = c.ax;
            r.es = c.es;
            r.bx = c.bx;
            r = int21(r);
            EXPECT_TRUE(r.cf()) << std::hex << c.ax << " with size " << bad;
            EXPECT_EQ(r.ax, 0x07) << std::hex << c.ax << " with size " << bad;
        }
        EXPECT_TRUE(m.hasRoutine(rom));
    }

    // Repaired, the chain serves again, and programs still reach the ROM.
    m.mem().wr16(size, 100);
    r = Regs();
    r.ax = 0x4900;
    r.es = seg;
    EXPECT_FALSE(int21(r).cf());
    expectIntact(*this, m);
    // A running guest program's INT 10h call must still reach the ROM routine, exactly once.
    run([&](Machine& mm, Process&) {
        Regs v;
        v.ax = 0x0E41;
        mm.intr(0x10, v);
        return 0;
    });
    EXPECT_EQ(romCalls, 1);
}

}  // namespace
}  // namespace vt::testing
