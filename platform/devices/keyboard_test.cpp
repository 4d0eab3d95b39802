/*
 * Drives the keyboard controller alone on a DeviceBench: scan codes go in through sendScanCodes,
 * pressKey and typeText, and come back through the data and status ports as the bench clock
 * advances. Most tests collect the output with drain(), so an expected byte list checks both
 * content and order. Others write controller commands to the status port and keyboard commands to
 * the data port, then check the answers, IRQ 1, the command byte and the LEDs.
 */
#include "platform/devices/keyboard.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Bytes = std::vector<uint8_t>;

// The controller on its own: a port space, a clock and the interrupt
// controllers, no machine.
struct KeyboardControllerTest : ::testing::Test {
    DeviceBench m;
    Keyboard kbd{m.context};

    bool outputFull() { return kbd.in8(Keyboard::kStatusPort) & Keyboard::kOutputFull; }
    bool irqLine() { return m.pic.master.line(Keyboard::kIrq); }

    // Everything the keyboard sends until it falls silent, read as the
    // bytes arrive.
    Bytes drain() {
        Bytes got;
        // Stops after three byte times in a row with an empty output buffer, and any read resets
        // the count. For two queued codes the loop runs five steps: two reads, then three idle
        // ones.
        for (int idle = 0; idle < 3;) {
            m.advance(Keyboard::kByteTime);
            if (outputFull()) {
                got.push_back(kbd.in8(Keyboard::kDataPort));
                idle = 0;
            } else {
                ++idle;
            }
        }
        return got;
    }
};

TEST_F(KeyboardControllerTest, PresentsOneByteAtATimeWithIrq1WhileTheOutputBufferIsFull) {
    kbd.sendScanCodes({0x1E, 0x9E});
    EXPECT_FALSE(outputFull());  // still on the keyboard's serial line
    EXPECT_FALSE(irqLine());

    m.advance(Keyboard::kByteTime);
    EXPECT_TRUE(outputFull());
    EXPECT_TRUE(irqLine());
    EXPECT_EQ(kbd.in8(Keyboard::kDataPort), 0x1E);
    EXPECT_FALSE(outputFull());
    EXPECT_FALSE(irqLine());
    EXPECT_EQ(kbd.in8(Keyboard::kDataPort), 0x1E) << "an empty buffer reads its last byte again";

    // The second code's transfer starts only once the first is read, so half a byte time after
    // that read it is still on its way.
    m.advance(Keyboard::kByteTime / 2);
    EXPECT_FALSE(outputFull()) << "the next byte takes its own transfer time";
    m.advance(Keyboard::kByteTime / 2);
    EXPECT_TRUE(outputFull());
    EXPECT_EQ(kbd.in8(Keyboard::kDataPort), 0x9E);
    EXPECT_EQ(drain(), Bytes{});
}

TEST_F(KeyboardControllerTest, AByteWaitsUntilTheOneBeforeIsRead) {
    kbd.sendScanCodes({0x1E, 0x9E});
    // Ten byte times would carry both codes if they streamed freely, but the second stays behind
    // until the first is read.
    m.advance(10 * Keyboard::kByteTime);
    EXPECT_EQ(kbd.in8(Keyboard::kDataPort), 0x1E);
    EXPECT_EQ(drain(), Bytes{0x9E});
}

struct NamedKeyCase {
    const char* name;
    Bytes sent;
};

TEST_F(KeyboardControllerTest, NamedKeysSendMakeThenBreakWithModifiersAround) {
    // Break codes are make codes with bit 7 set (1Eh becomes 9Eh), and extended keys repeat E0h
    // before both. Modifiers go down as Ctrl, Alt, Shift whatever order the name gives them, and
    // come up in reverse. A shifted character such as '!' or '+' adds its own Shift inside them.
    const NamedKeyCase cases[] = {
        {"a", {0x1E, 0x9E}},
        {"A", {0x1E, 0x9E}},  // names are case-insensitive: no Shift
        {"7", {0x08, 0x88}},
        {"Esc", {0x01, 0x81}},
        {"ENTER", {0x1C, 0x9C}},
        {"Backspace", {0x0E, 0x8E}},
        {"F1", {0x3B, 0xBB}},
        {"f10", {0x44, 0xC4}},
        {"F11", {0x57, 0xD7}},
        {"F12", {0x58, 0xD8}},
        {"Up", {0xE0, 0x48, 0xE0, 0xC8}},
        {"PgDn", {0xE0, 0x51, 0xE0, 0xD1}},
        {"Del", {0xE0, 0x53, 0xE0, 0xD3}},
        {"Kp7", {0x47, 0xC7}},
        {"KpEnter", {0xE0, 0x1C, 0xE0, 0x9C}},
        {"Shift+Tab", {0x2A, 0x0F, 0x8F, 0xAA}},
        {"ctrl+c", {0x1D, 0x2E, 0xAE, 0x9D}},
        {"Alt+X", {0x38, 0x2D, 0xAD, 0xB8}},
        {"Shift+Alt+Ctrl+F5", {0x1D, 0x38, 0x2A, 0x3F, 0xBF, 0xAA, 0xB8, 0x9D}},
        {"Ctrl+Left", {0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0x9D}},
        {"!", {0x2A, 0x02, 0x82, 0xAA}},
        {"Ctrl++", {0x1D, 0x2A, 0x0D, 0x8D, 0xAA, 0x9D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(kbd.pressKey(c.name));
        EXPECT_EQ(drain(), c.sent);
    }
}

TEST_F(KeyboardControllerTest, UnknownKeyNamesSendNothing) {
    // An empty name, unknown words, F13 and F0, a modifier with no key or an unknown key, two
    // characters, and '-' used as a separator all fail. pendingBytes stays 0, so not even a
    // modifier's make code is queued.
    for (const char* name : {"", "Foo", "F13", "F0", "Ctrl+", "Alt+Bogus", "Shift+", "ab", "Ctrl-A"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(kbd.pressKey(name));
        EXPECT_EQ(kbd.pendingBytes(), 0u);
    }
    EXPECT_EQ(drain(), Bytes{});
}

struct TypedCase {
    const char* what;
    std::string text;
    Bytes sent;
};

TEST_F(KeyboardControllerTest, TypedBytesUseTheUsLayoutControlKeysAndAltKeypadEntry) {
    // Control bytes 01h and 1Ah become Ctrl with the matching letter, while return, tab, backspace
    // and escape use their own keys. A byte above 7Fh is entered as Alt held while its decimal
    // digits go in on the keypad: 178 sends keypad 1, 7 and 8 between Alt's 38h and B8h.
    const TypedCase cases[] = {
        {"lower case", "q", {0x10, 0x90}},
        {"upper case", "Q", {0x2A, 0x10, 0x90, 0xAA}},
        {"shifted symbol", "{", {0x2A, 0x1A, 0x9A, 0xAA}},
        {"space", " ", {0x39, 0xB9}},
        {"carriage return", "\r", {0x1C, 0x9C}},
        {"escape", "\x1b", {0x01, 0x81}},
        {"tab", "\t", {0x0F, 0x8F}},
        {"backspace", "\b", {0x0E, 0x8E}},
        {"Ctrl+A", "\x01", {0x1D, 0x1E, 0x9E, 0x9D}},
        {"Ctrl+Z", "\x1a", {0x1D, 0x2C, 0xAC, 0x9D}},
        {"CP437 178 on the keypad", "\xb2", {0x38, 0x4F, 0xCF, 0x47, 0xC7, 0x48, 0xC8, 0xB8}},
        {"CP437 128", "\x80", {0x38, 0x4F, 0xCF, 0x50, 0xD0, 0x48, 0xC8, 0xB8}},
        {"two keys in order", "ab", {0x1E, 0x9E, 0x30, 0xB0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kbd.typeText(c.text);
        EXPECT_EQ(drain(), c.sent);
    }
}

TEST_F(KeyboardControllerTest, ControllerCommandsAnswerAheadOfQueuedKeys) {
    // No time has passed, so both codes are still queued when the self-test's answer 55h takes the
    // output buffer.
    kbd.sendScanCodes({0x1E, 0x9E});
    kbd.out8(Keyboard::kStatusPort, 0xAA);  // self-test
    EXPECT_TRUE(kbd.in8(Keyboard::kStatusPort) & Keyboard::kLastWasCommand);
    ASSERT_TRUE(outputFull()) << "the controller answers at once";
    EXPECT_EQ(kbd.in8(Keyboard::kDataPort), 0x55);

    kbd.out8(Keyboard::kStatusPort, 0x20);  // read the command byte
    EXPECT_EQ(kbd.in8(Keyboard::kDataPort), 0x45);
    EXPECT_EQ(drain(), (Bytes{0x1E, 0x9E}));
}

TEST_F(KeyboardControllerTest, CommandByteSwitchesTheKeyboardInterruptOff) {
    // 44h differs from the starting 45h only in bit 0, which gates IRQ 1 without stopping bytes
    // from arriving.
    kbd.out8(Keyboard::kStatusPort, 0x60);
    kbd.out8(Keyboard::kDataPort, 0x44);
    EXPECT_FALSE(kbd.in8(Keyboard::kStatusPort) & Keyboard::kLastWasCommand);
    EXPECT_EQ(kbd.commandByte(), 0x44);
    kbd.sendScanCodes({0x1E});
    m.advance(Keyboard::kByteTime);
    EXPECT_TRUE(outputFull());
    EXPECT_FALSE(irqLine());

    kbd.out8(Keyboard::kStatusPort, 0x60);
    kbd.out8(Keyboard::kDataPort, 0x45);
    EXPECT_TRUE(irqLine()) << "enabling the interrupt with a byte waiting raises IRQ 1";
}

TEST_F(KeyboardControllerTest, DisablingTheKeyboardHoldsItsBytesBack) {
    // Bytes sent while the keyboard is disabled are kept, not dropped, and AEh releases them in
    // order.
    kbd.out8(Keyboard::kStatusPort, 0xAD);
    kbd.sendScanCodes({0x1E, 0x9E});
    m.advance(10 * Keyboard::kByteTime);
    EXPECT_FALSE(outputFull());
    kbd.out8(Keyboard::kStatusPort, 0xAE);
    EXPECT_EQ(drain(), (Bytes{0x1E, 0x9E}));
}

struct KeyboardCommandCase {
    const char* what;
    Bytes written;
    Bytes answer;
};

TEST_F(KeyboardControllerTest, KeyboardCommandsAreAcknowledged) {
    // Each byte's answer is drained before the next byte is written, so a command with a parameter
    // gets one FAh per byte. Unknown commands are still acknowledged.
    const KeyboardCommandCase cases[] = {
        {"set LEDs", {0xED, 0x05}, {0xFA, 0xFA}},
        {"echo", {0xEE}, {0xEE}},
        {"identify", {0xF2}, {0xFA, 0xAB, 0x41}},
        {"typematic rate", {0xF3, 0x20}, {0xFA, 0xFA}},
        {"enable scanning", {0xF4}, {0xFA}},
        {"reset", {0xFF}, {0xFA, 0xAA}},
        {"unknown", {0xE8}, {0xFA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes answer;
        for (uint8_t b : c.written) {
            kbd.out8(Keyboard::kDataPort, b);
            Bytes part = drain();
            answer.insert(answer.end(), part.begin(), part.end());
        }
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(KeyboardControllerTest, LedCommandSetsTheLeds) {
    // Each drain consumes the FAh acknowledgement that the preceding write produces.
    kbd.out8(Keyboard::kDataPort, 0xED);
    drain();
    kbd.out8(Keyboard::kDataPort, 0x06);
    drain();
    EXPECT_EQ(kbd.leds(), 0x06);
}

TEST_F(KeyboardControllerTest, KeysAreLostWhileScanningIsOff) {
    // With scanning off, pressKey still accepts the name but nothing is sent, and the key is not
    // replayed after F4h turns scanning back on.
    kbd.out8(Keyboard::kDataPort, 0xF5);
    EXPECT_EQ(drain(), Bytes{0xFA});
    EXPECT_TRUE(kbd.pressKey("a"));
    EXPECT_EQ(drain(), Bytes{});
    kbd.out8(Keyboard::kDataPort, 0xF4);
    EXPECT_EQ(drain(), Bytes{0xFA});
    kbd.pressKey("a");
    EXPECT_EQ(drain(), (Bytes{0x1E, 0x9E}));
}

}  // namespace
}  // namespace vt
