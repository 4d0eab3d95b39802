// The own-stack guard: the routine's stack inside the scope, the caller's
// after it whether the scope returns or unwinds, nested guards each putting
// back what they found, and the in-use flag for the guard's lifetime.
#include "lib/residency/own_stack.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"

namespace vt {
namespace {

class OwnStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.ss = kCaller.seg;
        m.sp = kCaller.off;
    }
    FarPtr stack() const { return FarPtr(m.ss, m.sp); }

    static constexpr FarPtr kCaller{0x1234, 0xFFF0};
    static constexpr FarPtr kDriverTop{0x2000, 0x0800};
    static constexpr FarPtr kSegmentEnd{0x3000, 0x0000};  // a stack that ends its segment
    Machine m;
};

TEST_F(OwnStackTest, TheScopeRunsOnTheRoutinesStackAndTheCallersComesBack) {
    for (FarPtr top : {kDriverTop, kSegmentEnd}) {
        bool inUse = false;
        {
            OwnStack own(m, top, &inUse);
            EXPECT_EQ(stack(), top);
            EXPECT_TRUE(inUse);
        }
        EXPECT_EQ(stack(), kCaller);
        EXPECT_FALSE(inUse);
    }
}

TEST_F(OwnStackTest, AScopeThatUnwindsPutsTheCallersStackBackAndFreesIt) {
    bool inUse = false;
    EXPECT_THROW(
        {
            OwnStack own(m, kDriverTop, &inUse);
            m.fault("a routine went nowhere");
        },
        GuestFault);
    EXPECT_EQ(stack(), kCaller);
    EXPECT_FALSE(inUse);
}

TEST_F(OwnStackTest, NestedGuardsEachPutBackTheStackTheyFound) {
    bool serviceBusy = false;
    {
        OwnStack service(m, kDriverTop, &serviceBusy);
        // An interrupt routine with a stack of its own, taken while the
        // service runs, that returns and then one that unwinds.
        {
            OwnStack interrupt(m, kSegmentEnd);
            EXPECT_EQ(stack(), kSegmentEnd);
        }
        EXPECT_EQ(stack(), kDriverTop);
        EXPECT_THROW(
            {
                OwnStack interrupt(m, kSegmentEnd);
                throw GuestFault("unwound");
            },
            GuestFault);
        EXPECT_EQ(stack(), kDriverTop);
        EXPECT_TRUE(serviceBusy) << "the inner guard leaves the outer one's flag alone";
    }
    EXPECT_EQ(stack(), kCaller);
    EXPECT_FALSE(serviceBusy);
}

}  // namespace
}  // namespace vt
