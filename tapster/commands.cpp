// The command language: keywords matched in their fixed order against the
// lower-case copy of the command, the first one the text begins with
// winning; its arguments follow it directly.
#include "tapster/resident.h"

#include <array>

#include "lib/driverinterface/driver_info.h"
#include "tapster/command_text.h"
#include "tapster/resident_layout.h"

namespace vt::tapster {

namespace {

using namespace vtdrvr;

}  // namespace

enum class Resident::Command {
    Empty, Set, TouchScreen, View, Disable, SetTargets, SetBeepTo, SetBeep, SetKeyboard, SetCharacter, SetValid,
    SetFlashTo, SetFlash, SetMode, SetEmpty, SetLinefeed, SetReturn, SetScreen, SetCursor, KeyFake, Version,
    DoStuff, DoBeep, DoDelay, Reset
};

namespace {

using Command = Resident::Command;

struct Keyword {
    std::string_view text;
    Command command;
};

constexpr std::array kKeywords{
    Keyword{"re", Command::Empty},          Keyword{"empty", Command::Empty},
    Keyword{"set ", Command::Set},          Keyword{"ts", Command::TouchScreen},
    Keyword{"touch screen ", Command::TouchScreen}, Keyword{"vp", Command::View},
    Keyword{"view ", Command::View},        Keyword{"di", Command::Disable},
    Keyword{"disable", Command::Disable},   Keyword{"sz", Command::SetTargets},
    Keyword{"sb=", Command::SetBeepTo},     Keyword{"sb", Command::SetBeep},
    Keyword{"sk", Command::SetKeyboard},    Keyword{"sc", Command::SetCharacter},
    Keyword{"sv", Command::SetValid},       Keyword{"sf=", Command::SetFlashTo},
    Keyword{"sf", Command::SetFlash},       Keyword{"sm", Command::SetMode},
    Keyword{"se", Command::SetEmpty},       Keyword{"sl", Command::SetLinefeed},
    Keyword{"sr", Command::SetReturn},      Keyword{"ss=", Command::SetScreen},
    Keyword{"su", Command::SetCursor},      Keyword{"key fake ", Command::KeyFake},
    Keyword{"kf", Command::KeyFake},        Keyword{"ver", Command::Version},
    Keyword{"do stuff", Command::DoStuff},  Keyword{"ds", Command::DoStuff},
    Keyword{"do beep", Command::DoBeep},    Keyword{"db", Command::DoBeep},
    Keyword{"do delay ", Command::DoDelay}, Keyword{"dd", Command::DoDelay},
    Keyword{"en", Command::Reset},
};

constexpr std::array kSetKeywords{
    Keyword{"mode to ", Command::SetMode},        Keyword{"beep to ", Command::SetBeepTo},
    Keyword{"beep ", Command::SetBeep},           Keyword{"flash to ", Command::SetFlashTo},
    Keyword{"flash ", Command::SetFlash},         Keyword{"keyboard ", Command::SetKeyboard},
    Keyword{"targets to ", Command::SetTargets},  Keyword{"character ", Command::SetCharacter},
    Keyword{"valid ", Command::SetValid},         Keyword{"empty ", Command::SetEmpty},
    Keyword{"linefeed ", Command::SetLinefeed},   Keyword{"return ", Command::SetReturn},
    Keyword{"screen to ", Command::SetScreen},    Keyword{"cursor ", Command::SetCursor},
};

}  // namespace

void Resident::interpret(const std::string& text) {
    std::string lower = lowerAscii(text);
    for (const Keyword& k : kKeywords) {
        if (!std::string_view(lower).starts_with(k.text)) continue;
        std::string_view args = std::string_view(lower).substr(k.text.size());
        std::string_view original = std::string_view(text).substr(k.text.size());
        switch (k.command) {
            case Command::Empty: emptyKeys(); return;
            case Command::Set: setCommand(args); return;
            case Command::TouchScreen: touchScreen(args); return;
            case Command::View: viewPicture(args); return;
            case Command::Disable:
                driver(DisableDriver);
                resetSettings();
                return;
            case Command::KeyFake: keyFake(original); return;
            case Command::Version: keyFake("1.2"); return;
            case Command::DoStuff:
                if (touchMode_ == 3 && queue_.count() != 0) queue_.release();
                return;
            case Command::DoBeep:
                driver(SoundOn, settings_.beepFrequency);
                driver(Delay, settings_.beepDuration);
                driver(SoundOff);
                return;
            case Command::DoDelay: doDelay(args); return;
            case Command::Reset:
                emptyKeys();
                resetSettings();
                return;
            default: runSetCommand(k.command, args); return;
        }
    }
    errorSignal(1);
}

void Resident::setCommand(std::string_view lower) {
    for (const Keyword& k : kSetKeywords) {
        if (!lower.starts_with(k.text)) continue;
        runSetCommand(k.command, lower.substr(k.text.size()));
        return;
    }
    errorSignal(1);
}

void Resident::runSetCommand(Command command, std::string_view args) {
    switch (command) {
        case Command::SetTargets: loadTargets(args); return;
        case Command::SetBeepTo: setBeepTo(args); return;
        case Command::SetBeep: setSwitch(settings_.beep, args); return;
        case Command::SetKeyboard: setSwitch(settings_.keyboard, args); return;
        case Command::SetCharacter: setSwitch(settings_.character, args); return;
        case Command::SetValid: setValid(args); return;
        case Command::SetFlashTo: {
            auto ms = takeUnsigned(args);
            if (!ms) {
                errorSignal(1);
                return;
            }
            settings_.flashTime = *ms;
            return;
        }
        case Command::SetFlash: setSwitch(settings_.flash, args); return;
        case Command::SetMode: setMode(args); return;
        case Command::SetEmpty: setSwitch(settings_.empty, args); return;
        case Command::SetLinefeed: setSwitch(settings_.linefeed, args); return;
        case Command::SetReturn: setSwitch(settings_.carriageReturn, args); return;
        case Command::SetScreen: setScreen(args); return;
        case Command::SetCursor: setCursor(args); return;
        default: errorSignal(1); return;
    }
}

void Resident::emptyKeys() {
    queue_.clear();
    for (int guard = 0; guard < 64 && biosKeyWaiting(); ++guard) biosReadKey();
    driver(FlushPoints);
}

void Resident::resetSettings() {
    settings_ = Settings{};
    for (int n = 1; n <= config_.bufferCount; ++n) setLoaded(n, false);
    enabledDriver_ = startedDriver_ = false;
    screen_ = Screen::None;
    touchMode_ = 0;
}

void Resident::keyFake(std::string_view text) {
    queue_.clear();
    if (settings_.empty) queue_.push(0);
    typeText(text);
    queue_.release();
}

void Resident::doDelay(std::string_view args) {
    auto ms = takeUnsigned(args);
    if (!ms) {
        errorSignal(1);
        return;
    }
    driver(Delay, *ms);
}

}  // namespace vt::tapster
