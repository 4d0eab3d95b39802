/*
 * Keeps the teller's five balances in cents, with their debit and credit rules, checks cash
 * withdrawals and formats balances. It also turns keypad keys into the digits of an amount field
 * and the text that field shows. Press, Shown and AmountCents share typed_, which holds the
 * digits, or asterisks for a masked PIN.
 */
#include "demo/sections/banking/teller_rules.h"

#include <algorithm>
#include <cstdlib>

namespace vt::vtshow::teller {

DebitResult Balances::Debit(int account, Cents amount) {
    Cents& balance = cents_[size_t(account)];
    if (IsDepositAccount(account)) {
        // Taking exactly the balance is allowed and leaves it at zero.
        if (amount > balance) return DebitResult::InsufficientFunds;
        balance -= amount;
        return DebitResult::Accepted;
    }
    const Cents limit = account == kLoan ? kLoanLimit : kCardLimit;
    // For example, Visa at 3243 may take 296757 more, reaching the 300000 limit, but one cent
    // beyond that is refused.
    if (balance + amount > limit) return DebitResult::OverCreditLimit;
    balance += amount;
    return DebitResult::Accepted;
}

void Balances::Credit(int account, Cents amount) {
    cents_[size_t(account)] += IsDepositAccount(account) ? amount : -amount;
}

CashCheck CheckWithdrawal(Cents amount) {
    if (amount > kCashLimit) return CashCheck::OverLimit;
    if (amount % kCashStep != 0) return CashCheck::NotMultiple;
    return CashCheck::Accepted;
}

std::string FormatBalance(Cents amount) {
    // Formats the magnitude and puts the sign after the dollar sign, so -5 gives "$-0.05".
    const Cents whole = std::llabs(amount);
    std::string cents = std::to_string(whole % 100);
    if (cents.size() < 2) cents.insert(0, "0");
    return std::string("$") + (amount < 0 ? "-" : "") + std::to_string(whole / 100) + "." + cents;
}

AmountField::AmountField(int length, bool masked)
    : length_(length), maxDigits_(length == 5 ? 3 : length), masked_(masked) {}

KeyEffect AmountField::Press(int key) {
    // The first key after Begin, Interrupt or ENTER clears the previous digits.
    if (!fresh_) typed_.clear();
    fresh_ = true;
    if (key >= 0 && key <= 9) {
        if (int(typed_.size()) >= maxDigits_) return KeyEffect::Ignored;
        typed_ += masked_ ? '*' : char('0' + key);
    } else if (key == kBackSpaceKey) {
        if (typed_.empty()) return KeyEffect::Ignored;
        typed_.pop_back();
    } else if (key == kEnterKey) {
        fresh_ = false;
        return KeyEffect::Enter;
    }
    // Leading zeros go as the field is shown again, and stop counting as
    // typed digits.
    typed_.erase(0, std::min(typed_.find_first_not_of('0'), typed_.size()));
    return KeyEffect::Redisplay;
}

std::string AmountField::Shown() const {
    std::string shown = typed_;
    // For example, length 5 with "25" typed gives "2500", then "_2500", then "_25.00".
    if (length_ == 5) shown += "00";
    if (!masked_ && shown.size() < 3) shown.insert(0, 3 - shown.size(), '0');
    if (int(shown.size()) < length_) shown.insert(0, size_t(length_) - shown.size(), '_');
    if (!masked_) shown.insert(shown.size() - 2, ".");
    return shown;
}

Cents AmountField::AmountCents() const {
    if (typed_.empty() || masked_) return -1;
    Cents value = 0;
    for (char c : typed_) value = value * 10 + (c - '0');
    // Whole dollars become cents, so "25" in a length-5 field gives 2500.
    return length_ == 5 ? value * 100 : value;
}

}  // namespace vt::vtshow::teller
