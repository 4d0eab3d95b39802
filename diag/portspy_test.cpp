// PORTSPY run for real: a booted PC with a UART on COM4 at IRQ 10 and a
// scripted far side on its cable, the program started at the prompt, keys
// pressed, and the screen, the UART's programming, the speaker, the vector
// and the exit code checked.
#include "diag/portspy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/uart.h"
#include "platform/pc/session.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"
#include "platform/devices/uart_settings.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// These are text attribute bytes: grey on black and bright white on black.
constexpr uint8_t kGrey = 0x07, kWhite = 0x0F;
// The test expects kHeaderRow to be blank. The header text sits on rows 1 to 6, and the dump
// starts just under the rule on row 6.
constexpr int kHeaderRow = 0, kDumpRow = 7;  // 0-based rows 1 and 8

// The far side of the COM4 cable: sends what the test asks and drives the
// modem status lines.
class ScriptedFarSide : public SerialDevice {
public:
    // The program's outgoing bytes are ignored, because this side only sends.
    void receive(uint8_t, const LineFormat&) override {}
    void send(const std::vector<uint8_t>& bytes) {
        // Bytes go to the port one at a time, in the order given.
        for (uint8_t b : bytes) port_->transmit(b);
    }
    // PORTSPY picks up the new DSR and CTS only when it redraws its header, as the handshake test
    // shows.
    void setStatus(const ModemStatus& s) { port_->setModemStatus(s); }
};

class PortspyTest : public testing::BootedSessionTest {
public:
    PortspyTest() : BootedSessionTest(kitShell()) {}

    // Boots with a fourth port whose far side the test scripts.
    void boot() {
        SessionOptions o = options();
        // Index 3 is COM4. Base 0x2E8 and IRQ 10 are what the header should show as "[02E8]
        // IRQ10".
        o.profile.module<SerialSettings>().com[3] = ComPort{"", 0x2E8, 10};
        o.timeLimit = 600 * kSecond;
        BootedSessionTest::boot(o);
    }
    void booted() override {
        auto side = std::make_unique<ScriptedFarSide>();
        // The raw pointer is taken before the move, since side is empty afterwards.
        farSide = side.get();
        com4()->attach(std::move(side));
    }

    Uart* com4() { return session->pc().com(3); }
    Machine& machine() { return session->pc().machine(); }

    // Starts PORTSPY and runs until its header is up.
    void start(const std::string& args) {
        session->queueCommand("PORTSPY " + args);
        // This polls at most 100 times, 10 ms apart, which is about one second. Row 5 is the last
        // text line of the header, so it showing "Type: " means the whole header is up.
        for (int i = 0; i < 100 && !row(5).starts_with("Type: "); ++i) ASSERT_TRUE(session->runFor(10 * kMillisecond));
        ASSERT_TRUE(row(5).starts_with("Type: ")) << session->endMessage();
    }
    // Keys or far-side work, then a little time for them to take effect.
    void press(const std::string& key) {
        ASSERT_TRUE(session->pressKey(key)) << key;
        ASSERT_TRUE(session->runFor(100 * kMillisecond)) << session->endMessage();
    }
    void arrive(const std::vector<uint8_t>& bytes) {
        // bytes is captured by copy, so the posted lambda does not refer to the caller's vector.
        machine().post([this, bytes] { farSide->send(bytes); });
        ASSERT_TRUE(session->runFor(100 * kMillisecond)) << session->endMessage();
    }

    std::string row(int r) const {
        std::string s = session->screen().rowText(r);
        // A row of only spaces makes find_last_not_of return npos. npos + 1 wraps to 0, so the
        // result is empty.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    uint8_t attr(int col, int r) const { return session->screen().attrAt(col, r); }

    ScriptedFarSide* farSide = nullptr;
};

TEST_F(PortspyTest, HeaderForCom4AtIrq10AndSpaceReopensAt19200) {
    boot();
    // IRQ 10 is the third line of the slave PIC, whose vectors start at 70h, so its vector is 72h.
    FarPtr defaultVector = machine().vector(0x72);
    start("4 9600 10");
    EXPECT_EQ(row(1), "Port: COM4 [02E8] IRQ10");
    EXPECT_EQ(row(2), "Baud: 9600");
    EXPECT_EQ(row(3), "Mode: Hex");
    EXPECT_EQ(row(4), "Hshk: None");
    EXPECT_EQ(row(5), "Type: [SPACE] to change baud rate, M to toggle Hex/ASCII, or [ESC] to quit");
    EXPECT_EQ(row(6), std::string(80, char(0xCD)));
    EXPECT_EQ(row(kHeaderRow), "");
    // Labels grey, values white; "[SPACE] " white, its words grey.
    struct Cell {
        int col, row;
        uint8_t attr;
    };
    // Example columns: 6 and 9 are the "C" and "4" of COM4, 11 is the "[" that follows, and 35 on
    // row 5 is the "M" key name. The failure message gives 1-based positions.
    for (auto [col, r, a] : {Cell{0, 1, kGrey}, Cell{6, 1, kWhite}, Cell{9, 1, kWhite}, Cell{11, 1, kGrey},
                             Cell{0, 2, kGrey}, Cell{6, 2, kWhite}, Cell{6, 3, kWhite}, Cell{6, 4, kWhite},
                             Cell{6, 5, kWhite}, Cell{14, 5, kGrey}, Cell{35, 5, kWhite}, Cell{0, 6, kGrey}})
        EXPECT_EQ(attr(col, r), a) << "column " << col + 1 << " row " << r + 1;

    LineFormat at9600{9600, 8, 'N', 1};
    EXPECT_EQ(com4()->format(), at9600);
    ModemControl control = com4()->modemControl();
    // OUT2 gates the UART's interrupt line onto the bus on a PC, so it must be high for IRQ 10 to
    // arrive.
    EXPECT_TRUE(control.dtr && control.rts && control.out2);
    EXPECT_NE(machine().vector(0x72), defaultVector);
    // Bit 2 of the slave mask is IRQ 10. A clear bit means the program unmasked it.
    EXPECT_FALSE(machine().pic().slave.imr() & 0x04);

    press("Space");
    EXPECT_EQ(row(1), "Port: COM4 [02E8] IRQ10");
    EXPECT_EQ(row(2), "Baud: 19200");
    EXPECT_EQ(com4()->format().baud, 19200u);

    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
    // On exit the program puts back the old vector, masks IRQ 10 again and drops every modem
    // control line.
    EXPECT_EQ(machine().vector(0x72), defaultVector);
    EXPECT_TRUE(machine().pic().slave.imr() & 0x04);
    EXPECT_EQ(com4()->modemControl(), ModemControl{});
}

TEST_F(PortspyTest, SpaceStepsThroughTheRateList) {
    struct Case {
        const char* start;
        int presses;
        std::vector<uint32_t> rates;  // after each press
    };
    const Case cases[] = {
        {"1200", 3, {2400, 4800, 9600}},
        {"19200", 3, {38400, 110, 150}},
        {"110", 1, {150}},
    };
    // One boot serves all three cases, each starting and quitting the program in the same session.
    boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        start(std::string("4 ") + c.start + " 10");
        EXPECT_EQ(row(2), std::string("Baud: ") + c.start);
        for (uint32_t rate : c.rates) {
            press("Space");
            EXPECT_EQ(row(2), "Baud: " + std::to_string(rate));
            EXPECT_EQ(com4()->format().baud, rate);
        }
        press("Esc");
        ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
        EXPECT_EQ(session->lastExitCode(), 0);
    }
}

TEST_F(PortspyTest, BytesInHexThenAsAscii) {
    boot();
    start("4 9600 10");
    arrive({0x41, 0x0D, 0x0A});
    EXPECT_EQ(row(kDumpRow), "[41][0D][0A]");
    EXPECT_EQ(row(kDumpRow + 1), "");
    // Brackets are grey and the two hex digits are white: "[" is column 0, the digits are columns
    // 1 and 2, and "]" is column 3.
    EXPECT_EQ(attr(0, kDumpRow), kGrey);
    EXPECT_EQ(attr(1, kDumpRow), kWhite);
    EXPECT_EQ(attr(2, kDumpRow), kWhite);
    EXPECT_EQ(attr(3, kDumpRow), kGrey);

    press("m");
    EXPECT_EQ(row(3), "Mode: ASCII");
    EXPECT_EQ(row(kDumpRow), "") << "the dump window is cleared with the header";
    arrive({0x41, 0x0D, 0x0A, 0x42});
    // CR and LF move the dump to the next line, so "B" lands one row below "A".
    EXPECT_EQ(row(kDumpRow), "A");
    EXPECT_EQ(row(kDumpRow + 1), "B");

    // The upper-case key toggles the mode as well.
    press("M");
    EXPECT_EQ(row(3), "Mode: Hex");
    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
}

TEST_F(PortspyTest, DumpWindowScrollsBelowTheHeader) {
    boot();
    start("4 38400 10");
    press("m");
    std::vector<uint8_t> lines;
    for (int i = 0; i < 20; ++i)
        for (uint8_t b : {uint8_t('a' + i), uint8_t('\r'), uint8_t('\n')}) lines.push_back(b);
    arrive(lines);
    EXPECT_EQ(row(6), std::string(80, char(0xCD)));
    // The window covers rows 7 to 24, which is 18 rows. The 20 lines plus the empty line after the
    // last LF need 21 rows. So a, b and c scroll off, d sits on row 7, t on row 23, and row 24 is
    // blank.
    EXPECT_EQ(row(kDumpRow), "d") << "three lines scrolled away";
    EXPECT_EQ(row(23), "t");
    EXPECT_EQ(row(24), "");
    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
}

TEST_F(PortspyTest, HandshakeLinesReadWhenTheHeaderIsDrawn) {
    struct Case {
        bool dsr, cts;
        const char* shown;
    };
    const Case cases[] = {
        {false, false, "Hshk: None"}, {true, false, "Hshk: DSR"}, {false, true, "Hshk: CTS"}, {true, true, "Hshk: DSR CTS"}};
    boot();
    start("4 9600 10");
    for (const auto& c : cases) {
        std::string shownBefore = row(4);
        // The first two ModemStatus fields take CTS and then DSR.
        machine().post([this, c] { farSide->setStatus(ModemStatus{c.cts, c.dsr, false, false}); });
        ASSERT_TRUE(session->runFor(10 * kMillisecond));
        // After 10 ms the header still shows the old lines.
        EXPECT_EQ(row(4), shownBefore) << "read only when the header is drawn";
        // Toggling the mode twice redraws the header and leaves Hex mode in place, so it rereads
        // the lines.
        press("m");
        press("M");
        EXPECT_EQ(row(4), c.shown);
    }
    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
}

TEST_F(PortspyTest, OtherKeysBeepOncePerCode) {
    struct Case {
        const char* key;
        size_t beeps;
    };
    // F1 and Up each produce two key codes, an extended prefix and then the scan code, so each
    // beeps twice.
    const Case cases[] = {{"x", 1}, {"Enter", 1}, {"F1", 2}, {"Up", 2}};
    boot();
    start("4 9600 10");
    SpeakerGate& spk = machine().speaker();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        size_t before = spk.tones().size();
        press(c.key);
        ASSERT_EQ(spk.tones().size(), before + c.beeps);
        for (size_t i = before; i < spk.tones().size(); ++i) {
            // Each beep is about 900 Hz and lasts about 20 ms.
            EXPECT_NEAR(spk.tones()[i].hz, 900, 1);
            EXPECT_NEAR(double(spk.tones()[i].duration), double(20 * kMillisecond), double(kMillisecond));
        }
        // A stray key neither ends the program nor changes the mode.
        EXPECT_TRUE(session->commandRunning());
        EXPECT_EQ(row(3), "Mode: Hex");
    }
    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
}

TEST_F(PortspyTest, EscClearsTheScreenInGrey) {
    boot();
    start("4 9600 10");
    arrive({0x55, 0xAA});
    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
    auto s = session->screen();
    // The prompt comes back on the cleared screen; nothing of PORTSPY is left.
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(row(r).find("Port:"), std::string::npos);
        EXPECT_EQ(row(r).find("[55]"), std::string::npos);
        // Every one of the 25 by 80 cells must be back to grey.
        for (int c = 0; c < 80; ++c) ASSERT_EQ(s.attrAt(c, r), kGrey) << c << "," << r;
    }
}

TEST_F(PortspyTest, Com2TakesItsLineFromItsAddress) {
    boot();
    // With only the port number given, the baud rate defaults to 9600 and the IRQ follows from
    // COM2's address.
    start("2");
    EXPECT_EQ(row(1), "Port: COM2 [02F8] IRQ3");
    EXPECT_EQ(row(2), "Baud: 9600");
    // Index 1 is COM2.
    EXPECT_EQ(session->pc().com(1)->format(), (LineFormat{9600, 8, 'N', 1}));
    press("Esc");
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
}

}  // namespace
}  // namespace vt
