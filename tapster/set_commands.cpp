// The settings commands, the screen and cursor commands, and loading targets
// and showing pictures through the target-file and picture units.
#include "tapster/resident.h"

#include "lib/driverinterface/driver_info.h"
#include "platform/hw/bios_data.h"
#include "tapster/command_text.h"
#include "tapster/resident_layout.h"
#include "tapster/screen_mode.h"
#include "tapster/target_file.h"

namespace vt::tapster {

namespace {

using namespace vtdrvr;

constexpr uint16_t kCursorOff = 0x2000;
constexpr uint16_t kMonoCursor = 0x0A0B, kColourCursor = 0x0607;
constexpr uint16_t kScreenPause = 500;
constexpr int kRetraceGuard = 0x8000;

// Text modes are BIOS modes 0-3 and 7, so 12h or 13h count as graphics.
bool isTextMode(uint8_t mode) { return mode <= 3 || mode == 7; }

}  // namespace

// Reads the mode byte from the BIOS data area, so this follows whatever mode is set now, not the
// mode at installation.
bool Resident::textMode() { return isTextMode(m_.mem().rd8(bda::at(bda::kVideoMode))); }

// A bad argument gives one error beep and leaves the setting as it was.
void Resident::setSwitch(bool& setting, std::string_view args) {
    auto on = parseSwitch(args);
    if (!on) {
        errorSignal(1);
        return;
    }
    setting = *on;
}

// Frequency and duration are stored together, and only when both numbers parse.
void Resident::setBeepTo(std::string_view args) {
    auto pair = parseNumberPair(args);
    if (!pair) {
        errorSignal(1);
        return;
    }
    settings_.beepFrequency = pair->first;
    settings_.beepDuration = pair->second;
}

// The mode word goes to the driver as it is on a zone screen and without
// the zone bits on a coordinate or any-touch screen.
void Resident::applyMode() {
    // Only the low four bits survive on those screens; for example, mode word BCh is sent as 0Ch.
    bool zoneless = screen_ == Screen::AnyTouch || screen_ == Screen::Coordinates;
    driver(vtdrvr::SetMode, zoneless ? uint16_t(settings_.mode & 0x0F) : settings_.mode);
}

void Resident::setMode(std::string_view args) {
    uint16_t letter = 0;
    // Only the first character is looked at, and an empty argument falls to the error case.
    switch (args.empty() ? 0 : args.front()) {
        case 'c': letter = kModeLetterC; break;
        case 'e': letter = kModeLetterE; break;
        case 't': letter = kModeLetterT; break;
        case 'u': letter = kModeLetterU; break;
        default: errorSignal(1); return;
    }
    // The valid bit comes from the current valid setting; letter c with valid on gives 9Ch | 20h =
    // BCh.
    settings_.mode = uint16_t((settings_.valid ? kValidBit : 0) | letter);
    applyMode();
}

void Resident::setValid(std::string_view args) {
    auto on = parseSwitch(args);
    if (!on) errorSignal(1);
    settings_.valid = on.value_or(false);
    // Only bit 20h is replaced, so the letter bits chosen by set mode stay as they were.
    settings_.mode = uint16_t((settings_.mode & ~kValidBit) | (settings_.valid ? kValidBit : 0));
    applyMode();
}

void Resident::screenMode(uint8_t mode) {
    // Every mode change, including those a picture view makes through setScreen, ends with the
    // driver's Delay call with 500.
    setScreenMode(m_, [this](Regs& r) { videoBios(r); }, config_.display.adapterClass, mode);
    driver(Delay, kScreenPause);
}

void Resident::setScreen(std::string_view args) {
    // The number is cut to eight bits, so 259 sets mode 3.
    auto mode = takeUnsigned(args);
    if (!mode) {
        errorSignal(1);
        return;
    }
    screenMode(uint8_t(*mode));
}

void Resident::setCursor(std::string_view args) {
    auto on = parseSwitch(args);
    if (!on) errorSignal(1);
    // Outside a text mode the command changes nothing.
    if (!textMode()) return;
    Regs r;
    r.ax = 0x0100;
    if (on.value_or(false)) {
        r.cx = config_.installedMode == 7 ? kMonoCursor : kColourCursor;
    } else {
        if (config_.installedMode == 2 || config_.installedMode == 3) {
            // Hidden at the start of a vertical retrace, so the change does not
            // flicker; bounded in case no retrace ever comes.
            uint16_t status = uint16_t(m_.mem().rd16(bda::at(bda::kCrtcPort)) + 6);
            // Status is the CRTC base plus 6 (3DAh for 3D4h). The first loop waits out a retrace
            // already under way, and the second waits for the next one to begin; each loop is
            // limited to 8000h reads.
            for (int i = 0; i < kRetraceGuard && (m_.in8(status) & 0x08); ++i) {
            }
            for (int i = 0; i < kRetraceGuard && !(m_.in8(status) & 0x08); ++i) {
            }
        }
        r.cx = kCursorOff;
    }
    videoBios(r);
}

void Resident::loadTargets(std::string_view args) {
    // The buffers start at buffer 1, with the count and size given at installation.
    TargetBuffers buffers{buffer(1), config_.bufferCount, config_.bufferBytes};
    int loadedBuffer = 0;
    // A nonzero beep count means nothing was marked loaded; on success, loadTarget reports the
    // filled buffer through loadedBuffer.
    int beeps = loadTarget(m_, dos_, FarPtr(seg_, layout::kTargetScratch), buffers, args, config_.binPath,
                           &loadedBuffer);
    if (beeps != 0) {
        errorSignal(beeps);
        return;
    }
    setLoaded(loadedBuffer, true);
}

void Resident::viewPicture(std::string_view name) {
    ViewContext context;
    context.display = config_.display;
    context.picPath = config_.picPath;
    context.setScreen = [this](uint8_t mode) { screenMode(mode); };
    context.videoBios = [this](Regs& r) { videoBios(r); };
    // The picture unit works in the lowest part of the stack, stackTop_ minus 2048 bytes.
    FarPtr scratch(seg_, uint16_t(layout::stackScratch(stackTop_)));
    int beeps = tapster::viewPicture(m_, dos_, scratch, name, context);
    if (beeps != 0) errorSignal(beeps);
}

}  // namespace vt::tapster
