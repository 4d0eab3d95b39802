// The run-time library's memory calls on a booted PC: a program holds the
// largest block when it starts, gives the rest back, and then allocates,
// resizes and frees blocks with DOS's answers and errors as the other calls
// report them.
#include "lib/runtime/dos_calls_test_support.h"

#include "platform/dos/dos_errors.h"

namespace vt::testing {
namespace {

constexpr uint16_t kPspParas = 0x10;

class DosCallsMemory : public DosCallsTest {
protected:
    // Runs `body` once the program's block holds only its prefix and data
    // area; `freed` is what that gave back (the block's header taken off).
    void runWithFreedMemory(const std::function<void(DosCalls&, uint16_t freed)>& body) {
        run([&](Machine&, DosCalls& dos, Process& p) {
            uint16_t kept = kPspParas + p.dataParas;
            EXPECT_FALSE(dos.allocate(1)) << "the program starts with the largest block";
            ASSERT_TRUE(dos.resize(p.psp, kept));
            body(dos, uint16_t(p.blockParas - kept - 1));
        });
    }
};

TEST_F(DosCallsMemory, AllocatingMoreThanIsFreeGivesError8AndTheLargestBlock) {
    runWithFreedMemory([](DosCalls& dos, uint16_t freed) {
        EXPECT_FALSE(dos.allocate(uint16_t(freed + 1)));
        EXPECT_EQ(dos.lastError(), doserr::kInsufficientMemory);
        EXPECT_EQ(dos.largestAvailable(), freed);

        auto half = dos.allocate(uint16_t(freed / 2));
        ASSERT_TRUE(half);
        auto rest = dos.allocate(uint16_t(freed - freed / 2 - 1));
        ASSERT_TRUE(rest) << "the rest of the freed memory, less the second block's header";
        EXPECT_EQ(*rest, *half + freed / 2 + 1) << "blocks follow one another";
        EXPECT_FALSE(dos.allocate(1));
        EXPECT_EQ(dos.largestAvailable(), 0);
    });
}

TEST_F(DosCallsMemory, FreeingGivesTheBlockBackAndABadSegmentGivesError9) {
    runWithFreedMemory([](DosCalls& dos, uint16_t freed) {
        auto block = dos.allocate(freed);
        ASSERT_TRUE(block);
        EXPECT_FALSE(dos.free(uint16_t(*block + 5)));
        EXPECT_EQ(dos.lastError(), doserr::kInvalidBlock);
        EXPECT_EQ(dos.largestAvailable(), 0) << "only a want of memory changes the largest block";
        EXPECT_TRUE(dos.free(*block));
        EXPECT_EQ(dos.allocate(freed), block) << "the whole freed memory again";
    });
}

TEST_F(DosCallsMemory, ResizingShrinksAndGrowsUpToWhatFollowsTheBlock) {
    runWithFreedMemory([](DosCalls& dos, uint16_t freed) {
        auto block = dos.allocate(0x100);
        ASSERT_TRUE(block);
        EXPECT_TRUE(dos.resize(*block, 0x80));
        EXPECT_FALSE(dos.resize(*block, uint16_t(freed + 1)));
        EXPECT_EQ(dos.lastError(), doserr::kInsufficientMemory);
        EXPECT_EQ(dos.largestAvailable(), freed) << "the block can grow over the free block after it, header and all";
        EXPECT_TRUE(dos.resize(*block, freed));
        EXPECT_FALSE(dos.allocate(1));

        EXPECT_FALSE(dos.resize(uint16_t(*block + 3), 1));
        EXPECT_EQ(dos.lastError(), doserr::kInvalidBlock);
    });
}

}  // namespace
}  // namespace vt::testing
