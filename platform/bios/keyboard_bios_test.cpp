/*
 * Tests drive the keyboard BIOS the way a PC would. Key names, text or raw scan codes go to the
 * keyboard, and virtual time passes until its bytes have reached INT 09h. Then INT 16h is called,
 * or the data area is read, and the result is checked. Each fixture test gets a fresh KeyboardPc
 * with the BIOS installed. The table test builds two machines per case because reads remove words.
 * The polling test runs a guest loop twice, with idle jumps off and on, and compares what it saw.
 */
#include "platform/bios/keyboard_bios.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/hw/bios_data.h"

namespace vt {
namespace {

// A machine with the keyboard controller and the keyboard BIOS.
struct KeyboardPc {
    Machine m;
    Keyboard kbd{m};
    // Members are built in declaration order, so the machine and the controller already exist when
    // the BIOS is constructed.
    KeyboardBios bios{m, kbd};

    KeyboardPc() { bios.install(); }

    // Gives the keyboard time to send everything queued.
    void deliver() {
        while (kbd.pendingBytes() != 0) m.delay(Keyboard::kByteTime);
        m.delay(4 * Keyboard::kByteTime);
    }
    void press(const std::string& name) {
        ASSERT_TRUE(kbd.pressKey(name)) << name;
        deliver();
    }
    void type(const std::string& text) {
        kbd.typeText(text);
        deliver();
    }
    // Goes through whatever vector 16h holds, so a test sees the registers exactly as a program
    // calling INT 16h would.
    Regs int16(uint16_t ax, uint16_t cx = 0) {
        Regs r;
        r.ax = ax;
        r.cx = cx;
        m.intr(0x16, r);
        return r;
    }
    uint16_t bda16(uint16_t off) { return m.mem().rd16(bda::at(off)); }
    uint8_t bda8(uint16_t off) { return m.mem().rd8(bda::at(off)); }
};

struct KeyboardBiosTest : ::testing::Test {
    KeyboardPc pc;
};

// The mask is set to FFh and the head is moved off the start first, so every expectation proves
// that install wrote it: FFh with bit 1 (IRQ 1) cleared reads back as FDh.
TEST_F(KeyboardBiosTest, InstallSetsUpTheBufferVectorsAndIrq1) {
    pc.m.out8(0x21, 0xFF);
    pc.m.mem().wr16(bda::at(bda::kKbdHead), 0x30);
    pc.bios.install();
    EXPECT_EQ(pc.bda16(bda::kKbdStart), 0x1E);
    EXPECT_EQ(pc.bda16(bda::kKbdEnd), 0x3E);
    EXPECT_EQ(pc.bda16(bda::kKbdHead), 0x1E);
    EXPECT_EQ(pc.bda16(bda::kKbdTail), 0x1E);
    EXPECT_EQ(pc.bda8(bda::kKbdFlags1), 0);
    EXPECT_EQ(pc.m.vector(0x09), KeyboardBios::kInt09);
    EXPECT_EQ(pc.m.vector(0x16), KeyboardBios::kInt16);
    EXPECT_EQ(pc.m.in8(0x21), 0xFD);
}

// What a key gives through the enhanced read (10h) and the standard read
// (00h); no standard word when the standard read skips the key.
struct KeyCase {
    // An entry starting with "=" is typed as text through typeText; any other entry is a key name
    // pressed through pressKey.
    std::vector<std::string> keys;  // names pressed in order; "=" before text to type
    uint16_t enhanced;
    std::optional<uint16_t> standard;
};

// Esc is 0x011B, scan code 01h and character 1Bh. Reading it right after the case's word proves
// the case left exactly one word, or none for the standard read when the word was skipped.
constexpr uint16_t kSentinel = 0x011B;  // Esc, typed after each case: no lock changes it

void enter(KeyboardPc& pc, const KeyCase& c) {
    for (const auto& k : c.keys) {
        if (k.starts_with("="))
            pc.type(k.substr(1));
        else
            pc.press(k);
    }
    pc.type("\x1b");
}

// Each case runs on two fresh machines because each read removes words. For example, Up is 0x48E0
// for the enhanced read and 0x4800 for the standard read, since character E0h becomes 00h. F11 is
// 0x8500, with a scan code above 84h, so the standard read passes over it straight to the
// sentinel. Alt+Kp6 gives 0x0006 because releasing Alt ends the keypad entry with scan code 0.
TEST(KeyboardBiosKeys, TranslateAsTheAtBiosDoes) {
    const std::optional<uint16_t> skipped;
    const KeyCase cases[] = {
        {{"a"}, 0x1E61, 0x1E61},
        {{"Shift+a"}, 0x1E41, 0x1E41},
        {{"Ctrl+a"}, 0x1E01, 0x1E01},
        {{"Alt+a"}, 0x1E00, 0x1E00},
        {{"CapsLock", "a"}, 0x1E41, 0x1E41},
        {{"CapsLock", "Shift+a"}, 0x1E61, 0x1E61},
        {{"CapsLock", "1"}, 0x0231, 0x0231},
        {{"=A"}, 0x1E41, 0x1E41},
        {{"=!"}, 0x0221, 0x0221},
        {{"=\x03"}, 0x2E03, 0x2E03},
        {{"Alt+1"}, 0x7800, 0x7800},
        {{"Alt+="}, 0x8300, 0x8300},
        {{"F1"}, 0x3B00, 0x3B00},
        {{"F10"}, 0x4400, 0x4400},
        {{"Shift+F1"}, 0x5400, 0x5400},
        {{"Ctrl+F10"}, 0x6700, 0x6700},
        {{"Alt+F1"}, 0x6800, 0x6800},
        {{"F11"}, 0x8500, skipped},
        {{"F12"}, 0x8600, skipped},
        {{"Shift+F11"}, 0x8700, skipped},
        {{"Ctrl+F12"}, 0x8A00, skipped},
        {{"Alt+F12"}, 0x8C00, skipped},
        {{"Esc"}, 0x011B, 0x011B},
        {{"Enter"}, 0x1C0D, 0x1C0D},
        {{"Ctrl+Enter"}, 0x1C0A, 0x1C0A},
        {{"Backspace"}, 0x0E08, 0x0E08},
        {{"Tab"}, 0x0F09, 0x0F09},
        {{"Shift+Tab"}, 0x0F00, 0x0F00},
        {{"Space"}, 0x3920, 0x3920},
        {{"Up"}, 0x48E0, 0x4800},
        {{"Down"}, 0x50E0, 0x5000},
        {{"Left"}, 0x4BE0, 0x4B00},
        {{"Right"}, 0x4DE0, 0x4D00},
        {{"Home"}, 0x47E0, 0x4700},
        {{"End"}, 0x4FE0, 0x4F00},
        {{"PgUp"}, 0x49E0, 0x4900},
        {{"PgDn"}, 0x51E0, 0x5100},
        {{"Ins"}, 0x52E0, 0x5200},
        {{"Del"}, 0x53E0, 0x5300},
        {{"Kp8"}, 0x4800, 0x4800},
        {{"Shift+Up"}, 0x48E0, 0x4800},
        {{"NumLock", "Kp8"}, 0x4838, 0x4838},
        {{"NumLock", "Shift+Kp8"}, 0x4800, 0x4800},
        {{"NumLock", "Up"}, 0x48E0, 0x4800},
        {{"Ctrl+Left"}, 0x73E0, 0x7300},
        {{"Ctrl+Kp4"}, 0x7300, 0x7300},
        {{"Ctrl+Right"}, 0x74E0, 0x7400},
        {{"Ctrl+Home"}, 0x77E0, 0x7700},
        {{"Ctrl+End"}, 0x75E0, 0x7500},
        {{"Ctrl+PgUp"}, 0x84E0, 0x8400},
        {{"Ctrl+PgDn"}, 0x76E0, 0x7600},
        {{"Ctrl+Up"}, 0x8DE0, skipped},
        {{"Alt+Up"}, 0x9800, skipped},
        {{"KpEnter"}, 0xE00D, 0x1C0D},
        {{"Kp/"}, 0xE02F, 0x352F},
        {{"Kp+"}, 0x4E2B, 0x4E2B},
        {{"Alt+["}, 0x1A00, skipped},
        {{"Alt+Backspace"}, 0x0E00, skipped},
        {{"=\xb2"}, 0x00B2, 0x00B2},
        {{"=\xe0"}, 0x00E0, 0x00E0},
        {{"=\xf0"}, 0x00F0, 0x00F0},
        {{"Alt+Kp6"}, 0x0006, 0x0006},
    };
    for (const auto& c : cases) {
        // The trace names the first key, plus the last key when the case has more than one.
        SCOPED_TRACE(c.keys.front() + (c.keys.size() > 1 ? " " + c.keys.back() : ""));
        {
            KeyboardPc pc;
            enter(pc, c);
            EXPECT_EQ(pc.int16(0x1000).ax, c.enhanced);
            EXPECT_EQ(pc.int16(0x1000).ax, kSentinel);
        }
        {
            KeyboardPc pc;
            enter(pc, c);
            if (c.standard) {
                EXPECT_EQ(pc.int16(0x0000).ax, *c.standard);
            }
            EXPECT_EQ(pc.int16(0x0000).ax, kSentinel);
        }
    }
}

TEST_F(KeyboardBiosTest, AltKeypadEntryGivesTheTypedByteWhenAltIsReleased) {
    // With Alt held, the keypad digits 1, 7 and 8 build 0*10+1=1, then 1*10+7=17, then
    // 17*10+8=178=B2h. The break codes in between are releases and change nothing.
    pc.kbd.sendScanCodes({0x38, 0x4F, 0xCF, 0x47, 0xC7, 0x48, 0xC8});  // Alt held, keypad 1 7 8
    pc.deliver();
    EXPECT_TRUE(pc.int16(0x0100).zf()) << "nothing until Alt goes up";
    pc.kbd.sendScanCodes({0xB8});
    pc.deliver();
    EXPECT_EQ(pc.int16(0x0000).ax, 0x00B2);
}

// The 16-word ring keeps one slot free, so 'p' is the push that fails. It sets the pending beep,
// which sounds after the EOI. With the standard 1193182 Hz timer clock, divisor 678 gives about
// 1760 Hz.
TEST_F(KeyboardBiosTest, SixteenthKeyIsDroppedWithABeep) {
    pc.type("abcdefghijklmnop");
    ASSERT_EQ(pc.m.speaker().tones().size(), 1u);
    const Tone& beep = pc.m.speaker().tones().front();
    EXPECT_NEAR(beep.hz, 1760, 1);
    EXPECT_GE(beep.duration, KeyboardBios::kFullBeepTime);
    EXPECT_LT(beep.duration, KeyboardBios::kFullBeepTime + 100 * kMicrosecond);
    for (char c : std::string("abcdefghijklmno")) EXPECT_EQ(pc.int16(0x0000).al(), uint8_t(c));
    EXPECT_TRUE(pc.int16(0x0100).zf()) << "'p' was dropped";
}

// Each batch is read before the next one is typed, so the ring never fills. After 20 words through
// 16 slots, the head sits at 1Eh + 2*4 = 26h, and an empty ring has the tail on the same slot.
TEST_F(KeyboardBiosTest, HeadAndTailWrapAroundTheRing) {
    const std::string first = "abcdefghij", second = "klmnopqrst";
    for (const std::string& batch : {first, second}) {
        pc.type(batch);
        for (char c : batch) EXPECT_EQ(pc.int16(0x1000).al(), uint8_t(c));
    }
    // 20 keys through a 16-word ring: both pointers went round once.
    EXPECT_EQ(pc.bda16(bda::kKbdHead), 0x1E + 2 * (20 - 16));
    EXPECT_EQ(pc.bda16(bda::kKbdTail), pc.bda16(bda::kKbdHead));
    EXPECT_TRUE(pc.m.speaker().tones().empty());
}

// 0x2D78 is scan code 2Dh with 'x'. Both checks leave the word in place; only the read removes it.
TEST_F(KeyboardBiosTest, CheckReportsWithoutRemoving) {
    Regs empty = pc.int16(0x0100);
    EXPECT_TRUE(empty.zf());
    pc.type("x");
    for (uint16_t ax : {0x0100, 0x1100}) {
        Regs r = pc.int16(ax);
        EXPECT_FALSE(r.zf());
        EXPECT_EQ(r.ax, 0x2D78);
    }
    EXPECT_EQ(pc.int16(0x0000).ax, 0x2D78);
    EXPECT_TRUE(pc.int16(0x0100).zf());
}

// F12's word 0x8600 has a scan code above 84h. nextKey drops words the standard read cannot return
// even when it is only checking, so the enhanced check afterwards finds nothing.
TEST_F(KeyboardBiosTest, StandardCheckDiscardsKeysOnlyTheEnhancedReadKnows) {
    pc.press("F12");
    EXPECT_TRUE(pc.int16(0x0100).zf());
    EXPECT_TRUE(pc.int16(0x1100).zf()) << "the standard check removed it";
}

// readKey loops over cli, nextKey, sti and waitForInput, so the guest stays inside the read across
// 200 ms of virtual time and returns only after the key arrives.
TEST_F(KeyboardBiosTest, ReadWaitsWhileVirtualTimePassesUntilAKeyIsTyped) {
    std::optional<uint16_t> got;
    Nanos returnedAt = 0;
    pc.m.startGuest([&] {
        Regs r = pc.int16(0x0000);
        got = r.ax;
        returnedAt = pc.m.now();
    });
    EXPECT_TRUE(pc.m.runFor(200 * kMillisecond));
    EXPECT_FALSE(got.has_value());
    EXPECT_GE(pc.m.now(), 200 * kMillisecond);

    pc.kbd.pressKey("x");
    pc.m.runFor(20 * kMillisecond);
    EXPECT_TRUE(pc.m.guestFinished());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, 0x2D78);
    EXPECT_GE(returnedAt, 200 * kMillisecond);
}

TEST_F(KeyboardBiosTest, ShiftFlagsFollowTheModifierKeys) {
    // The bytes are left Shift make, E0h 1Dh (right Ctrl make), left Alt make, then Caps Lock make
    // and break, which toggles Caps Lock on.
    pc.kbd.sendScanCodes({0x2A, 0xE0, 0x1D, 0x38, 0x3A, 0xBA});  // LShift, RCtrl, LAlt down; Caps Lock
    pc.deliver();
    // The expected AL is left Shift 02h, Ctrl 04h, Alt 08h and Caps Lock 40h.
    EXPECT_EQ(pc.int16(0x0200).al(), 0x02 | 0x04 | 0x08 | 0x40);
    Regs ext = pc.int16(0x1200);
    EXPECT_EQ(ext.al(), 0x02 | 0x04 | 0x08 | 0x40);
    // AH bit 2 comes from the right-Ctrl bit in 40:96h, and bit 1 from the left-Alt-held bit in
    // 40:18h.
    EXPECT_EQ(ext.ah(), 0x04 | 0x02);  // right Ctrl, left Alt
    // The LED bits are 40:17h shifted right by 4 and masked with 7: (40h >> 4) & 7 = 04h, the Caps
    // Lock LED.
    EXPECT_EQ(pc.bda8(bda::kKbdLeds) & 0x07, 0x04);

    // These are the break codes for each modifier, then a second Caps Lock press that toggles it
    // off again.
    pc.kbd.sendScanCodes({0xAA, 0xE0, 0x9D, 0xB8, 0x3A, 0xBA});
    pc.deliver();
    EXPECT_EQ(pc.int16(0x0200).al(), 0x00);
    EXPECT_EQ(pc.int16(0x1200).ah(), 0x00);
}

TEST_F(KeyboardBiosTest, InsertTogglesTheInsertStateAndIsStored) {
    // Each press toggles bit 80h of 40:17h and is also stored as a key, so two 0x52E0 words
    // follow.
    pc.press("Ins");
    EXPECT_EQ(pc.bda8(bda::kKbdFlags1) & 0x80, 0x80);
    pc.press("Ins");
    EXPECT_EQ(pc.bda8(bda::kKbdFlags1) & 0x80, 0x00);
    EXPECT_EQ(pc.int16(0x1000).ax, 0x52E0);
    EXPECT_EQ(pc.int16(0x1000).ax, 0x52E0);
}

TEST_F(KeyboardBiosTest, StoreKeyPutsAWordInTheBufferUntilItIsFull) {
    // 15 words fill the ring. The 16th fails with AL=1 and CF set, and the first word stored is
    // the first one read back.
    for (int i = 0; i < 15; ++i) {
        Regs r = pc.int16(0x0500, uint16_t(0x1200 + i));
        EXPECT_EQ(r.al(), 0);
        EXPECT_FALSE(r.cf());
    }
    Regs full = pc.int16(0x0500, 0x1234);
    EXPECT_EQ(full.al(), 1);
    EXPECT_TRUE(full.cf());
    EXPECT_EQ(pc.int16(0x1000).ax, 0x1200);
}

TEST_F(KeyboardBiosTest, CtrlBreakEmptiesTheBufferSetsTheFlagAndCallsInt1B) {
    int breaks = 0;
    // This routine at 2000:0000 counts each INT 1Bh that ctrlBreak raises.
    pc.m.registerRoutine(FarPtr(0x2000, 0), [&](Regs&) { ++breaks; });
    pc.m.setVector(0x1B, FarPtr(0x2000, 0));
    pc.type("abc");
    pc.press("Ctrl+Break");
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(pc.bda8(bda::kBreakFlag) & 0x80, 0x80);
    // The buffer was emptied before the zero word was stored, so "abc" is gone.
    EXPECT_EQ(pc.int16(0x0000).ax, 0x0000);
    EXPECT_TRUE(pc.int16(0x0100).zf());
}

TEST_F(KeyboardBiosTest, TheSystemCanSwallowKeysThroughInt15Function4F) {
    // Clearing CF swallows only the 'a' make code. Its break code 9Eh still passes, but a release
    // stores nothing, so only 'b' (0x3062) and 'c' (0x2E63) arrive.
    pc.m.registerRoutine(FarPtr(0x2000, 0), [](Regs& r) {
        if (r.ah() == 0x4F && r.al() == 0x1E) r.setCf(false);  // no 'a' make codes
    });
    pc.m.setVector(0x15, FarPtr(0x2000, 0));
    pc.type("abc");
    EXPECT_EQ(pc.int16(0x0000).ax, 0x3062);
    EXPECT_EQ(pc.int16(0x0000).ax, 0x2E63);
    EXPECT_TRUE(pc.int16(0x0100).zf());
}

// What a program waiting for keys saw: each key with the time its check
// found it, and how many checks it made.
struct KeyWatch {
    // Each entry pairs the virtual time a check found a key with the word it returned.
    std::vector<std::pair<Nanos, uint16_t>> seen;
    long checks = 0;
};

// A program waits for keys with the check `checkAx` (01h or 11h) and reads
// each one it finds, while "ok" and then F11 are typed; with `jumps` off
// every check costs its yields, as the loop would on a PC.
KeyWatch watchKeys(uint16_t checkAx, bool jumps) {
    KeyboardPc pc;
    pc.m.setIdleJumps(jumps);
    KeyWatch w;
    pc.m.startGuest([&] {
        for (;;) {
            ++w.checks;
            Regs r = pc.int16(checkAx);
            if (!r.zf()) {
                w.seen.push_back({pc.m.now(), r.ax});
                pc.int16(checkAx == 0x0100 ? 0x0000 : 0x1000);  // and reads it
            }
        }
    });
    pc.m.runFor(200 * kMillisecond);
    pc.m.post([&] { pc.kbd.typeText("ok"); });
    pc.m.runFor(300 * kMillisecond);
    pc.m.post([&] { pc.kbd.pressKey("F11"); });
    pc.m.runFor(300 * kMillisecond);
    pc.m.stop();
    pc.m.runFor(0);
    return w;
}

// 0x186F is 'o' (scan 18h) and 0x256B is 'k' (scan 25h). Both runs must see the same words within
// 2 microseconds of each other, while the jumping run makes far fewer checks.
TEST(KeyboardBiosPolling, AWaitingProgramSeesEachKeyAtTheSameTimeInAFractionOfTheChecks) {
    struct Case {
        uint16_t check;
        std::vector<uint16_t> keys;
    } cases[] = {
        {0x0100, {0x186F, 0x256B}},          // F11 is passed over by the standard check
        {0x1100, {0x186F, 0x256B, 0x8500}},
    };
    for (const Case& c : cases) {
        KeyWatch creeping = watchKeys(c.check, false), jumping = watchKeys(c.check, true);
        std::vector<uint16_t> keys;
        for (auto& [at, key] : jumping.seen) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << std::hex << c.check;
        ASSERT_EQ(jumping.seen.size(), creeping.seen.size()) << std::hex << c.check;
        for (size_t i = 0; i < jumping.seen.size(); ++i) {
            EXPECT_EQ(jumping.seen[i].second, creeping.seen[i].second);
            EXPECT_NEAR(double(jumping.seen[i].first), double(creeping.seen[i].first), double(2 * kMicrosecond))
                << "key " << i << " of check " << std::hex << c.check;
        }
        EXPECT_GT(creeping.checks, 100000) << "0.8 seconds of checks a few microseconds apart";
        EXPECT_LT(jumping.checks, 100) << "nothing happens between the keys: the clock skips ahead";
    }
}

}  // namespace
}  // namespace vt
