// The receive ring on its own: order, wrap-around, the full ring and the
// overflow flag, and reception going on once the reader catches up.
#include "lib/serial/receive_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::serial {
namespace {

class ReceiveBufferTest : public ::testing::Test {
protected:
    Memory mem;
    FarPtr at{0x2000, 0x0101};
    ReceiveBuffer ring{mem, at};

    std::vector<uint8_t> drain() {
        std::vector<uint8_t> got;
        uint8_t b;
        while (ring.take(b)) got.push_back(b);
        return got;
    }
};

TEST_F(ReceiveBufferTest, EmptyAfterResetEvenOverOldState) {
    mem.fill(at, ReceiveBuffer::kBytes, 0xA5);
    ring.reset();
    uint8_t b = 0x77;
    EXPECT_FALSE(ring.take(b));
    EXPECT_EQ(b, 0x77) << "an empty take leaves the byte alone";
    EXPECT_FALSE(ring.overflow());
}

TEST_F(ReceiveBufferTest, BytesComeOutInOrderAcrossTheWrap) {
    ring.reset();
    // Move both indexes close to the end so the next bytes wrap.
    for (int i = 0; i < ReceiveBuffer::kSize - 3; ++i) ring.store(0);
    EXPECT_EQ(drain().size(), size_t(ReceiveBuffer::kSize - 3));
    std::vector<uint8_t> sent;
    for (int i = 0; i < 10; ++i) {
        sent.push_back(uint8_t(0x30 + i));
        ring.store(sent.back());
    }
    EXPECT_EQ(ring.writeIndex(), 7) << "write index wrapped to 0 after 4095";
    EXPECT_EQ(drain(), sent);
    EXPECT_EQ(ring.readIndex(), 7);
    EXPECT_FALSE(ring.overflow());
}

TEST_F(ReceiveBufferTest, FullRingKeepsTheFirst4095AndFlagsTheRest) {
    ring.reset();
    for (int i = 0; i < ReceiveBuffer::kSize - 1; ++i) ring.store(uint8_t(i * 7));
    EXPECT_FALSE(ring.overflow()) << "4095 bytes fit";
    ring.store(0xEE);
    ring.store(0xEF);
    EXPECT_TRUE(ring.overflow());

    auto got = drain();
    ASSERT_EQ(got.size(), size_t(ReceiveBuffer::kSize - 1));
    for (int i = 0; i < ReceiveBuffer::kSize - 1; ++i) ASSERT_EQ(got[i], uint8_t(i * 7)) << "byte " << i;

    // Reception goes on once the reader has caught up; the flag stays set.
    ring.store(0x42);
    EXPECT_EQ(drain(), (std::vector<uint8_t>{0x42}));
    EXPECT_TRUE(ring.overflow());
    ring.reset();
    EXPECT_FALSE(ring.overflow());
}

}  // namespace
}  // namespace vt::serial
