// The keys a text types, the command arguments and TAPSTER's flags, as pure
// functions.
#include "tapster/type_text.h"

#include <gtest/gtest.h>

#include "tapster/command_text.h"
#include "tapster/flags.h"

namespace vt::tapster {
namespace {

using Keys = std::vector<uint16_t>;

// Each case gives the keys expected before any malformed code; "ab~300~c" keeps "ab" and loses
// "c".
TEST(TapsterTypeText, TextsBecomeKeys) {
    struct Case {
        const char* text;
        Keys keys;
        bool malformed;
    } cases[] = {
        {"Yes|", {'Y', 'e', 's', 0x0D}, false},
        {"a`b", {'a', 0, 'b'}, false},
        {"~-59~", {0x3B00}, false},
        {"~65~x", {65, 'x'}, false},
        {"~255~", {255}, false},
        {"\x80", {0xFF80}, false},
        {"ab~300~c", {'a', 'b'}, true},
        {"~~", {}, true},
        {"~12", {}, true},
        {"~-~", {}, true},
        {"~-256~", {}, true},
    };
    for (const Case& c : cases) {
        TypedKeys typed = textKeys(c.text);
        // Streaming the text names the failing case.
        EXPECT_EQ(typed.keys, c.keys) << c.text;
        EXPECT_EQ(typed.malformed, c.malformed) << c.text;
    }
}

TEST(TapsterTypeText, FirstCharacterOfAZone) {
    EXPECT_EQ(firstCharacterKey("Yes"), uint16_t('Y'));
    EXPECT_EQ(firstCharacterKey("|x"), uint16_t(0x0D));
    // Only the leading code is read; the "abc" after it is ignored.
    EXPECT_EQ(firstCharacterKey("~-59~abc"), uint16_t(0x3B00));
    EXPECT_EQ(firstCharacterKey("~300~"), std::nullopt);
}

TEST(TapsterCommandText, NumbersCommasAndSwitches) {
    // Spaces and tabs around the comma are skipped, and parsing stops at the first non-digit,
    // leaving "rest".
    std::string_view s = "12 ,\t34rest";
    EXPECT_EQ(takeUnsigned(s), uint16_t(12));
    EXPECT_TRUE(takeComma(s));
    EXPECT_EQ(takeUnsigned(s), uint16_t(34));
    EXPECT_EQ(s, "rest");
    std::string_view big = "65536";
    // 65536 does not fit 16 bits, so no value is returned.
    EXPECT_EQ(takeUnsigned(big), std::nullopt);
    // "-0" reads as 0 and consumes the minus, which is why touchScreen checks the front character
    // for "-" before calling takeSigned.
    std::string_view neg = "-0,";
    EXPECT_EQ(takeSigned(neg), int16_t(0));
    EXPECT_EQ(neg, ",");
    EXPECT_EQ(parseSwitch("on"), true);
    EXPECT_EQ(parseSwitch("+"), true);
    EXPECT_EQ(parseSwitch("off"), false);
    EXPECT_EQ(parseSwitch("-"), false);
    // A leading space is refused, not skipped.
    EXPECT_EQ(parseSwitch(" on"), std::nullopt);
    EXPECT_EQ(parseSwitch("yes"), std::nullopt);
    EXPECT_EQ(parseNumberPair("900, 20"), std::pair(uint16_t(900), uint16_t(20)));
    EXPECT_EQ(parseNumberPair("900"), std::nullopt);
    // Only ASCII letters are lowered; the byte C4h is kept as it is.
    EXPECT_EQ(lowerAscii("TS1,5 \xC4"), "ts1,5 \xC4");
}

// An empty error word means the tail was accepted. Buffer counts 1 to 20 pass and 0 and 21 fail;
// "-i" reads hex, so 2Fh and 100h fail but 65h and 61h pass.
TEST(TapsterFlags, AcceptedAndRefused) {
    struct Case {
        const char* tail;
        const char* errorWord;
    } cases[] = {
        {"", ""}, {"  ;", ""}, {"-b20,2082", ""}, {"- B 3 , 50", ""}, {"-c123 -i65", ""},
        {"-b21,2082", "buffer flag"}, {"-b1,49", "buffer flag"}, {"-b0,100", "buffer flag"},
        {"-c0", "lead-in character flag"}, {"-c256", "lead-in character flag"},
        {"-i2F", "interrupt flag"}, {"-i100", "interrupt flag"},
        {"x", "flag"}, {"-q", "flag"}, {"-c12x", "flag"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFlags(c.tail).errorWord, c.errorWord) << c.tail;

    // Flag letters are accepted in either case.
    Flags f = parseFlags("-B3,20000 -C65 -i61").flags;
    EXPECT_EQ(f.buffers, std::pair(uint16_t(3), uint16_t(20000)));
    EXPECT_EQ(f.leadIn, uint8_t(65));
    EXPECT_EQ(f.interrupt, uint8_t(0x61));
    // Text after "-x" does not stop the Remove action.
    EXPECT_EQ(parseFlags("-x junk").flags.action, Flags::Action::Remove);
    EXPECT_EQ(parseFlags("-h").flags.action, Flags::Action::Usage);
    // Only the first 40 characters count.
    EXPECT_TRUE(parseFlags(std::string(40, ' ') + "-q").valid());
    // With 39 spaces the "-" of "-q" is at index 39, inside the 40 characters, so it is refused;
    // with 40 spaces it lies past them and is ignored.
    EXPECT_EQ(parseFlags(std::string(39, ' ') + "-q").errorWord, "flag");
}

}  // namespace
}  // namespace vt::tapster
