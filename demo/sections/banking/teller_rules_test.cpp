// The banking teller's money rules and keypad fields: what a field shows
// after each key and the amount it gives, the cash limits, and the debits
// and credits of every kind of account.
#include "demo/sections/banking/teller_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt::vtshow::teller {
namespace {

// B is the back space key, named with one letter so it fits in the case key lists.
constexpr int B = kBackSpaceKey;

// Each case builds a new field, calls Begin, then presses its keys. The cases show that a length 5
// field keeps at most three whole-dollar digits, while a length 7 field keeps seven digits of
// cents. For example, {0, 0, 2, 5, 0} in a length 5 field drops the leading zeros and keeps 2, 5,
// 0, showing "250.00" and giving 25000.
TEST(AmountField, KeysShowTextAndGiveAmount) {
    struct Case {
        const char* what;
        int length;
        bool masked;
        std::vector<int> keys;
        const char* shown;
        Cents cents;  // -1: nothing typed
    };
    // AmountCents gives -1 for an untouched field, for one that held only zeros, and for any
    // masked field. Underscores pad the positions with no digit.
    const Case cases[] = {
        {"empty withdrawal", 5, false, {}, "__0.00", -1},
        {"withdrawal 20", 5, false, {2, 0}, "_20.00", 2000},
        {"withdrawal 300", 5, false, {3, 0, 0}, "300.00", 30000},
        {"a fourth withdrawal digit is ignored", 5, false, {3, 1, 0, 9}, "310.00", 31000},
        {"a leading zero is not a digit", 5, false, {0}, "__0.00", -1},
        {"zeros first do not use up the capacity", 5, false, {0, 0, 2, 5, 0}, "250.00", 25000},
        {"deposit in cents", 7, false, {1, 2, 3, 4, 5}, "__123.45", 12345},
        {"deposit 0 shows four underscores", 7, false, {0}, "____0.00", -1},
        {"deposit of 5 cents", 7, false, {5}, "____0.05", 5},
        {"eight deposit digits keep seven", 7, false, {9, 9, 9, 9, 9, 9, 9, 1}, "99999.99", 9999999},
        {"back space takes the last digit", 7, false, {7, 0, 0, 0, 0, 0, 0, B}, "_7000.00", 700000},
        {"back space on an empty field", 7, false, {B, B, 4}, "____0.04", 4},
        {"back space down to nothing", 7, false, {1, 0, B, B}, "____0.00", -1},
        {"PIN of two keys", 4, true, {1, 2}, "__**", -1},
        {"PIN of four keys and a fifth", 4, true, {0, 0, 0, 0, 9}, "****", -1},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description, since every case runs in one test.
        SCOPED_TRACE(c.what);
        AmountField field(c.length, c.masked);
        field.Begin();
        for (int key : c.keys) field.Press(key);
        EXPECT_EQ(field.Shown(), c.shown);
        EXPECT_EQ(field.AmountCents(), c.cents);
    }
}

TEST(AmountField, EnterEndsTheEntryAndTheNextKeyStartsAfresh) {
    AmountField field(7, false);
    field.Begin();
    // Press reports whether the field needs redrawing; Enter is reported apart from digits.
    EXPECT_EQ(field.Press(4), KeyEffect::Redisplay);
    EXPECT_EQ(field.Press(2), KeyEffect::Redisplay);
    EXPECT_EQ(field.Press(kEnterKey), KeyEffect::Enter);
    EXPECT_EQ(field.AmountCents(), 42);
    // After Enter the next digit starts a new amount: it shows 0.07, not 4.27.
    EXPECT_EQ(field.Press(7), KeyEffect::Redisplay);
    EXPECT_EQ(field.Shown(), "____0.07");

    // A touch beside the keypad, or a new entry, empties the field on the
    // next key; ignored keys say so.
    field.Interrupt();
    // The key is ignored, but Empty shows that Interrupt's pending clear still took effect.
    EXPECT_EQ(field.Press(B), KeyEffect::Ignored);
    EXPECT_TRUE(field.Empty());
    field.Press(1);
    // Begin throws away the 1 just typed, so Enter then finds nothing typed.
    field.Begin();
    EXPECT_EQ(field.Press(kEnterKey), KeyEffect::Enter);
    EXPECT_EQ(field.AmountCents(), -1);

    // The PIN: any keys, none at all too, and a non-empty PIN is entered.
    AmountField pin(4, true);
    pin.Begin();
    EXPECT_EQ(pin.Press(kEnterKey), KeyEffect::Enter);
    EXPECT_TRUE(pin.Empty());
    for (int key : {5, 6, 7, 8}) EXPECT_EQ(pin.Press(key), KeyEffect::Redisplay);
    // A masked field of length 4 ignores a fifth key but keeps the four it holds.
    EXPECT_EQ(pin.Press(9), KeyEffect::Ignored);
    EXPECT_FALSE(pin.Empty());
}

// The cases accept 0, 2000 and 30000, and refuse 1000 and 25000 as not multiples. 30100 and 31000
// are not multiples either, yet they report OverLimit, so the limit is checked first.
TEST(TellerRules, CashWithdrawalLimits) {
    struct Case {
        Cents amount;
        CashCheck expected;
    };
    for (const Case& c : {Case{0, CashCheck::Accepted}, Case{2000, CashCheck::Accepted},
                          Case{30000, CashCheck::Accepted}, Case{25000, CashCheck::NotMultiple},
                          Case{31000, CashCheck::OverLimit}, Case{30100, CashCheck::OverLimit},
                          Case{1000, CashCheck::NotMultiple}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(CheckWithdrawal(c.amount), c.expected);
    }
}

// Each case starts from fresh Balances. A checking or savings debit lowers the balance and fails
// past zero. A card or loan debit raises what is owed up to its limit. For example, Visa owes
// 3243, and 3243 + 296757 = 300000 is allowed, while one cent more is refused.
TEST(TellerRules, DebitsPerAccount) {
    struct Case {
        int account;
        Cents amount;
        DebitResult expected;
        // The account's balance after the debit; a refused debit leaves it unchanged.
        Cents after;
    };
    using enum DebitResult;
    const Case cases[] = {
        {kChecking, 30000, Accepted, 392768},
        {kChecking, 422768, Accepted, 0},  // exactly the balance
        {kChecking, 422769, InsufficientFunds, 422768},
        {kChecking, 500000, InsufficientFunds, 422768},
        {kSavings, 0, Accepted, 1393449},
        {kSavings, 1393449, Accepted, 0},
        {kVisa, 26000, Accepted, 29243},
        {kVisa, 296757, Accepted, 300000},  // owes exactly the limit
        {kVisa, 296758, OverCreditLimit, 3243},
        {kMasterCard, 189780, Accepted, 300000},
        {kMasterCard, 189781, OverCreditLimit, 110220},
        {kMasterCard, 0, Accepted, 110220},
        {kLoan, 365711, Accepted, 1000000},
        {kLoan, 365712, OverCreditLimit, 634289},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.account << " " << c.amount);
        Balances balances;
        EXPECT_EQ(balances.Debit(c.account, c.amount), c.expected);
        EXPECT_EQ(balances[c.account], c.after);
        // A debit must touch only its own account.
        for (int other = 0; other < kAccounts; ++other)
            if (other != c.account) {
                EXPECT_EQ(balances[other], kInitialBalances[size_t(other)]);
            }
    }
}

// A credit to a card or loan lowers what is owed and may pass zero. For example, the loan's 634289
// less 700000 gives -65711.
TEST(TellerRules, CreditsNeverRefuseAndDebtsGoNegative) {
    Balances balances;
    balances.Credit(kChecking, 12345);
    balances.Credit(kLoan, 700000);
    balances.Credit(kVisa, 3243);
    EXPECT_EQ(balances[kChecking], 435113);
    EXPECT_EQ(balances[kLoan], -65711);
    EXPECT_EQ(balances[kVisa], 0);
}

// After a run of transactions the balance left can be taken out exactly:
// cents add up where binary fractions of a dollar would not.
TEST(TellerRules, TheWholeBalanceAfterEarlierTransactions) {
    Balances balances;
    // 1393449 + 10 + 20 makes 1393479 cents, so taking the opening balance leaves exactly 30.
    balances.Credit(kSavings, 10);
    balances.Credit(kSavings, 20);
    ASSERT_EQ(balances.Debit(kSavings, 1393449), DebitResult::Accepted);
    EXPECT_EQ(balances.Debit(kSavings, 30), DebitResult::Accepted);
    EXPECT_EQ(balances[kSavings], 0);
    EXPECT_EQ(balances.Debit(kSavings, 1), DebitResult::InsufficientFunds);
}

// The minus sign follows the dollar sign, two cent digits always show, and there is no padding.
// For example, -50 gives "$-0.50".
TEST(TellerRules, BalanceFigures) {
    struct Case {
        Cents amount;
        const char* shown;
    };
    for (const Case& c : {Case{1393449, "$13934.49"}, Case{-1234, "$-12.34"}, Case{-65711, "$-657.11"},
                          Case{0, "$0.00"}, Case{5, "$0.05"}, Case{-50, "$-0.50"}, Case{29243, "$292.43"}}) {
        EXPECT_EQ(FormatBalance(c.amount), c.shown);
    }
}

}  // namespace
}  // namespace vt::vtshow::teller
