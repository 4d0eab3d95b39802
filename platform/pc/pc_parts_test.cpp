#include "platform/pc/pc_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

// A part that notes when it is taken out.
struct NotedPart {
    NotedPart(std::vector<std::string>& out, std::string name) : out(out), name(std::move(name)) {}
    ~NotedPart() { out.push_back(name); }
    std::vector<std::string>& out;
    std::string name;
};
struct FirstPart : NotedPart {
    using NotedPart::NotedPart;
};
struct SecondPart : NotedPart {
    using NotedPart::NotedPart;
};

// A part taken out after one plugged in later could still be in use by it.
TEST(PluggedParts, FindsEachPartByItsTypeAndTakesThemOutLastFirst) {
    std::vector<std::string> out;
    {
        PluggedParts parts;
        EXPECT_EQ(parts.find<FirstPart>(), nullptr);
        FirstPart& first = parts.add(std::make_unique<FirstPart>(out, "first"));
        EXPECT_EQ(parts.find<SecondPart>(), nullptr);
        SecondPart& second = parts.add(std::make_unique<SecondPart>(out, "second"));
        EXPECT_EQ(parts.find<FirstPart>(), &first);
        EXPECT_EQ(parts.find<SecondPart>(), &second);
    }
    EXPECT_EQ(out, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace vt
