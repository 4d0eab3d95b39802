// TAPSTER on the kit's session: VTDRVR installed by AUTOEXEC.BAT for the
// simulated controller, TAPSTER started at the prompt, and a test program
// (C:\TPROG.EXE) whose body prints commands and reads keys as an ordinary
// text program does. Touches go on the glass between slices of time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/driverinterface/driver_info.h"
#include "platform/pc/session.h"
#include "shell/kit.h"
#include "tapster/resident_layout.h"
#include "tests/support/booted_pc.h"

namespace vt::tapster::testing {

constexpr char kLeadIns[] = "\xFF\xFF";

class TapsterTest : public vt::testing::BootedSessionTest {
public:
    TapsterTest() : BootedSessionTest(kitShell()) {}

    void SetUp() override {
        SessionOptions o = options();
        o.timeLimit = 3600 * kSecond;
        boot(o);
    }
    void booted() override {
        vt::testing::installProgram(session->pc().dos(), drive, "TPROG.EXE", "TPROG",
                                    [this](Machine& m, Process& p) { return body ? body(m, p) : 0; });
    }

    // Runs a command to its end; its exit code.
    int exec(const std::string& command) {
        out = run(command);
        return session->lastExitCode().value_or(-1);
    }
    bool said(const std::string& text) const {
        for (auto& line : out)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    void install(const std::string& flags = "") { ASSERT_EQ(exec("TAPSTER " + flags), 0) << ::testing::PrintToString(out); }

    // Starts the test program and lets it run for `ms`.
    void start(int ms = 300) {
        session->queueCommand("C:\\TPROG");
        ASSERT_TRUE(session->runFor(ms * kMillisecond)) << session->endMessage();
    }
    // A finger on text cell (col, row), 1-based, held for `ms`.
    void tapCell(int col, int row, int ms = 100) { tapGlass((col - 0.5) / 80, (row - 0.5) / 25, ms); }
    void tapGlass(double x, double y, int ms = 100) {
        session->fingerDown(x, y);
        ASSERT_TRUE(session->runFor(ms * kMillisecond)) << session->endMessage();
        session->fingerUp();
        ASSERT_TRUE(session->runFor(100 * kMillisecond)) << session->endMessage();
    }
    void finish() { ASSERT_TRUE(session->runUntilIdle(600 * kSecond)) << session->endMessage(); }

    Machine& machine() { return session->pc().machine(); }
    Memory& mem() { return machine().mem(); }
    // Tapster's segment, as its multiplex vector shows it.
    uint16_t tapsterSegment() { return machine().vector(0x2F).seg; }
    // Tones of the error signal (300 Hz) sounded since the mark.
    int errorBeeps() {
        int n = 0;
        for (const Tone& t : machine().speaker().tones())
            if (t.hz > 290 && t.hz < 310) ++n;
        return n;
    }
    void markTones() { session->pc().machine().speaker().clearTones(); }

    // ---- Guest side, for bodies ------------------------------------------------
    // Through DOS function 09h (the text ends at "$").
    static void dosPrint(Machine& m, Process& p, const std::string& text) {
        FarPtr at = p.data + 0x100;
        m.mem().writeAsciiz(at, text + "$");
        Regs r;
        r.ax = 0x0900;
        r.ds = at.seg;
        r.dx = at.off;
        m.intr(0x21, r);
    }
    // Character by character through the video BIOS teletype.
    static void biosPrint(Machine& m, const std::string& text) {
        for (char c : text) {
            Regs r;
            r.ax = uint16_t(0x0E00 | uint8_t(c));
            m.intr(0x10, r);
        }
    }
    // Reads n keys through INT 16h AH=00h.
    static std::vector<uint16_t> readKeys(Machine& m, int n) {
        std::vector<uint16_t> keys;
        for (int i = 0; i < n; ++i) {
            Regs r;
            r.ax = 0x0000;
            m.intr(0x16, r);
            keys.push_back(r.ax);
        }
        return keys;
    }
    // Whether INT 16h AH=01h reports a key (ZF clear).
    static bool keyWaiting(Machine& m, uint16_t* key = nullptr) {
        Regs r;
        r.ax = 0x0100;
        m.intr(0x16, r);
        if (key) *key = r.ax;
        return !r.zf();
    }
    // A command: lead-ins, text, "/".
    static std::string command(const std::string& text) { return kLeadIns + text + "/"; }
    // Loads buffer n of the installed Tapster with a target of text-cell
    // zones (x1, x2, y1, y2, text), translated onto the 80 x 25 cells.
    struct Zone {
        int16_t x1, x2, y1, y2;
        std::string text;
        uint8_t numbers[2] = {0, 0};
    };
    static void loadTarget(Machine& m, int n, const std::vector<Zone>& zones) {
        Memory& mem = m.mem();
        uint16_t seg = m.vector(0x2F).seg;
        FarPtr w(seg, mem.rd16(FarPtr(seg, uint16_t(layout::kBufferTable + 2 * (n - 1)))));
        mem.fill(w, 42 + 40 * zones.size(), 0);
        mem.wr16(w, 1);
        const int16_t range[6] = {1, 80, 1, 25, 1, 15};
        for (int i = 0; i < 6; ++i) mem.wr16(w + uint16_t(0x0C + 2 * i), uint16_t(range[i]));
        mem.wr16(w + 0x28, uint16_t(zones.size()));
        for (size_t i = 0; i < zones.size(); ++i) {
            FarPtr z = w + uint16_t(42 + 40 * i);
            const Zone& zone = zones[i];
            mem.wr16(z, uint16_t(zone.x1));
            mem.wr16(z + 2, uint16_t(zone.x2));
            mem.wr16(z + 4, uint16_t(zone.y1));
            mem.wr16(z + 6, uint16_t(zone.y2));
            mem.wr8(z + 10, zone.numbers[0]);
            mem.wr8(z + 11, zone.numbers[1]);
            for (size_t c = 0; c < zone.text.size() && c < 20; ++c) mem.wr8(z + uint16_t(20 + c), uint8_t(zone.text[c]));
        }
        mem.wr8(FarPtr(seg, uint16_t(layout::kLoadedFlags + n - 1)), 1);
    }

    std::function<int(Machine&, Process&)> body;
    std::vector<std::string> out;
};

using Keys = std::vector<uint16_t>;
constexpr uint16_t kEnter = 0x0D;

// The keys of `text`, one character each with scan code 0.
inline Keys keysOf(const std::string& text) {
    Keys keys;
    for (char c : text) keys.push_back(uint16_t(uint8_t(c)));
    return keys;
}

// Every key waiting, read until a check reports none.
inline Keys drain(Machine& m) {
    Keys keys;
    while (keys.size() < 64 && TapsterTest::keyWaiting(m)) keys.push_back(TapsterTest::readKeys(m, 1)[0]);
    return keys;
}

}  // namespace vt::tapster::testing
