/*
 * Runs an automated teller on the text screen, on top of the teller rules' balances and amount
 * fields. TellerSession draws each named screen off screen with its row of dollar signs, the bank
 * title and the account pop-up, then shows it. Its waiting helpers start the driver's touch only
 * while they wait and stop it afterwards; the loops of WaitForZone, EnterAmount and SelectAccount
 * also end once the idle timeout sets leaving_, and WaitAndFlashContinue sets leaving_ itself on
 * the timeout. The transactions take accounts and amounts through these helpers and record the
 * results in balances_. The current screen, its main window, the last zone hit and the open pop-up
 * are shared by all the members.
 */
#include "demo/sections/banking/banking_section.h"

#include <string>
#include <vector>

#include "demo/framework/offscreen_text.h"
#include "demo/framework/section_scope.h"
#include "demo/sections/banking/teller_rules.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {
namespace {

using teller::AmountField;
using teller::Cents;
using teller::KeyEffect;

// Zone kinds and values of the banking windows.
constexpr uint8_t kKeypadKind = 4, kButtonKind = 99, kButtonValue = 99;
// These are the values of BANK2's menu zones, as Loop switches on them.
enum Transaction : int { kWithdrawal = 0, kDepositPayment = 1, kTransfer = 2, kBalanceInquiry = 3, kCheckClearings = 4 };
constexpr int kNoAnswer = 1;  // the NO button of the question

// Keyed texts of the transaction windows.
enum : uint8_t {
    // Keys belong to a window, so the same number names different texts on different screens.
    // ShowKey always reads the current screen's main window.
    kWithdrawalPrompt = 4, kNotMultiple = 1, kRemoveCash = 2, kOverCashLimit = 3,
    kInsufficientFunds = 33, kOverCreditLimit = 44,
    kDepositPrompt = 4, kOfDeposit = 5, kOfPayment = 6, kPlaceDeposit = 1, kPlacePayment = 2,
    kDestinationPrompt = 1, kTransferPrompt = 2, kTransferComplete = 3,
    kClearedChecks = 1,
};

constexpr unsigned kFlashMs = 100, kMessageMs = 2000;
constexpr uint8_t kFieldAttribute = 0x0F;    // typed amounts and balances: bright white on black
constexpr uint8_t kTitleAttribute = 0x2F;    // bright white on green
constexpr uint8_t kGreyedOut = 0;            // shows as dark grey on black
// Balance rows are 7, 10, 13, 16 and 19 for accounts 0-4. For example, "$4227.68" has eight
// characters and so starts at column 56 - 4 = 52.
constexpr int kBalanceCentre = 56;           // the balances' centre column
constexpr int kFirstBalanceRow = 7, kBalanceRowStep = 3;

// Where the amount fields lie on their screens.
struct FieldPlace {
    int column, row, length;
};
constexpr FieldPlace kPinField{19, 13, 4}, kCashField{18, 13, 5}, kDepositField{17, 13, 7},
    kTransferField{17, 12, 7};

class TellerSession {
public:
    // offscreen_ holds two bytes per cell. accountWindow_ can use screens_ because screens_ is
    // declared, and so built, before it.
    TellerSession(Framework& fw, SectionScope& scope)
        : fw_(fw), scope_(scope), screens_(fw.screens), offscreen_(fw, uint16_t(CellBuffer::kCells * 2)),
          accountWindow_(screens_.FindEntry("BANKACCT", true)) {}

    // One visit: the PIN, then transactions until the visitor leaves.
    bool SetUp();
    void Loop();

private:

    CellBuffer video() { return fw_.textVideo(); }
    void ShowScreen(const char* name);
    void ShowKey(uint8_t key) { screens_.ShowKeyedTexts(video(), screen_, mainWindow_, key, 0, 0, 0, true); }
    void Flash(const HighlightRect& rect);
    void Wait(unsigned ms) { fw_.console.Delay(ms); }
    void ProcessingPause();
    void CloseAccounts();

    // A touch, or the idle timeout checked when there is none (it sets
    // leaving_ when its prompt goes unanswered).
    bool Touch(int& column, int& row);
    bool WaitForZone();
    // The amount entry ends on ENTER (true) or CANCEL (false), or on leaving.
    bool EnterAmount(AmountField& field, const FieldPlace& place);
    // An account 0-4, kButtonValue for CANCEL, -1 on leaving.
    int SelectAccount(int excluded);
    void WaitAndFlashContinue();
    bool Debit(int account, Cents amount);

    void Withdrawal();
    void DepositOrPayment();
    void Transfer();
    void BalanceInquiry();
    void CheckClearings();
    void AskForAnother();

    Framework& fw_;
    SectionScope& scope_;
    ScreenEngine& screens_;
    OffscreenText offscreen_;
    teller::Balances balances_;
    bool leaving_ = false;
    uint16_t screen_ = 0, mainWindow_ = 0, accountWindow_;
    ZoneHit lastZone_;
    Popup accounts_;
    std::vector<uint8_t> flashSave_;
};

void TellerSession::ShowScreen(const char* name) {
    screen_ = screens_.FindEntry(name, false);
    mainWindow_ = screens_.FindEntry(name, true);
    CellBuffer buffer = offscreen_.buffer();
    screens_.DrawScreen(buffer, screen_);
    // The field of dollar signs covers rows 1-24; the bottom row gets its
    // signs on the background as it is.
    for (int column = 0; column < CellBuffer::kColumns - 3; column += 4) {
        // Every fourth column of the bottom row gets a dollar sign, and each such cell keeps its
        // attribute byte.
        const int cell = CellBuffer::index(CellBuffer::kRows - 1, column);
        buffer.setCell(cell, uint16_t((buffer.cell(cell) & 0xFF00) | '$'));
    }
    const std::string& company = fw_.settings.CompanyNameUpper;
    // 17 is the length of the added spaces and words, so the title centres on column 40. For
    // example, a ten-letter name gives 27 characters starting at column 40 - 13 = 27.
    fw_.WriteText(buffer, kTitleAttribute, 40 - int(company.size() + 17) / 2, 1,
                  " " + company + " BANKING CENTER ");
    // Every screen gets the account pop-up drawn over it, and accounts_ keeps what CloseAccounts
    // needs to remove it.
    accounts_ = screens_.OpenPopup(buffer, screen_, accountWindow_);
    offscreen_.show();
    fw_.RestartIdleClock();
}

void TellerSession::CloseAccounts() {
    ScreenEngine::ClosePopup(video(), accounts_);
}

void TellerSession::Flash(const HighlightRect& rect) {
    fw_.sound.ClickSound();
    // One attribute is saved per highlighted cell, and the buffer is reused between flashes.
    flashSave_.resize(size_t(rect.rows) * rect.columns);
    ScreenEngine::SaveAndHighlight(video(), flashSave_, rect);
    Wait(kFlashMs);
    ScreenEngine::RestoreAttributes(video(), flashSave_, rect);
}

void TellerSession::ProcessingPause() {
    const Popup pause = screens_.OpenPopup(video(), screen_, screens_.FindEntry("BANKPROC", true));
    Wait(kMessageMs);
    ScreenEngine::ClosePopup(video(), pause);
    // The two-second pause does not count towards the idle timeout.
    fw_.RestartIdleClock();
}

bool TellerSession::Touch(int& column, int& row) {
    int16_t x = 0, y = 0;
    bool untouch = false;
    if (fw_.ReadTouch(x, y, untouch)) {
        column = x, row = y;
        return true;
    }
    // When no touch arrives the idle check runs. Its expiry sets leaving_, which ends the loops of
    // WaitForZone, EnterAmount and SelectAccount.
    if (fw_.CheckIdleTimeout()) leaving_ = true;
    return false;
}

bool TellerSession::WaitForZone() {
    fw_.driver.StartTouch();
    bool hit = false;
    while (!hit && !leaving_) {
        int column = 0, row = 0;
        // Touches outside every zone of the screen are ignored and the wait goes on.
        hit = Touch(column, row) && screens_.FindZone(screen_, row, column, lastZone_);
    }
    fw_.driver.StopTouch();
    // On leaving nothing flashes, and the false return tells the caller to stop.
    if (!leaving_) Flash(lastZone_.highlight);
    return !leaving_;
}

bool TellerSession::EnterAmount(AmountField& field, const FieldPlace& place) {
    // Begin makes the first key clear whatever an earlier entry left in the field.
    field.Begin();
    fw_.RestartIdleClock();
    fw_.driver.StartTouch();
    bool entered = false;
    while (!leaving_) {
        int column = 0, row = 0;
        // Polls without a touch and touches outside the zones just loop. Every zone that is
        // touched flashes before it acts.
        if (!Touch(column, row) || !screens_.FindZone(screen_, row, column, lastZone_)) continue;
        Flash(lastZone_.highlight);
        if (lastZone_.kind == kKeypadKind) {
            const KeyEffect effect = field.Press(lastZone_.value);
            if (effect == KeyEffect::Enter) {
                entered = true;
                break;
            }
            // An ignored key redraws nothing. A redisplay writes Shown() at the field's place; for
            // example, key 5 in an empty deposit field shows "____0.05".
            if (effect == KeyEffect::Redisplay) {
                fw_.console.TextAttr = kFieldAttribute;
                fw_.WriteText(video(), kFieldAttribute, place.column, place.row, field.Shown());
            }
        } else if (lastZone_.kind == kButtonKind) {
            // CANCEL ends the entry without an amount. Loop tells this apart from a timeout by
            // checking lastZone_.kind.
            break;
        } else {
            // Any other zone leaves the digits on screen but makes the next key start a new entry.
            field.Interrupt();
        }
    }
    fw_.driver.StopTouch();
    return entered && !leaving_;
}

int TellerSession::SelectAccount(int excluded) {
    fw_.driver.StartTouch();
    bool accepted = false;
    while (!accepted && !leaving_) {
        int column = 0, row = 0;
        if (!Touch(column, row)) continue;
        // The account pop-up lies over the keypad: a touch inside it counts
        // only on an account, its frame is dead. Outside it the screen's
        // zones answer (CANCEL).
        lastZone_.window = accountWindow_;
        bool found = false;
        if (!screens_.HitWindow(accounts_.row, accounts_.column, row, column, lastZone_, found))
            found = screens_.FindZone(screen_, row, column, lastZone_);
        // A touch on the excluded account is refused. With -1, any account or CANCEL is accepted,
        // and CANCEL comes back as kButtonValue.
        accepted = found && lastZone_.value != excluded;
    }
    fw_.driver.StopTouch();
    if (leaving_) return -1;
    Flash(lastZone_.highlight);
    return lastZone_.value;
}

void TellerSession::WaitAndFlashContinue() {
    fw_.driver.StartTouch();
    // Any touch anywhere continues. The timeout instead sets leaving_ and returns without a flash.
    while (!fw_.driver.PointReady()) {
        if (fw_.CheckIdleTimeout()) {
            leaving_ = true;
            fw_.driver.StopTouch();
            return;
        }
    }
    int column = 0, row = 0;
    Touch(column, row);  // takes the point and restarts the idle clock
    fw_.driver.StopTouch();
    HighlightRect rect;
    // The flash goes on the kind-99 button of the BANKCONT window on the current screen, wherever
    // the touch landed.
    screens_.FindZoneHighlight(screen_, screens_.FindEntry("BANKCONT", true), 0, 0, kButtonKind, kButtonValue, rect);
    Flash(rect);
}

bool TellerSession::Debit(int account, Cents amount) {
    const teller::DebitResult result = balances_.Debit(account, amount);
    if (result == teller::DebitResult::Accepted) return true;
    // A refused debit changes no balance. Its message stays for two seconds, then the transaction
    // ends.
    ShowKey(result == teller::DebitResult::InsufficientFunds ? kInsufficientFunds : kOverCreditLimit);
    Wait(kMessageMs);
    return false;
}

void TellerSession::Withdrawal() {
    ShowScreen("BANK3");
    const int account = SelectAccount(-1);
    // A negative value means leaving and kButtonValue means CANCEL; both end the transaction. Loop
    // then asks about another one unless the visitor is leaving.
    if (account < 0 || account == kButtonValue) return;
    CloseAccounts();
    ShowKey(kWithdrawalPrompt);
    AmountField field(kCashField.length, false);
    // If nothing was typed or ENTER never came, the transaction ends without a debit.
    if (!EnterAmount(field, kCashField) || field.Empty()) return;
    const Cents amount = field.AmountCents();
    // Typed whole dollars become cents. For example, 400 gives 40000, which is over the limit; 250
    // gives 25000, which is not a multiple of 2000; 240 passes.
    switch (teller::CheckWithdrawal(amount)) {
        case teller::CashCheck::OverLimit:
            ShowKey(kOverCashLimit);
            Wait(kMessageMs);
            return;
        case teller::CashCheck::NotMultiple:
            ShowKey(kNotMultiple);
            Wait(kMessageMs);
            return;
        case teller::CashCheck::Accepted:
            break;
    }
    ProcessingPause();
    if (Debit(account, amount)) {
        ShowKey(kRemoveCash);
        Wait(kMessageMs);
    }
}

void TellerSession::DepositOrPayment() {
    ShowScreen("BANK4");
    const int account = SelectAccount(-1);
    if (account < 0 || account == kButtonValue) return;
    CloseAccounts();
    // Checking and Savings take deposits; the debt accounts take payments, which lower what is
    // owed.
    const bool deposit = teller::IsDepositAccount(account);
    ShowKey(kDepositPrompt);
    ShowKey(deposit ? kOfDeposit : kOfPayment);
    AmountField field(kDepositField.length, false);
    if (!EnterAmount(field, kDepositField) || field.Empty()) return;
    // Credits are never refused, so a payment may carry a debt below zero.
    balances_.Credit(account, field.AmountCents());
    ShowKey(deposit ? kPlaceDeposit : kPlacePayment);
    Wait(kMessageMs);
}

void TellerSession::Transfer() {
    ShowScreen("BANK5");
    const int source = SelectAccount(-1);
    if (source < 0 || source == kButtonValue) return;
    ShowKey(kDestinationPrompt);
    // The pop-up stays open for the second choice. The source account's text is greyed, and
    // SelectAccount refuses its zone.
    screens_.RecolourText(video(), screen_, accountWindow_, ScreenEngine::kRecolourInDirection, 0, uint8_t(source),
                          0, 0, kGreyedOut, true);
    const int destination = SelectAccount(source);
    if (destination < 0 || destination == kButtonValue) return;
    CloseAccounts();
    ShowKey(kTransferPrompt);
    AmountField field(kTransferField.length, false);
    if (!EnterAmount(field, kTransferField) || field.Empty()) return;
    ProcessingPause();
    // The destination is credited only after the source's debit is accepted, so a refused transfer
    // moves nothing.
    if (Debit(source, field.AmountCents())) {
        ShowKey(kTransferComplete);
        Wait(kMessageMs);
        balances_.Credit(destination, field.AmountCents());
    }
}

void TellerSession::BalanceInquiry() {
    ShowScreen("BANK6");
    ProcessingPause();
    for (int account = 0; account < teller::kAccounts; ++account) {
        const std::string shown = teller::FormatBalance(balances_[account]);
        fw_.WriteText(video(), kFieldAttribute, kBalanceCentre - int(shown.size()) / 2,
                      kFirstBalanceRow + kBalanceRowStep * account, shown);
    }
    WaitAndFlashContinue();
}

void TellerSession::CheckClearings() {
    ShowScreen("BANK7");
    ProcessingPause();
    ShowKey(kClearedChecks);
    WaitAndFlashContinue();
}

void TellerSession::AskForAnother() {
    ShowScreen("BANKYN");
    // The NO answer ends the visit. Any other zone returns to the transaction menu, and a timeout
    // has already set leaving_.
    if (WaitForZone() && lastZone_.value == kNoAnswer) leaving_ = true;
}

// The keypad screen; the touch input starts only while a screen waits for
// a touch.
bool TellerSession::SetUp() {
    scope_.TextScreen(false);
    fw_.display.HideCursor();
    fw_.console.GotoXY(1, 1);
    // The keypad screen is drawn before the touch setup. With start false, touch is configured but
    // not started.
    ShowScreen("BANK1");
    scope_.SetUpTouch({.slot = kSlotText,
                       .mode = vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_NO_PRESSURE,
                       .range = kTextCells80x25,
                       .start = false});
    fw_.console.TextAttr = kFieldAttribute;
    return true;
}

void TellerSession::Loop() {
    // Any PIN will do, an empty one too; only CANCEL (or the timeout) leaves.
    AmountField pin(kPinField.length, true);
    // A false return with a button kind means CANCEL; on a timeout leaving_ is already set.
    if (!EnterAmount(pin, kPinField) && lastZone_.kind == kButtonKind) leaving_ = true;
    if (!leaving_) ProcessingPause();

    while (!leaving_) {
        ShowScreen("BANK2");
        if (!WaitForZone()) break;
        switch (lastZone_.value) {
            case kWithdrawal: Withdrawal(); break;
            case kDepositPayment: DepositOrPayment(); break;
            case kTransfer: Transfer(); break;
            case kBalanceInquiry: BalanceInquiry(); break;
            case kCheckClearings: CheckClearings(); break;
            case kButtonValue: leaving_ = true; break;
            default: break;
        }
        fw_.driver.StopTouch();
        if (!leaving_) AskForAnother();
    }
}

}  // namespace

void BankingSection(Framework& fw) { RunSection<TellerSession>(fw); }

}  // namespace vt::vtshow
