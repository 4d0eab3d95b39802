// PORTSPY's parameter rules: which command lines are usage errors, and what
// the others ask the port to be opened with.
#include "diag/portspy_command_line.h"

#include <gtest/gtest.h>

namespace vt::portspy {
namespace {

struct LineCase {
    const char* tail;
    bool usage;
    int port = 0;
    uint32_t rate = 0;
    int irq = 0;
};

const LineCase kLines[] = {
    {"", true},
    {"   ", true},
    {" 2", false, 2, 9600, 0},
    {"1 1200", false, 1, 1200, 0},
    {"\t2\t19200 ", false, 2, 19200, 0},
    {"4 9600 10", false, 4, 9600, 10},
    {"3 2400 15", false, 3, 2400, 15},
    {"1 9600 1", false, 1, 9600, 1},
    {"3", true},
    {"4 9600", true},
    {"12", true},
    {"COM2", true},
    {"1 9600 4 x", true},
    {"4 9600 0", true},
    {"4 9600 16", true},
    {"4 9600 -3", true},
    {"4 9600 ten", true},
    // Not usage errors: refused when the port does not open.
    {"0", false, 0, 9600, 0},
    {"A 9600 4", false, 'A' - '0', 9600, 4},
    {"/", false, -1, 9600, 0},
    {"1 1234", false, 1, 1234, 0},
    {"1 fast", false, 1, 0, 0},
    {"1 9600999999", false, 1, 0, 0},
};

TEST(PortspyCommandLine, UsageOrArguments) {
    for (const auto& c : kLines) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
        auto args = parseArguments(splitParameters(c.tail));
        ASSERT_EQ(!args.has_value(), c.usage);
        if (!args) continue;
        EXPECT_EQ(args->port, c.port);
        EXPECT_EQ(args->rate, c.rate);
        EXPECT_EQ(args->irq, c.irq);
    }
}

}  // namespace
}  // namespace vt::portspy
