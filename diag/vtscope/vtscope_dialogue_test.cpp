// VTSCOPE's dialogue run for real at the prompt of a booted PC: rates that
// are not offered beep and are asked for again, base ports must be three
// characters naming 100h to FFFh, and Esc in each key prompt ends the
// program (or, in the overwrite prompt, the save).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/machine/ports.h"
#include "platform/pc/session.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Bus ports that read 00h (a card with nothing to report) and remember
// which of them were read.
class SilentCard : public IoDevice {
public:
    uint8_t in8(uint16_t port) override {
        read.insert(port);
        return 0x00;
    }
    void out8(uint16_t, uint8_t) override {}
    std::set<uint16_t> read;
};

class VtscopeDialogueTest : public testing::BootedSessionTest {
public:
    VtscopeDialogueTest() : BootedSessionTest(kitShell()) {}

    void start() {
        tonesSeen_ = 0;
        boot();
        session->queueCommand("VTSCOPE");
        ASSERT_TRUE(runUntil([&] { return row(4).ends_with("Serial or Bus? (S/B): S"); }));
    }
    // Keys (a key name) or text (with \r for Enter), then time to take them.
    void press(const std::string& key) {
        ASSERT_TRUE(session->pressKey(key)) << key;
        ASSERT_TRUE(session->runFor(200 * kMillisecond)) << session->endMessage();
    }
    void type(const std::string& text) {
        session->typeText(text);
        ASSERT_TRUE(session->runFor(200 * kMillisecond)) << session->endMessage();
    }
    template <typename Done>
    bool runUntil(Done done, Nanos limit = 60 * kSecond) {
        for (Nanos t = 0; t < limit && !done(); t += 100 * kMillisecond)
            if (!session->runFor(100 * kMillisecond)) return false;
        return done();
    }

    // Row `r` (from 1) without its trailing blanks.
    std::string row(int r) const {
        std::string s = session->screen().rowText(r - 1);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    std::pair<int, int> cursor() const {
        auto scr = session->screen();
        return {scr.cursorCol + 1, scr.cursorRow + 1};
    }
    // The tones sounded since the last call, each checked for pitch and length.
    size_t newBeeps(Nanos length = 20 * kMillisecond) {
        const auto& tones = session->pc().machine().speaker().tones();
        for (size_t i = tonesSeen_; i < tones.size(); ++i) {
            EXPECT_NEAR(tones[i].hz, 1000, 2);
            EXPECT_NEAR(double(tones[i].duration), double(length), double(kMillisecond));
        }
        size_t n = tones.size() - tonesSeen_;
        tonesSeen_ = tones.size();
        return n;
    }
    // A line input refused: `beeps` tones, the input cleared, the cursor
    // back at the prompt's input position.
    struct Refusal {
        const char* typed;
        size_t beeps;
    };
    void expectAskedAgain(const Refusal& r, const std::string& prompt, int col, int promptRow) {
        SCOPED_TRACE(r.typed);
        type(std::string(r.typed) + "\r");
        EXPECT_EQ(newBeeps(), r.beeps);
        EXPECT_EQ(row(promptRow), prompt) << "the input is cleared";
        EXPECT_EQ(cursor(), std::make_pair(col, promptRow));
        EXPECT_EQ(row(8), "") << "nothing starts yet";
        EXPECT_EQ(row(9), "");
    }
    void expectEndedWith(const std::string& line) {
        ASSERT_TRUE(session->runUntilIdle(5 * kSecond)) << session->endMessage();
        EXPECT_EQ(session->lastExitCode(), 0);
        EXPECT_TRUE(screenHas(line)) << line;
    }

private:
    size_t tonesSeen_ = 0;
};

TEST_F(VtscopeDialogueTest, RatesOutsideTheListBeepAndAreAskedAgain) {
    // Texts that are not numbers are asked for again at once, without a beep.
    const Refusal refused[] = {{"19200", 1}, {"38400", 1}, {"110", 1}, {"0", 1}, {"abc", 0}, {"96OO", 0}, {"-300", 0}};
    const std::string prompt = "    Baud Rate? (1200,2400,4800,[Enter] = 9600):";
    start();
    press("Enter");
    press("Enter");
    ASSERT_EQ(row(7), prompt);
    newBeeps();
    for (const Refusal& r : refused) expectAskedAgain(r, prompt, 49, 7);
    type("600\r");
    EXPECT_EQ(newBeeps(), 0u);
    EXPECT_EQ(row(7), prompt + " 600");
    EXPECT_TRUE(runUntil([&] { return row(8).find("at above settings.") != std::string::npos; })) << "detection starts";
}

TEST_F(VtscopeDialogueTest, BasePortsMustBeThreeHexCharactersFrom100To0FFF) {
    const Refusal refused[] = {{"3F", 1},  {"3F80", 1}, {"0FF", 1},   {"xyz", 1},
                               {"2g0", 1}, {"2E", 1},   {"  2E0", 1}, {"2-E", 1}};  // 2-E: the hex digits give 2Eh
    const std::string prompt = "    Base I/O Port in hex? ([Enter] = 280):";
    SilentCard card;
    start();
    session->pc().machine().ports().claim(0x2E0, 4, &card);
    type("b");
    EXPECT_EQ(row(4), "    Serial or Bus? (S/B): B");
    press("Enter");
    ASSERT_EQ(row(6), prompt);
    newBeeps();
    for (const Refusal& r : refused) expectAskedAgain(r, prompt, 44, 6);
    type("2E0\r");
    EXPECT_EQ(newBeeps(), 0u);
    EXPECT_TRUE(runUntil([&] { return card.read.count(0x2E3) > 0; })) << "the command request at base + 3";
    EXPECT_TRUE(runUntil([&] { return screenHas("VTSCOPE halted."); }));
    EXPECT_TRUE(screenHas("Could not find Orvata controller with ROM 2.0 or higher."));
    expectEndedWith("VTSCOPE halted.");
    session->pc().machine().ports().release(0x2E0, 4, &card);
}

TEST_F(VtscopeDialogueTest, EscInAKeyPromptHalts) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // before Esc
    };
    const Case cases[] = {
        {"interface", {}},
        {"interface after choosing B", {"b"}},
        {"COM port", {"Enter"}},
        {"COM port after choosing 2", {"Enter", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (const std::string& k : c.keys) press(k);
        press("Esc");
        expectEndedWith("VTSCOPE halted.");
        EXPECT_FALSE(screenHas("Serial or Bus?")) << "the screen is cleared first";
        EXPECT_EQ(newBeeps(), 0u);
        session.reset();
    }
}

TEST_F(VtscopeDialogueTest, OverwritePromptNAsksAgainAndEscKeepsTheOldFile) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    testing::writeHostFile(drive / "TOUCH" / "ACQDATA.ACQ", old);
    start();
    press("Enter");
    press("Enter");
    type("\r");
    ASSERT_TRUE(runUntil([&] { return row(21).starts_with("    ([Enter] = \"ACQDATA\""); })) << row(9);
    newBeeps();

    type("\r");
    EXPECT_EQ(row(23), "    File exists, overwrite? N");
    EXPECT_EQ(cursor(), std::make_pair(29, 23));
    EXPECT_EQ(newBeeps(21 * kMillisecond), 1u);
    type("n");
    press("Enter");
    EXPECT_EQ(row(23), "") << "N clears the question";
    EXPECT_EQ(cursor(), std::make_pair(41, 21)) << "and the name is asked for again";

    type("acqdata\r");
    EXPECT_EQ(newBeeps(21 * kMillisecond), 1u);
    type("y");
    EXPECT_EQ(row(23), "    File exists, overwrite? Y");
    press("Esc");
    expectEndedWith("Orvata diagnostic data not saved.");
    EXPECT_EQ(row(23), "    Orvata diagnostic data not saved.");
    EXPECT_EQ(testing::readHostFile(drive / "TOUCH" / "ACQDATA.ACQ"), "old");
    EXPECT_FALSE(fs::exists(drive / "TOUCH" / "VTSCOPE.$$$"));
}

}  // namespace
}  // namespace vt
