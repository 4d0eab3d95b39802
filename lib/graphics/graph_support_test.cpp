// Finishing an operation meets the machine stopping: a stop at one of its
// port writes leaves the operation as an exception the program's end
// catches, and an operation already left by an exception is not finished.
#include "lib/graphics/graph_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vt::graphics {
namespace {

// A surface whose finishing is counted and, when told, stops as a port
// write does when the machine stops there.
struct FinishingSurface : Surface {
    int finished = 0;
    bool stopsThere = false;
    int width() const override { return 1; }
    int height() const override { return 1; }
    int maxColor() const override { return 1; }
    void putPixel(int, int, uint8_t, PutOp) override {}
    uint8_t getPixel(int, int) override { return 0; }
    void fillSpan(int, int, int, uint8_t, uint8_t, uint8_t) override {}
    void readRow(int, int, std::span<uint8_t>) override {}
    void writeRow(int, int, std::span<const uint8_t>, PutOp) override {}
    void finish() override {
        ++finished;
        if (stopsThere) throw std::runtime_error("stopped");
    }
    int imageHeaderBias() const override { return 0; }
    unsigned imageRowBytes(int) const override { return 0; }
    void packRow(std::span<const uint8_t>, std::span<uint8_t>) const override {}
    void unpackRow(std::span<const uint8_t>, std::span<uint8_t>) const override {}
};

TEST(Finish, AStopWhileFinishingLeavesTheOperationAndNothingFinishesWhileUnwinding) {
    FinishingSurface s;
    { Finish f{s}; }
    EXPECT_EQ(s.finished, 1);

    s.stopsThere = true;
    EXPECT_THROW({ Finish f{s}; }, std::runtime_error);
    EXPECT_EQ(s.finished, 2);

    EXPECT_THROW(
        {
            Finish f{s};
            throw std::logic_error("the program ends");
        },
        std::logic_error);
    EXPECT_EQ(s.finished, 2) << "not finished on the way out";
}

}  // namespace
}  // namespace vt::graphics
