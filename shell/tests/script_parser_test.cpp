/*
 * Tests the script parser, which turns the text of a test script into steps (line number, verb,
 * arguments) or into one error naming a line and a message. The tests go through every verb once,
 * quoting rules, the error message for each kind of bad argument, and the helpers the parser
 * relies on for key escapes, register names and SEG:OFF addresses. Each malformed case sits among
 * valid lines, so the tests also check that the parser reports the right line.
 */
#include "shell/script_parser.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// One script holding at least one form of every verb, including optional trailing arguments,
// mixed-case register names and hex digits, and a quoted path with a blank in it.
TEST(ScriptParser, AcceptsEveryCommandAndKeepsLineNumbers) {
    // The comment and the blank line make no steps but still advance the line count, so 46 lines
    // of text give 44 steps.
    const char* text =
        "# a comment\n"
        "run \"MICEOFF MOUSE.COM\"\n"
        "exec \"ECHO hello\"\n"
        "wait-exit\n"
        "wait-exit 500\n"
        "expect-exit 0\n"
        "type \"dir\\r\\e\\t\\\\\\x41\"\n"
        "key Alt+F1\n"
        "key esc\n"
        "\n"
        "wait 100\n"
        "wait-text \"C:\\TOUCH>\"\n"
        "wait-text Ready 2000\n"
        "expect-text hello\n"
        "expect-no-text error\n"
        "expect-cell 1 1 C\n"
        "expect-cell 80 25 B3 1F\n"
        "expect-stdout hello\n"
        "expect-file C:\\NOMOUSE.COM\n"
        "expect-file C:\\X.BIN 41 42 0d\n"
        "expect-file C:\\X.BIN sha256=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
        "expect-file C:\\GONE missing\n"
        "int 21 AX=3000\n"
        "int 65 ax=0001 BX=0000 ds=1234 ES=ffff\n"
        "expect-regs AX=1606 cf=0 es=FfFf\n"
        "expect-regs CF=1\n"
        "peek 0040:006C 4\n"
        "poke B800:0000 41 07\n"
        "expect-mem 0050:FFFF 41 42\n"
        "touch 10 20\n"
        "touch 10 20 128\n"
        "lift\n"
        "tap 40 12\n"
        "tap 40 12 250\n"
        "snap shot.png\n"
        "int 21 AH=30 al=0\n"
        "expect-regs AL=06 ah=1F AX=1F06\n"
        "in 388\n"
        "out 3c9 3F\n"
        "expect-pixel 0 199 aa00FF\n"
        "expect-picture sha256=E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855\n"
        "wait-picture SHA256=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
        "wait-picture sha256=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 500\n"
        "slide 10 20 300 180 500\n"
        "slide 10 20 10 20 0 1000\n"
        "dump-screen \"out file.txt\"\n";
    auto s = parseScript(text);
    // The message after the assertion is only evaluated when it fails, which is exactly when error
    // is set, so dereferencing it there is sound.
    ASSERT_FALSE(s.error) << s.error->line << ": " << s.error->message;
    ASSERT_EQ(s.steps.size(), 44u);
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[0].verb, "run");
    EXPECT_EQ(s.steps[0].args, std::vector<std::string>{"MICEOFF MOUSE.COM"});
    EXPECT_EQ(s.steps[8].line, 11);  // the blank line counts
    EXPECT_EQ(s.steps[8].verb, "wait");
    // The quotes are removed and the blank between them is kept, so the last step has one argument
    // rather than two.
    EXPECT_EQ(s.steps.back().args, std::vector<std::string>{"out file.txt"});
}

// Quoted arguments: blanks grouped, backslashes literal, and "" inside
// quotes one double quote; every line that read before reads the same.
TEST(ScriptParser, QuotesGroupBlanksAndADoubledQuoteIsOneQuote) {
    // Each line is parsed alone and must give exactly one step with exactly these arguments.
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"run \"ECHO hello world\"", {"ECHO hello world"}},
        {"run \"CD \\\"", {"CD \\"}},
        {"run \"\"", {""}},
        {"run \"\" ", {""}},
        {"run C:\\TOUCH\\VTSHOW", {"C:\\TOUCH\\VTSHOW"}},
        {"run \"VTSHOW -c\"\"Acme Kiosks\"\"\"", {"VTSHOW -c\"Acme Kiosks\""}},
        {"run \"\"\"\"", {"\""}},
        {"run \"say \"\"\"\" twice\"", {"say \"\" twice"}},
        {"run a\"b", {"a\"b"}},
    };
    // A backslash before the closing quote stays literal, so "CD \" is one argument ending in a
    // backslash. A doubled quote inside quotes gives one quote, so four quotes in a row give a
    // single quote character. An unquoted word keeps any quote inside it as it stands.
    for (const auto& c : cases) {
        auto s = parseScript(std::string(c.line) + "\n");
        ASSERT_FALSE(s.error) << c.line << ": " << s.error->message;
        ASSERT_EQ(s.steps.size(), 1u) << c.line;
        EXPECT_EQ(s.steps[0].args, c.args) << c.line;
    }
    // Each of these is refused. In some, text follows a closing quote, as in a"b or a"x. In
    // others, a doubled quote uses up what would have closed the argument, leaving it unclosed, as
    // in "a"" or """.
    for (const char* bad : {"run \"a\"b\"", "run \"a\"\"", "run \"a\"\"\"\"", "run \"\"\"", "run \"a\"x"})
        EXPECT_TRUE(parseScript(std::string(bad) + "\n").error) << bad;
}

// Each bad line must be rejected with a message containing the given phrase. The phrase is only a
// substring, so the full message can carry more, such as the offending value.
TEST(ScriptParser, NamesTheFirstMalformedLine) {
    struct Case {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"frobnicate", "unknown command"},
        {"run", "run takes 1 argument"},
        {"run a b", "run takes 1 argument"},
        {"exec \"ECHO hi", "unbalanced double quote"},
        {"wait", "wait takes 1 argument"},
        {"wait soon", "not a number"},
        {"wait -5", "not a number"},
        {"wait-exit x", "not a number"},
        {"expect-exit", "expect-exit takes 1 argument"},
        {"expect-exit one", "not a exit code"},
        {"type \"\\q\"", "bad escape"},
        {"type \"\\x4\"", "bad escape"},
        {"key Hyper+Q", "unknown key"},
        {"key Alt+Alt+X", "unknown key"},
        {"wait-text", "wait-text takes 1 to 2 arguments"},
        {"wait-text x later", "not a number"},
        {"expect-cell 1 1", "expect-cell takes 3 to 4 arguments"},
        {"expect-cell 0 1 A", "count from 1"},
        {"expect-cell 1 1 ABC", "neither one character nor two hex digits"},
        {"expect-cell 1 1 ZZ", "neither one character nor two hex digits"},
        {"expect-cell 1 1 A 7G", "not a hex attribute"},
        {"expect-file", "expect-file takes a path"},
        {"expect-file C:\\X 4142", "not a hex byte"},
        {"expect-file C:\\X sha256=12", "64 hex digits"},
        {"int", "interrupt number"},
        {"int 210", "interrupt number"},
        {"int 21 AH=300", "hex byte"},
        {"int 21 AHL=30", "8-bit half"},
        {"int 21 AX", "16-bit register"},
        {"int 21 AX=12345", "hex word"},
        {"expect-regs", "expect-regs takes REG=HEX arguments"},
        {"expect-regs BP=0000", "16-bit register int prints"},
        {"expect-regs AH=1606", "hex byte"},
        {"expect-regs SL=16", "16-bit register int prints"},
        {"expect-regs AL=06 al=06", "names AL again"},
        {"expect-regs AX", "16-bit register int prints"},
        {"expect-regs ZF=1", "16-bit register int prints"},
        {"expect-regs AX=12345", "hex word"},
        {"expect-regs AX=", "hex word"},
        {"expect-regs CF=2", "CF is 0 or 1"},
        {"expect-regs CF=01", "CF is 0 or 1"},
        {"expect-regs AX=0001 ax=0001", "names AX again"},
        {"expect-mem 0050:0000", "expect-mem takes SEG:OFF and bytes"},
        {"expect-mem 0050 41", "not SEG:OFF"},
        {"expect-mem 0050:0000 41 4142", "not a hex byte"},
        {"peek 0040 4", "not SEG:OFF"},
        {"peek 0040:006C 0", "byte count"},
        {"poke B800:0000", "poke takes"},
        {"poke B800:0000 100", "not a hex byte"},
        {"touch 10", "touch takes 2 to 3 arguments"},
        {"touch x 10", "not a coordinate"},
        {"lift now", "lift takes 0 arguments"},
        {"tap 1 2 soon", "not a number"},
        {"dump-screen", "dump-screen takes 1 argument"},
        {"snap a.png b.png", "snap takes 1 argument"},
        {"in", "in takes 1 argument"},
        {"in 220 221", "in takes 1 argument"},
        {"in 10000", "not a hex port"},
        {"in 22G", "not a hex port"},
        {"out 388", "out takes 2 arguments"},
        {"out port 01", "not a hex port"},
        {"out 388 100", "not a hex byte"},
        {"expect-pixel 1 2", "expect-pixel takes 3 arguments"},
        {"expect-pixel -1 2 000000", "not a coordinate"},
        {"expect-pixel 1 y 000000", "not a coordinate"},
        {"expect-pixel 1 2 FFF", "not a colour RRGGBB"},
        {"expect-pixel 1 2 0000FF00", "not a colour RRGGBB"},
        {"expect-pixel 1 2 GG0000", "not a colour RRGGBB"},
        {"expect-picture", "expect-picture takes 1 argument"},
        {"expect-picture e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "sha256= with 64 hex digits"},
        {"expect-picture sha256=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b85", "64 hex digits"},
        {"expect-picture sha256=x3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "64 hex digits"},
        {"expect-picture sha1=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "sha256="},
        {"wait-picture", "wait-picture takes 1 to 2 arguments"},
        {"wait-picture sha256=12 500", "64 hex digits"},
        {"wait-picture sha256=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 soon",
         "not a number of milliseconds"},
        {"wait-picture-change 100 200", "wait-picture-change takes 0 to 1 arguments"},
        {"wait-picture-change soon", "not a number of milliseconds"},
        {"slide 1 2 3 4", "slide takes 5 to 6 arguments"},
        {"slide 1 2 3 4 5 6 7", "slide takes 5 to 6 arguments"},
        {"slide 1 2 x 4 100", "not a coordinate"},
        {"slide 1 2 3 4 -100", "not a number of milliseconds"},
        {"wait 1000000000", "\"1000000000\" is more milliseconds than a step takes (at most 999999999)"},
        {"wait-text x 1000000000", "at most 999999999"},
        {"slide 1 2 3 4 100 0", "not a number of steps (1 to 1000)"},
        {"slide 1 2 3 4 100 1001", "not a number of steps"},
        {"slide 1 2 3 4 100 many", "not a number of steps"},
    };
    for (auto& c : cases) {
        // The bad line is the third line of the text, after a comment and a valid exec; a valid
        // step follows it.
        std::string text = "# header\nexec \"ECHO ok\"\n" + std::string(c.line) + "\nexpect-exit 0\n";
        auto s = parseScript(text);
        ASSERT_TRUE(s.error) << c.line;
        // The comment line counts, so an error on the third line reads 3 and not 2.
        EXPECT_EQ(s.error->line, 3) << c.line;
        EXPECT_NE(s.error->message.find(c.mentions), std::string::npos) << c.line << " -> " << s.error->message;
    }
}

// unescapeKeys turns the escapes used by type into raw bytes, and gives an empty result on a
// malformed escape.
TEST(ScriptParser, KeyEscapesBecomeBytes) {
    // The expected string is built with an explicit length of 8 because the \x00 escape yields a
    // NUL byte. The eight bytes are a, CR, 0x1B, tab, backslash, NUL, 0xFF and z.
    EXPECT_EQ(unescapeKeys("a\\r\\e\\t\\\\\\x00\\xFFz"), std::string("a\r\x1B\t\\\0\xFFz", 8));
    EXPECT_EQ(unescapeKeys("plain text"), "plain text");
    // A backslash with nothing after it, and \x followed by a non-hex digit, are both refused.
    EXPECT_FALSE(unescapeKeys("trailing\\"));
    EXPECT_FALSE(unescapeKeys("\\xG1"));
}

// A half names one byte of its word and leaves the other as it was.
TEST(ScriptParser, RegisterHalvesAreBytesOfTheirWords) {
    // Each row starts from BX = 0x1234. It gives the field's read value and hex text, and the BX
    // that results from writing value. For example, setting BH to 0xAB replaces the high byte,
    // giving 0xAB34, while BL gives 0x12AB.
    struct Case {
        const char* name;
        uint16_t value;
        uint16_t bx, get;
        const char* hex;
    } cases[] = {{"BH", 0xAB, 0xAB34, 0x12, "12"}, {"BL", 0xAB, 0x12AB, 0x34, "34"}, {"BX", 0xABCD, 0xABCD, 0x1234, "1234"}};
    for (const Case& c : cases) {
        auto field = findRegisterField(c.name, false);
        ASSERT_TRUE(field) << c.name;
        Regs r;
        r.bx = 0x1234;
        EXPECT_EQ(field->get(r), c.get) << c.name;
        EXPECT_EQ(field->hex(r), c.hex) << c.name;
        // Writing through a half must leave the other byte of BX as it was.
        field->set(r, c.value);
        EXPECT_EQ(r.bx, c.bx) << c.name;
        // A field for BX must not touch AX, which stays at the default value of a new Regs.
        EXPECT_EQ(r.ax, 0) << c.name;
    }
    // The second argument widens the set of names: BP is found only when it is true, and SL, which
    // is not a register, is never found.
    EXPECT_TRUE(findRegisterField("BP", true));
    EXPECT_FALSE(findRegisterField("BP", false));
    EXPECT_FALSE(findRegisterField("SL", true));
}

TEST(ScriptParser, SegmentOffsetPairs) {
    // Hex is read without regard to case, so b800:0F9e gives segment 0xB800 and offset 0x0F9E.
    EXPECT_EQ(parseSegOff("b800:0F9e"), std::make_pair(uint16_t(0xB800), uint16_t(0x0F9E)));
    EXPECT_FALSE(parseSegOff("B800"));
    // A segment of more than 16 bits is refused, and so is an empty segment before the colon.
    EXPECT_FALSE(parseSegOff("10000:0"));
    EXPECT_FALSE(parseSegOff(":0"));
}

}  // namespace
}  // namespace vt
