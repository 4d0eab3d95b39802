/*
 * Tests the terminal input decoder by feeding byte chunks as successive reads, optionally calling
 * timeout(), and comparing the collected events with expected lists. Each table row gets a fresh
 * decoder sized 80x25 and must leave nothing pending afterwards. The rows cover text and control
 * keys, cursor and function key sequences, the Esc timeout, and mouse reports turned into finger
 * events.
 */
#include "platform/frontends/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vt {

// Readable failure output for the event variant.
void PrintTo(const TerminalEvent& e, std::ostream* os) {
    // gtest finds this overload by argument-dependent lookup in namespace vt, so failing
    // comparisons of events print in this form.
    if (auto* t = std::get_if<TypedText>(&e)) {
        *os << "Text{";
        // The bytes are printed in hex because typed text is code page 437 and is often
        // unprintable on the test output.
        for (unsigned char c : t->bytes) *os << ' ' << std::hex << int(c) << std::dec;
        *os << " }";
    } else if (auto* k = std::get_if<KeyPress>(&e)) {
        *os << "Key{" << k->name << "}";
    } else if (auto* f = std::get_if<FingerEvent>(&e)) {
        // The names are indexed by the underlying value of the kind.
        const char* kinds[] = {"Down", "Move", "Up"};
        *os << "Finger" << kinds[int(f->kind)] << "{" << f->x << "," << f->y << "}";
    } else {
        *os << "Leave";
    }
}

namespace {

using Events = std::vector<TerminalEvent>;
using Kind = FingerEvent::Kind;

// KeyPress and TypedText are built from a C string, so expected rows stay short.
TerminalEvent key(const char* name) { return KeyPress{name}; }
TerminalEvent text(const char* bytes) { return TypedText{bytes}; }
// A finger on terminal cell (col, row), 1-based, of an 80x25 screen.
TerminalEvent finger(Kind kind, int col, int row) { return FingerEvent{kind, (col - 0.5) / 80, (row - 0.5) / 25}; }

// One table row: what labels the failure trace, chunks go to feed() one call each, and thenTimeout
// adds a final timeout() call.
struct DecodeCase {
    const char* what;
    std::vector<std::string> chunks;  // as successive reads
    bool thenTimeout;
    Events expected;
};

// Events from every call are joined in call order, so a row checks the whole stream no matter
// which read produced each event.
Events decode(InputDecoder& d, const DecodeCase& c) {
    Events all;
    for (const auto& chunk : c.chunks) {
        Events got = d.feed(chunk);
        all.insert(all.end(), got.begin(), got.end());
    }
    if (c.thenTimeout) {
        Events got = d.timeout();
        all.insert(all.end(), got.begin(), got.end());
    }
    return all;
}

void runCases(const std::vector<DecodeCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new decoder per row keeps finger state and pending bytes from carrying over into the
        // next row.
        InputDecoder d;
        d.setScreenSize(80, 25);
        EXPECT_EQ(decode(d, c), c.expected);
        // Every row must end fully decoded, so a row that leaves an ESC or partial UTF-8 pending
        // has to set thenTimeout.
        EXPECT_FALSE(d.waiting());
    }
}

// In the stray continuation row, A9h cannot start a UTF-8 sequence and is dropped alone before
// 'z'.
TEST(InputDecoder, TextAndControlKeys) {
    runCases({
        {"printable run", {"dir /w"}, false, {text("dir /w")}},
        {"Enter between text", {"a\rb"}, false, {text("a"), key("Enter"), text("b")}},
        {"line feed is Enter too", {"\n"}, false, {key("Enter")}},
        {"Tab", {"\t"}, false, {key("Tab")}},
        {"Backspace as DEL and BS", {"\x7f\x08"}, false, {key("Backspace"), key("Backspace")}},
        {"Ctrl+letters", {"\x01\x03\x1a"}, false, {key("Ctrl+A"), key("Ctrl+C"), key("Ctrl+Z")}},
        {"host escape key", {"x\x1d"}, false, {text("x"), LeaveRequest{}}},
        {"UTF-8 to code page 437", {"\xC3\xA9\xE2\x96\x88"}, false, {text("\x82\xDB")}},
        {"UTF-8 split over reads", {"\xC3", "\xA9"}, false, {text("\x82")}},
        {"character not in the code page", {"a\xE2\x82\xAC" "b"}, false, {text("ab")}},
        {"stray continuation byte", {"\xA9z"}, false, {text("z")}},
    });
}

TEST(InputDecoder, CursorEditingAndFunctionKeys) {
    runCases({
        {"xterm arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, {key("Up"), key("Down"), key("Right"), key("Left")}},
        {"application arrows", {"\x1bOA\x1bOD"}, false, {key("Up"), key("Left")}},
        {"Home/End", {"\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~"}, false,
         {key("Home"), key("End"), key("Home"), key("Home"), key("End")}},
        {"editing keypad", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, false,
         {key("Ins"), key("Del"), key("PgUp"), key("PgDn")}},
        {"xterm F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, {key("F1"), key("F2"), key("F3"), key("F4")}},
        {"VT220 F1 and F5-F12", {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"}, false,
         {key("F1"), key("F5"), key("F6"), key("F10"), key("F11"), key("F12")}},
        {"Linux console F1, F5", {"\x1b[[A\x1b[[E"}, false, {key("F1"), key("F5")}},
        {"modifiers", {"\x1b[1;2A\x1b[1;3D\x1b[1;5C\x1b[15;5~\x1b[1;2P\x1b[3;7~"}, false,
         {key("Shift+Up"), key("Alt+Left"), key("Ctrl+Right"), key("Ctrl+F5"), key("Shift+F1"),
          key("Ctrl+Alt+Del")}},
        {"Shift+Tab", {"\x1b[Z"}, false, {key("Shift+Tab")}},
        {"Alt as ESC prefix", {"\x1bx\x1b" "5\x1b\x7f"}, false, {key("Alt+X"), key("Alt+5"), key("Alt+Backspace")}},
        {"sequence in pieces", {"\x1b", "[", "1;", "5", "A"}, false, {key("Ctrl+Up")}},
        {"terminal replies ignored", {"\x1b[?1;2c\x1b[I\x1b[>0;95;0cq"}, false, {text("q")}},
        {"unknown tilde code ignored", {"\x1b[99~k"}, false, {text("k")}},
    });
}

// A lone ESC stays pending after feed() and becomes Esc only through timeout(); a second timeout()
// has nothing left.
TEST(InputDecoder, LoneEscapeNeedsTheTimeout) {
    InputDecoder d;
    EXPECT_EQ(d.feed("\x1b"), Events{});
    EXPECT_TRUE(d.waiting());
    EXPECT_EQ(d.timeout(), Events{key("Esc")});
    EXPECT_FALSE(d.waiting());
    EXPECT_EQ(d.timeout(), Events{}) << "nothing left to flush";

    // In the late bracket row, timeout() emits Esc and then decodes '[' alone as text. Cut-off
    // UTF-8 is cleared without any event.
    runCases({
        {"Esc then a sequence", {"\x1b\x1b[A"}, false, {key("Esc"), key("Up")}},
        {"Esc before punctuation", {"\x1b."}, false, {key("Esc"), text(".")}},
        {"Esc then a late bracket", {"\x1b["}, true, {key("Esc"), text("[")}},
        {"Esc, timeout, letter is no Alt", {"\x1b"}, true, {key("Esc")}},
        {"cut-off UTF-8 is dropped", {"\xE2\x96"}, true, {}},
    });
}

// In the X10 row, each byte is the value plus 32: ' ' is button 0 (press), 2Ah and 25h are column
// 10 and row 5, and '#' is button 3 (release). A press at column 81 starts no touch, so the later
// drag and release that follow it are ignored too.
TEST(InputDecoder, LeftButtonIsTheFinger) {
    runCases({
        {"press, drag, release",
         {"\x1b[<0;1;1M\x1b[<32;41;13M\x1b[<0;80;25m"},
         false,
         {finger(Kind::Down, 1, 1), finger(Kind::Move, 41, 13), finger(Kind::Up, 80, 25)}},
        {"report in pieces", {"\x1b[<0;1", "0;5M", "\x1b[<0;10;5", "m"}, false,
         {finger(Kind::Down, 10, 5), finger(Kind::Up, 10, 5)}},
        {"drag past the edge clamps", {"\x1b[<0;5;5M\x1b[<32;120;40M"}, false,
         {finger(Kind::Down, 5, 5), finger(Kind::Move, 80, 25)}},
        {"press beside the screen is no touch", {"\x1b[<0;81;5M\x1b[<32;70;5M\x1b[<0;70;5m"}, false, {}},
        {"right button, wheel, bare motion", {"\x1b[<2;5;5M\x1b[<2;5;5m\x1b[<64;5;5M\x1b[<35;6;6M"}, false, {}},
        {"legacy X10 reports", {"\x1b[M \x2a\x25", "\x1b[M#\x2a\x25"}, false,
         {finger(Kind::Down, 10, 5), finger(Kind::Up, 10, 5)}},
    });
}

// Column 40 of 40 is centred at 39.5/40 and row 1 of 50 at 0.5/50.
TEST(InputDecoder, GlassCoordinatesFollowTheScreenSize) {
    InputDecoder d;
    d.setScreenSize(40, 50);
    const Events expected{FingerEvent{Kind::Down, 39.5 / 40, 0.5 / 50}};
    EXPECT_EQ(d.feed("\x1b[<0;40;1M"), expected);
}

}  // namespace
}  // namespace vt
