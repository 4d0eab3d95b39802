#include "shell/vtpc_options.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

std::optional<VtpcOptions> parse(std::vector<std::string> args, std::string& error) {
    return parseVtpcArgs(args, error);
}

TEST(VtpcOptions, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--config", "pc.ini", "--drive", "C=/tmp/c", "--drive", "D=/tmp/d:ro:limit=1000", "--headless",
                    "--realtime", "--no-autoexec", "--no-install", "--exec", "ECHO a", "--exec", "VER", "--script",
                    "s.vts", "--dump-screen", "scr.txt", "--limit", "2.5"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->configFile, "pc.ini");
    ASSERT_EQ(o->drives.size(), 2u);
    EXPECT_EQ(o->drives[1].letter, 'D');
    EXPECT_TRUE(o->drives[1].readOnly);
    EXPECT_EQ(o->drives[1].sizeLimit, 1000u);
    EXPECT_EQ(o->frontEnd, VtpcOptions::FrontEnd::Headless);
    EXPECT_EQ(o->clock, VtpcOptions::Clock::Realtime);
    EXPECT_FALSE(o->autoexec);
    EXPECT_FALSE(o->install);
    EXPECT_EQ(o->execs, (std::vector<std::string>{"ECHO a", "VER"}));
    EXPECT_EQ(o->scriptFile, "s.vts");
    EXPECT_EQ(o->dumpScreenFile, "scr.txt");
    EXPECT_DOUBLE_EQ(o->limitSeconds, 2.5);
}

TEST(VtpcOptions, DefaultsWhenNothingIsGiven) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->frontEnd, VtpcOptions::FrontEnd::Auto);
    EXPECT_EQ(o->clock, VtpcOptions::Clock::Default);
    EXPECT_TRUE(o->autoexec);
    EXPECT_TRUE(o->install);
    EXPECT_DOUBLE_EQ(o->limitSeconds, 600);
}

TEST(VtpcOptions, RejectsBadOptionsAndValues) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option"},
        {{"--exec"}, "--exec needs a value"},
        {{"--drive", "C"}, "bad --drive"},
        {{"--limit", "0"}, "bad --limit"},
        {{"--limit", "-3"}, "bad --limit"},
        {{"--limit", "10s"}, "bad --limit"},
        {{"--limit", "nan"}, "bad --limit"},
        {{"--headless", "--terminal"}, "exclude each other"},
        {{"--fast", "--realtime"}, "exclude each other"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vt
