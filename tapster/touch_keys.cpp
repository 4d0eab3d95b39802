// One touch into keys, typed texts, and the feedback: the acceptance beep,
// the flashed zone and the counted error signal.
#include "tapster/resident.h"

#include <cstdio>

#include "lib/driverinterface/driver_info.h"
#include "platform/hw/bios_data.h"
#include "tapster/resident_layout.h"
#include "tapster/type_text.h"

namespace vt::tapster {

namespace {

using namespace vtdrvr;

// Enter and line feed, appended after a typed text when the carriage-return and linefeed settings
// are on.
constexpr uint16_t kEnter = 0x0D, kLineFeed = 0x0A;
// Zone records follow a 2Ah-byte window header and are 40 bytes each, so zone 2 starts at 2Ah + 80
// = 7Ah.
constexpr uint16_t kWindowHeader = 0x2A, kZoneBytes = 40;
// Offsets in the window record: the touched column and row (used by wordUnderTouch and ".#"), and
// the zone count that a touched index is checked against.
constexpr uint16_t kWindowX = 0x20, kWindowY = 0x22, kWindowZoneCount = 0x28;
// Offsets in a zone record: two number bytes at 10 (typed by ".*") and an ASCIIZ text of up to 20
// bytes at 20; the first four words hold x1, x2, y1, y2.
constexpr uint16_t kZoneNumbers = 10, kZoneText = 20, kZoneTextBytes = 20;
constexpr uint16_t kErrorHz = 300, kErrorMs = 300;
// The longest word that wordUnderTouch takes from the screen.
constexpr int kWordMax = 20;

// ASCII only: bytes above 7Fh never count as part of a word.
bool letterOrDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// All keys, including those before a malformed code, are queued first; on a malformed code,
// setCount(0) then drops them along with anything already queued.
void Resident::typeText(std::string_view text) {
    TypedKeys typed = textKeys(text);
    for (uint16_t key : typed.keys) queue_.push(key);
    if (typed.malformed) {
        errorSignal(7);
        queue_.setCount(0);
        return;
    }
    if (settings_.carriageReturn) queue_.push(kEnter);
    if (settings_.linefeed) queue_.push(kLineFeed);
}

// Three digits each, a comma between.
void Resident::typeCoordinates(uint16_t x, uint16_t y) {
    char text[8];
    // Taking x % 1000 keeps three digits, so "ddd,ddd" and its NUL fit in 8 bytes; x = 1234, y = 5
    // types "234,005".
    std::snprintf(text, sizeof text, "%03u,%03u", unsigned(x % 1000), unsigned(y % 1000));
    typeText(text);
}

void Resident::errorSignal(int count) {
    for (int i = 0; i < count; ++i) {
        driver(SoundOn, kErrorHz);
        driver(Delay, kErrorMs);
        driver(SoundOff);
        driver(Delay, kErrorMs);
    }
    driver(Delay, kErrorMs);
}

// Foreground and background exchanged, intensity and blink kept; cells
// outside the screen are left alone.
void Resident::exchangeColours(int x1, int x2, int y1, int y2) {
    Memory& mem = m_.mem();
    // installedMode 0 and 1 are taken as 40 columns; every other mode as 80.
    int columns = config_.installedMode <= 1 ? 40 : 80;
    int rows = mem.rd8(bda::at(bda::kRowsMinus1)) + 1;
    // A rows byte of 0 (or any value below 24) still gives 25 rows.
    if (rows < 25) rows = 25;
    uint16_t pageStart = mem.rd16(bda::at(bda::kPageStart));
    // Coordinates are 1-based and inclusive; when x1 > x2 or y1 > y2 the loops do nothing.
    for (int row = std::max(y1, 1); row <= std::min(y2, rows); ++row) {
        for (int col = std::max(x1, 1); col <= std::min(x2, columns); ++col) {
            // The attribute is the odd byte of each two-byte cell: row 2, column 3 on 80 columns
            // is (80 + 2) * 2 + 1 = 165 past the page start.
            FarPtr cell(config_.videoSegment, uint16_t(pageStart + ((row - 1) * columns + (col - 1)) * 2 + 1));
            uint8_t a = mem.rd8(cell);
            // 1Eh becomes 60h | 01h | 08h = 69h; a second call restores the original.
            mem.wr8(cell, uint8_t(((a & 0x07) << 4) | ((a >> 4) & 0x07) | (a & 0x88)));
        }
    }
}

// Runs while the acceptance tone sounds. Whichever of the tone (d) and the flash (f) ends first is
// handled first. With d = 100 and f = 250: sound off at 100 ms and colours restored at 250 ms.
// When d > f, touchToKeys silences the tone afterwards.
void Resident::flashZone(int x1, int x2, int y1, int y2) {
    exchangeColours(x1, x2, y1, y2);
    uint16_t d = settings_.beep ? settings_.beepDuration : 0, f = settings_.flashTime;
    if (d <= f) {
        driver(Delay, d);
        if (settings_.beep) driver(SoundOff);
        driver(Delay, uint16_t(f - d));
        exchangeColours(x1, x2, y1, y2);
    } else {
        driver(Delay, f);
        exchangeColours(x1, x2, y1, y2);
        driver(Delay, uint16_t(d - f));
    }
}

// The letters and digits around the touched cell, in a text mode.
std::string Resident::wordUnderTouch(FarPtr window, std::string_view zoneText) {
    Memory& mem = m_.mem();
    RecordView w(mem, window);
    int columns = config_.installedMode <= 1 ? 40 : 80;
    int col = w.s16(kWindowX), row = w.s16(kWindowY);
    // Rows are checked against 50, not the screen's row count; outside that range the zone text is
    // typed instead.
    if (col < 1 || col > columns || row < 1 || row > 50) return std::string(zoneText);
    uint16_t pageStart = mem.rd16(bda::at(bda::kPageStart));
    auto charAt = [&](int c) {
        // The character is the even byte of the cell.
        return mem.rd8(FarPtr(config_.videoSegment, uint16_t(pageStart + ((row - 1) * columns + (c - 1)) * 2)));
    };
    // Touching anything but a letter or digit types the zone text itself.
    if (!letterOrDigit(charAt(col))) return std::string(zoneText);
    while (col > 1 && letterOrDigit(charAt(col - 1))) --col;
    std::string word;
    // Reads rightwards to the end of the row, cutting the word at 20 characters.
    for (; col <= columns && int(word.size()) < kWordMax && letterOrDigit(charAt(col)); ++col)
        word.push_back(char(charAt(col)));
    return word;
}

// Starts the tone only; touchToKeys or flashZone turns it off.
void Resident::beep() { driver(SoundOn, settings_.beepFrequency); }

// Returns false only when the driver has no point (ax 0); every other path queues keys and returns
// true.
bool Resident::touchToKeys(bool fromUserRoutine) {
    Regs p = driver(GetPoint);
    if (p.ax == 0) return false;
    uint16_t x = p.bx, y = p.cx;
    bool untouch = p.dx != 0;
    // touchScreen pushes its own leading 0, so the 0 is added here only for the user routine.
    if (fromUserRoutine && settings_.empty) queue_.push(0);
    if (untouch) {
        if (settings_.character)
            queue_.push('_');
        else
            typeText("UT");
        return true;
    }
    Memory& mem = m_.mem();
    FarPtr window = buffer(activeTarget_);
    // On zone screens y is the zone index; reading it as signed catches negative values.
    int16_t zoneIndex = int16_t(y);
    bool zoneMode = screen_ == Screen::Zone;
    if (zoneMode && (zoneIndex < 0 || zoneIndex >= RecordView(mem, window).s16(kWindowZoneCount))) {
        if (settings_.character)
            queue_.push('?');
        else
            typeText("INVALID");
        return true;
    }
    // When flashing, flashZone times the beep, so the plain delay is skipped.
    bool flashing = zoneMode && !graphicsScreen_ && settings_.flash;
    if (settings_.beep) {
        beep();
        if (!flashing) driver(Delay, settings_.beepDuration);
    }
    // Computed for every screen, but read only when flashing and for zone texts.
    FarPtr zone = window + uint16_t(kWindowHeader + zoneIndex * kZoneBytes);
    if (flashing) {
        RecordView z(mem, zone);
        flashZone(z.s16(0), z.s16(2), z.s16(4), z.s16(6));
    }
    if (settings_.beep) driver(SoundOff);

    // Coordinate and any-touch screens never read the zone text.
    switch (screen_) {
        case Screen::Coordinates: typeCoordinates(x, y); return true;
        case Screen::AnyTouch:
            if (settings_.character)
                queue_.push('*');
            else
                typeText("*");
            return true;
        default: break;
    }
    std::string text = mem.readAsciiz(zone + kZoneText, kZoneTextBytes);
    if (settings_.character) {
        auto key = firstCharacterKey(text);
        // A malformed code in character mode gives seven error tones and an empty queue, just as
        // in typeText.
        if (!key) {
            errorSignal(7);
            queue_.setCount(0);
            return true;
        }
        queue_.push(*key);
        return true;
    }
    // A zone text starting with ".\"" types the word under the touch on text screens, or the whole
    // text with its prefix on graphics screens.
    if (text.starts_with(".\"")) {
        typeText(graphicsScreen_ ? text : wordUnderTouch(window, text));
    } else if (text.starts_with(".#")) {
        RecordView w(mem, window);
        typeCoordinates(w.u16(kWindowX), w.u16(kWindowY));
    } else if (text.starts_with(".*")) {
        // ".*" types the zone's two stored number bytes as coordinates.
        typeCoordinates(mem.rd8(zone + kZoneNumbers), mem.rd8(zone + kZoneNumbers + 1));
    } else {
        typeText(text);
    }
    return true;
}

}  // namespace vt::tapster
