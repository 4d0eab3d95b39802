// The banking teller's money and its keypad fields, apart from any screen:
// five accounts held in whole cents (so a debit of exactly what is left
// after earlier transactions always balances), the teller's limits, and
// the amount field with the digits typed and the text it shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vt::vtshow::teller {

using Cents = int64_t;

// Account numbers, as the account pop-up's zones and texts carry them.
enum Account : int { kChecking = 0, kSavings = 1, kVisa = 2, kMasterCard = 3, kLoan = 4 };
inline constexpr int kAccounts = 5;

// Every visit starts from these.
inline constexpr std::array<Cents, kAccounts> kInitialBalances = {422768, 1393449, 3243, 110220, 634289};

inline constexpr Cents kCardLimit = 300000;    // the most Visa or MasterCard may owe
inline constexpr Cents kLoanLimit = 1000000;   // the most the Loan may owe
inline constexpr Cents kCashLimit = 30000;     // the largest cash withdrawal
inline constexpr Cents kCashStep = 2000;       // cash comes in $20 notes

// Checking and Savings hold the visitor's money; the others are what the
// visitor owes.
constexpr bool IsDepositAccount(int account) { return account == kChecking || account == kSavings; }

enum class DebitResult { Accepted, InsufficientFunds, OverCreditLimit };

// The five balances of one visit. A debit takes money out of a deposit
// account or adds to a debt; a credit does the opposite and is never
// refused (a debt paid beyond its amount goes negative). A refused debit
// changes nothing.
class Balances {
public:
    Cents operator[](int account) const { return cents_[size_t(account)]; }
    DebitResult Debit(int account, Cents amount);
    void Credit(int account, Cents amount);

private:
    std::array<Cents, kAccounts> cents_ = kInitialBalances;
};

enum class CashCheck { Accepted, OverLimit, NotMultiple };
// The limit is tested before the step.
CashCheck CheckWithdrawal(Cents amount);

// "$13934.49", "$-12.34": the balance with two decimals and a dollar sign.
std::string FormatBalance(Cents amount);

// What a key did to a field.
enum class KeyEffect { Redisplay, Ignored, Enter };

// Keypad key values (the digits are 0-9).
inline constexpr int kBackSpaceKey = 10, kEnterKey = 11;

// One amount entry on the keypad. Length 4 is the PIN (masked, four
// digits), 5 a withdrawal in whole dollars (three digits, shown with
// ".00"), 7 a deposit or transfer in dollars and cents (seven digits).
class AmountField {
public:
    AmountField(int length, bool masked);

    // A new entry: the next key starts from an empty field.
    void Begin() { fresh_ = false; }
    // A touch elsewhere than on the keypad: the next key starts afresh too.
    void Interrupt() { fresh_ = false; }

    // A digit beyond the field's capacity and a back space on an empty
    // field are ignored. Leading zeros are dropped from the digits as soon
    // as they are typed, so they never count towards the capacity and a
    // lone 0 leaves the field empty.
    KeyEffect Press(int key);

    // The text the field shows: underscores in front and, for amounts, at
    // least "0.00".
    std::string Shown() const;

    bool Empty() const { return typed_.empty(); }
    // The amount typed, in cents; -1 when nothing was typed. The masked PIN
    // keeps no digits to convert: it is entered when it is not Empty().
    Cents AmountCents() const;

private:
    int length_, maxDigits_;
    bool masked_;
    bool fresh_ = false;
    std::string typed_;
};

}  // namespace vt::vtshow::teller
