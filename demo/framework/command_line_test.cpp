// VTSHOW's command line: every option, each B-flag message, the company
// name's limits and blanks, -i with and without the driver at the vector.
#include "demo/framework/command_line.h"

#include <gtest/gtest.h>

namespace vt::vtshow {
namespace {

using Outcome = CommandLineResult::Outcome;

TEST(VtshowCommandLine, OptionsAndTheirMessages) {
    struct Case {
        std::string tail;
        Outcome outcome;
        std::string message;
        SoundCard card;
    };
    // The messages are spelled out here rather than taken from the parser, so a changed wording
    // fails the test.
    const std::string port = "Error in B flag. Port value must be between 200 and 2FF hex.";
    const std::string missing = "Error in B flag - Missing Parameter. Type \"VTSHOW -h\" for help.";
    const std::string irq = "Error in B flag. IRQ value must be between 0 and 15 decimal.";
    const std::string dma = "Error in B flag. DMA value must be between 1 and 3 decimal.";
    // "-b220;5,1" fails at ';' where a comma is needed, "-b220" reads a NUL there, and "-i" with
    // no digits reads 0 and gives the usage text.
    const Case cases[] = {
        {"-b220,5,1", Outcome::Run, "", {0x220, 5, 1}},
        {"-b220,10,1", Outcome::Run, "", {0x220, 10, 1}},
        {"-B2A0,15,3", Outcome::Run, "", {0x2A0, 15, 3}},
        {"-b300,5,1", Outcome::Message, port, {}},
        {"-b1FF,5,1", Outcome::Message, port, {}},
        {"-b220;5,1", Outcome::Message, missing, {}},
        {"-b220,5;1", Outcome::Message, irq, {}},  // ';' is taken as the IRQ's second digit
        {"-b220", Outcome::Message, missing, {}},
        {"-b220,16,1", Outcome::Message, irq, {}},
        {"-b220,5,0", Outcome::Message, dma, {}},
        {"-b220,5,4", Outcome::Message, dma, {}},
        {"-h", Outcome::Usage, "", {}},
        {"-x -q", Outcome::Usage, "", {}},
        {"7", Outcome::Usage, "", {}},
        {"-c\"Acme", Outcome::Usage, "", {}},   // no closing quote
        {"-i", Outcome::Usage, "", {}},         // an empty -i is 0
        {"-i0", Outcome::Usage, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        Settings s;
        // Every vector answers here, so only the -b checks and the usage cases decide these
        // outcomes.
        auto r = ParseCommandLine(JoinArguments(c.tail), s, [](uint8_t) { return true; });
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        // The card is compared only on a Run, since a failing -b leaves Sound at its default.
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(s.Sound.port, c.card.port);
            EXPECT_EQ(s.Sound.irq, c.card.irq);
            EXPECT_EQ(s.Sound.dma, c.card.dma);
        }
    }
}

TEST(VtshowCommandLine, SwitchesAndTheCompanyName) {
    Settings s;
    // No -i is given, so driverAt is never asked; the blanks inside the quotes collapse because
    // JoinArguments rejoins the words.
    auto r = ParseCommandLine(JoinArguments("-x  -S -t -c\"Acme    Touch   Kiosks\""), s, [](uint8_t) { return false; });
    EXPECT_EQ(r.outcome, Outcome::Run);
    EXPECT_FALSE(s.MenuTimeout);
    EXPECT_TRUE(s.MenuScreensaver);
    EXPECT_FALSE(s.SectionTimeout);
    EXPECT_EQ(s.CompanyName, "Acme Touch Kiosks");  // the arguments rejoined with single blanks

    Settings bare;
    // A null driverAt could only be reached through -i, which this line does not use.
    EXPECT_EQ(ParseCommandLine(JoinArguments("\"Bare Name\""), bare, nullptr).outcome, Outcome::Run);
    EXPECT_EQ(bare.CompanyName, "Bare Name");
    EXPECT_TRUE(bare.MenuTimeout);

    Settings eighteen, nineteen;
    // The text is passed unjoined with its own leading blank; 18 characters is the limit, and 19
    // gives the message.
    EXPECT_EQ(ParseCommandLine(" -c\"" + std::string(18, 'N') + "\"", eighteen, nullptr).outcome, Outcome::Run);
    EXPECT_EQ(eighteen.CompanyName, std::string(18, 'N'));
    auto tooLong = ParseCommandLine(" -c\"" + std::string(19, 'N') + "\"", nineteen, nullptr);
    EXPECT_EQ(tooLong.outcome, Outcome::Message);
    EXPECT_EQ(tooLong.message, "Company name cannot exceed 18 characters.");
    // The rejected name leaves the default in place.
    EXPECT_EQ(nineteen.CompanyName, kDefaultCompanyName);
}

TEST(VtshowCommandLine, DriverInterruptOnlyWhereTheDriverAnswers) {
    auto at65 = [](uint8_t n) { return n == 0x65; };
    Settings s;
    // The blank after -i is skipped before the digits are read.
    EXPECT_EQ(ParseCommandLine(" -i 65", s, at65).outcome, Outcome::Run);
    EXPECT_EQ(s.DriverVector, 0x65);
    // 10065h and 10000065h are no vectors, whatever their low bits say.
    for (const char* tail : {" -i60", " -i165", " -iFFFF", " -i10065", " -i10000065"}) {
        SCOPED_TRACE(tail);
        Settings other;
        auto r = ParseCommandLine(tail, other, at65);
        EXPECT_EQ(r.outcome, Outcome::Message);
        EXPECT_EQ(r.message, "VTDRVR not installed at specified interrupt.");
        // A refused -i leaves DriverVector at its default of 0.
        EXPECT_EQ(other.DriverVector, 0);
    }
}

}  // namespace
}  // namespace vt::vtshow
