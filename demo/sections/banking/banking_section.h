// The banking teller: an automated teller machine on the colour text
// screen. A visit enters a PIN on the keypad, then runs transactions from a
// menu (cash withdrawal, deposit or payment, transfer, balance inquiry,
// check clearings) over five accounts until the visitor cancels, answers
// that no other transaction is wanted, or lets the idle timeout expire.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs one visit and returns with the screen in text mode and the driver's
// touch stopped. Every visit starts from the same balances.
void BankingSection(Framework& fw);

}  // namespace vt::vtshow
