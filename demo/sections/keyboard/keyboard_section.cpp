#include "demo/sections/keyboard/keyboard_section.h"

#include <optional>
#include <string_view>
#include <vector>

#include "demo/framework/offscreen_text.h"
#include "demo/framework/section_scope.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

// The key table by value: unshifted and shifted characters.
constexpr std::string_view kPlain = "qwertyuiopasdfghjklzxcvbnm1234567890-=[];',./ ";
constexpr std::string_view kShifted = "QWERTYUIOPASDFGHJKLZXCVBNM!@#$%^&*()_+{}:\"<>? ";
static_assert(kPlain.size() == kCharacterKeys && kShifted.size() == kCharacterKeys);
constexpr int kLetters = 26;

// Zone kinds of the keyboard window; kNothing is WaitKey's "nothing to do".
enum : uint8_t { kCharacter = 1, kShift = 2, kCapsLock = 3, kBackSpace = 4, kReturn = 5, kNothing = 99 };
// Zone kinds of the button window.
enum : uint8_t { kQuitButton = 1, kHelpButton = 2 };
// The HELP label's key in the button window.
constexpr uint8_t kHelpLabel = 1;
// Text ids of the keyboard window: Caps Lock's "Lock " and the two Shifts.
constexpr uint8_t kLockText = 18, kShiftTexts[] = {19, 20};
// A lit Shift or Caps Lock label.
constexpr uint8_t kLabelOn = 0xF8;
constexpr uint8_t kEffectKey = 4;

// The typing area: its rows on the screen, its columns, the characters a
// line takes and the one whose keying sounds the margin warning.
constexpr int kFirstRow = 5, kLastRow = 7, kFirstColumn = 3, kLastColumn = 78;
constexpr int kLineCharacters = kLastColumn - kFirstColumn + 1;
constexpr int kWarningColumn = 65;
// What a line scrolled up keeps of a cell: its character and foreground colour.
constexpr uint16_t kScrolledCell = 0x07FF;

constexpr uint8_t kTitleAttribute = 0x1F, kTypedAttribute = 0x0F;
constexpr int kTitleRow = 2, kTitleCentre = 40;
constexpr uint16_t kPartnerSaveBytes = 100;

class Keyboard {
public:
    Keyboard(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), engine_(fw.screens) {}
    bool SetUp();
    void Loop();
    void Leave();

private:
    struct Key {
        uint16_t window;
        uint8_t kind, value;
    };

    Key WaitKey();
    // Whether the hit is the key being held.
    bool IsHeld(const ZoneHit& hit) const;
    void Hold(const ZoneHit& hit);
    void ReleaseHeldKey();
    void KeyAction(uint8_t kind, uint8_t value);
    void TypeCharacter(uint8_t value);
    void EraseCharacter();
    void ScrollLines();
    void SetShift(bool on);
    void OpenHelp();
    void CloseHelp();
    CellBuffer video() { return fw_.textVideo(); }

    Framework& fw_;
    SectionScope& scope_;
    ScreenEngine& engine_;
    uint16_t screen_ = 0, keyboardWindow_ = 0, mainWindow_ = 0, helpWindow_ = 0;

    int column_ = 1;  // 1 + the characters on the typing line
    bool shift_ = false, capsLock_ = false;

    // The help pop-up: what it covers and where.
    bool helpOpen_ = false;
    Popup help_;

    // The key under the finger, lit, and the other half of Shift or Return
    // lit with it.
    std::optional<ZoneHit> held_;
    std::vector<uint8_t> heldSave_;
    std::optional<HighlightRect> partner_;
    std::vector<uint8_t> partnerSave_ = std::vector<uint8_t>(kPartnerSaveBytes);
    // Shift 1 and 2, Return 1 and 2.
    HighlightRect shiftRects_[2], returnRects_[2];
    KeyRepeat repeat_;
};

void Keyboard::Loop() {
    for (bool done = false; !done;) {
        const Key key = WaitKey();
        if (key.window == keyboardWindow_) {
            KeyAction(key.kind, key.value);
        } else if (key.window == helpWindow_) {
            CloseHelp();
        } else if (key.window == mainWindow_) {
            if (key.kind == kHelpButton)
                OpenHelp();
            else
                done = true;  // QUIT, or the idle prompt went unanswered
        }
    }
}

bool Keyboard::SetUp() {
    scope_.TextScreen(true);

    screen_ = engine_.FindEntry("KEYBOARD", false);
    keyboardWindow_ = engine_.FindEntry("KEYBOARD", true);
    mainWindow_ = engine_.FindEntry("KEYMAIN", true);
    helpWindow_ = engine_.FindEntry("KEYHELP", true);

    {
        OffscreenText offscreen(fw_);
        CellBuffer cells = offscreen.buffer();
        engine_.DrawScreen(cells, screen_);
        engine_.ShowKeyedTexts(cells, screen_, mainWindow_, kHelpLabel, 0, 0, 0, true);
        const std::string title = fw_.settings.CompanyNameUpper + " Keyboard";
        fw_.WriteText(cells, kTitleAttribute, kTitleCentre - int(title.size()) / 2, kTitleRow, title);
        offscreen.show();
    }

    fw_.console.TextAttr = kTypedAttribute;
    fw_.console.GotoXY(kFirstColumn, kLastRow);
    fw_.display.ShowCursor();

    for (uint8_t part : {1, 2}) {
        engine_.FindZoneHighlight(screen_, keyboardWindow_, 0, 0, kShift, part, shiftRects_[part - 1]);
        engine_.FindZoneHighlight(screen_, keyboardWindow_, 0, 0, kReturn, part, returnRects_[part - 1]);
    }
    fw_.RestartIdleClock();

    using namespace vtdrvr;
    scope_.SetUpTouch({.slot = kSlotText,
                       .mode = MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_NO_PRESSURE,
                       .range = kTextCells80x25});
    return true;
}

void Keyboard::Leave() {
    fw_.driver.StopTouch();
    ReleaseHeldKey();
    fw_.console.GotoXY(1, 1);
}

// ---- Touches ------------------------------------------------------------------

Keyboard::Key Keyboard::WaitKey() {
    for (;;) {
        if (fw_.CheckIdleTimeout()) return {mainWindow_, kNothing, 0};
        int16_t x = 0, y = 0;
        bool lifted = false;
        if (!fw_.ReadTouch(x, y, lifted)) continue;

        ZoneHit hit;
        bool found = false;
        if (helpOpen_) {
            hit.window = helpWindow_;
            engine_.HitWindow(help_.row, help_.column, y, x, hit, found);
        }
        if (!found) found = engine_.FindZone(screen_, y, x, hit);
        // With the instructions up, only they and QUIT answer.
        if (found && helpOpen_ && hit.window != helpWindow_ &&
            !(hit.window == mainWindow_ && hit.kind == kQuitButton))
            found = false;
        if (!found) {
            ReleaseHeldKey();
            continue;
        }

        bool due = false;
        if (!IsHeld(hit)) {
            ReleaseHeldKey();
            Hold(hit);
        } else if (hit.window == keyboardWindow_ && (hit.kind == kCharacter || hit.kind == kBackSpace)) {
            due = repeat_.Due(fw_.ReadTicks());
        }
        if (!lifted && !due) continue;

        Key key{hit.window, hit.kind, hit.value};
        if (lifted) {
            // A key that repeated has been entered enough.
            if (repeat_.count() > 0) key.kind = kNothing;
            ReleaseHeldKey();
        }
        return key;
    }
}

bool Keyboard::IsHeld(const ZoneHit& hit) const {
    return held_ && held_->window == hit.window && held_->kind == hit.kind && held_->value == hit.value;
}

void Keyboard::Hold(const ZoneHit& hit) {
    repeat_.Press(fw_.ReadTicks());
    held_ = hit;
    heldSave_.assign(size_t(hit.highlight.rows) * hit.highlight.columns, 0);
    ScreenEngine::SaveAndHighlight(video(), heldSave_, hit.highlight);
    // Shift lights both Shift keys, Return both of its parts.
    if (hit.window == keyboardWindow_ && (hit.kind == kShift || hit.kind == kReturn) &&
        (hit.value == 1 || hit.value == 2)) {
        const HighlightRect* other = hit.kind == kShift ? shiftRects_ : returnRects_;
        partner_ = other[(hit.value ^ 3) - 1];
        ScreenEngine::SaveAndHighlight(video(), partnerSave_, *partner_);
    }
}

void Keyboard::ReleaseHeldKey() {
    if (held_) {
        ScreenEngine::RestoreAttributes(video(), heldSave_, held_->highlight);
        held_.reset();
        heldSave_.clear();
        if (partner_) ScreenEngine::RestoreAttributes(video(), partnerSave_, *partner_);
        partner_.reset();
    }
    repeat_.Release();
}

// ---- Keys ---------------------------------------------------------------------

void Keyboard::KeyAction(uint8_t kind, uint8_t value) {
    if (helpOpen_ || kind < kCharacter || kind > kReturn) return;
    fw_.sound.PlayEffect(kEffectKey);
    switch (kind) {
        case kCharacter:
            TypeCharacter(value);
            if (shift_) SetShift(false);
            break;
        case kShift:
            SetShift(!shift_);
            break;
        case kCapsLock:
            capsLock_ = !capsLock_;
            engine_.RecolourText(video(), screen_, keyboardWindow_, ScreenEngine::kRecolourInDirection, 0,
                                 kLockText, 0, 0, kLabelOn, capsLock_);
            break;
        case kBackSpace:
            EraseCharacter();
            if (shift_) SetShift(false);
            break;
        case kReturn:
            ScrollLines();
            break;
    }
}

void Keyboard::TypeCharacter(uint8_t value) {
    if (column_ == kWarningColumn) fw_.sound.PlayEffect(kEffectKey);
    if (column_ > kLineCharacters) return;  // the line is full: the key only sounds
    fw_.console.TextAttr = kTypedAttribute;
    fw_.console.Write(KeyCharacter(value, shift_, capsLock_));
    ++column_;
}

void Keyboard::EraseCharacter() {
    if (column_ <= 1) return;
    fw_.console.Write("\b \b");
    --column_;
}

// The two upper lines take the lines below them, in their foreground
// colours only; the typing line is erased.
void Keyboard::ScrollLines() {
    CellBuffer cells = video();
    for (int row = kFirstRow; row < kLastRow; ++row)
        for (int column = kFirstColumn; column <= kLastColumn; ++column) {
            const int below = CellBuffer::index(row, column - 1);
            cells.setCell(CellBuffer::index(row - 1, column - 1), uint16_t(cells.cell(below) & kScrolledCell));
        }
    while (column_ > 1) EraseCharacter();
}

void Keyboard::SetShift(bool on) {
    shift_ = on;
    for (uint8_t id : kShiftTexts)
        engine_.RecolourText(video(), screen_, keyboardWindow_, ScreenEngine::kRecolourInDirection, 0, id, 0, 0,
                             kLabelOn, on);
}

// ---- Instructions -------------------------------------------------------------

void Keyboard::OpenHelp() {
    fw_.display.HideCursor();
    engine_.ShowKeyedTexts(video(), screen_, mainWindow_, kHelpLabel, 0, 0, 0, false);
    help_ = engine_.OpenPopup(video(), screen_, helpWindow_);
    helpOpen_ = true;
}

void Keyboard::CloseHelp() {
    ScreenEngine::ClosePopup(video(), help_);
    engine_.ShowKeyedTexts(video(), screen_, mainWindow_, kHelpLabel, 0, 0, 0, true);
    fw_.display.ShowCursor();
    helpOpen_ = false;
}

}  // namespace

char KeyCharacter(int value, bool shift, bool capsLock) {
    if (value < 0 || value >= kCharacterKeys) return 0;
    const bool upper = shift || (capsLock && value < kLetters);
    return (upper ? kShifted : kPlain)[size_t(value)];
}

bool KeyRepeat::Due(uint32_t now) {
    if (ticksBetween(since_, now) < delay_) return false;
    ++count_;
    since_ = now;
    if (delay_ == kFirstDelay)
        delay_ = kDelay;
    else if (count_ > kSlowRepeats)
        delay_ = kFastDelay;
    return true;
}

void KeyRepeat::Release() {
    count_ = 0;
    delay_ = kFirstDelay;
}

void KeyboardSection(Framework& fw) { RunSection<Keyboard>(fw); }

}  // namespace vt::vtshow
