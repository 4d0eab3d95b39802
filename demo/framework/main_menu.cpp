/*
 * Runs the touch main menu. ShowMenuScreen sets the calibration, driver mode, touch window and
 * 16-colour screen with its picture and images. PollMenu turns a key or a touch into a value,
 * AnimateMenu steps the animated tiles, and LeaveMenu closes graphics and stops touch. RunMainMenu
 * loops over these, redrawing the whole menu each time it comes back from a section or the
 * screensaver. F and C, the frame and sequence position, are reset by ShowMenuScreen and advanced
 * by AnimateMenu.
 */
#include "demo/framework/main_menu.h"

#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

constexpr uint32_t kAnimationTicks = 5;
constexpr int kFrames = 11;
constexpr uint16_t kMenuMode = vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE |
                               vtdrvr::MODE_ZONES | vtdrvr::MODE_NO_PRESSURE;
constexpr uint8_t kEsc = 0x1B;

// Values 1 and 4-99 click and end polling; any other value, including 2 and 3, keeps the loop
// polling.
bool startsSection(int v) { return v == 1 || (v >= 4 && v <= 99); }

}  // namespace

MainMenu::MainMenu(Framework& fw, FarPtr window, const SectionTable& sections)
    : fw_(fw), window_(fw, kMenuWindow, window), sections_(sections) {}

bool MainMenu::ShowMenuScreen() {
    fw_.display.HideCursor();
    fw_.console.GotoXY(1, 1);
    animationClock_ = fw_.RestartIdleClock();
    fw_.UseCalibration(kSlotVga16);
    fw_.driver.SetMode(kMenuMode);
    window_.Install();
    fw_.driver.StartTouch();
    // A false return makes RunMainMenu return.
    if (!fw_.OpenGraphics(kVgaState)) return false;
    fw_.ShowPicture("MAINMENU.PIC");
    F = 1;
    C = 0;
    fw_.LoadImageSet("MAINMEN2.IMG", 1);
    if (fw_.settings.CompanyName != kDefaultCompanyName) {
        fw_.images.PutSetImage(menu::kNamePlateX, menu::kNamePlateY, 1, menu::kNamePlateImage, 0);
        fw_.WriteCompanyName(menu::kNameY);
    } else {
        fw_.images.PutSetImage(menu::kLogoX, menu::kLogoY, 1, menu::kLogoImage, 0);
    }
    return true;
}

int MainMenu::PollMenu() {
    if (fw_.console.KeyPressed()) {
        if (uint8_t(fw_.console.ReadKey()) == kEsc) return kExitValue;
    }
    int16_t window = 0, zone = 0;
    bool untouch = false;
    if (!fw_.driver.GetPoint(window, zone, untouch)) return kNoValue;
    int value = window_.Hit(window, zone).value;
    if (value == kExitValue) {
        // An exit touch counts only with MenuTimeout set or right after the arm zone, since any
        // other value clears ExitArmed.
        if (!fw_.settings.MenuTimeout && !ExitArmed) value = kNoValue;
    } else if (value == kArmExitValue) {
        ExitArmed = true;
        value = kNoValue;
    } else {
        ExitArmed = false;
    }
    if (startsSection(value)) fw_.sound.ClickSound();
    return value;
}

void MainMenu::AnimateMenu() {
    const uint32_t now = fw_.ReadTicks();
    // A frame is drawn only after more than 5 ticks. When F passes 11 it wraps to 1 and C steps
    // once through the sequences.
    if (ticksBetween(animationClock_, now) <= kAnimationTicks) return;
    if (++F > kFrames) {
        F = 1;
        C = (C + 1) % int(menu::kFirstSequence.size());
    }
    for (const auto* sequence : {&menu::kFirstSequence, &menu::kSecondSequence}) {
        const menu::Tile& tile = menu::kTiles[size_t((*sequence)[size_t(C)])];
        fw_.images.PutSetImage(tile.x, tile.y, 1, tile.firstImage + F % menu::kFramesPerTile, 0);
    }
    animationClock_ = now;
}

void MainMenu::LeaveMenu() {
    fw_.CloseGraphics();
    fw_.display.HideCursor();
    fw_.sound.ToneOff();
    fw_.driver.StopTouch();
}

void MainMenu::RunMainMenu() {
    ExitArmed = false;
    while (ShowMenuScreen()) {
        int v;
        for (;;) {
            v = PollMenu();
            AnimateMenu();
            if (startsSection(v)) break;
            const Settings& s = fw_.settings;
            if ((s.MenuTimeout || s.MenuScreensaver) && fw_.CheckIdleTimeout()) break;
        }
        LeaveMenu();
        // A v that starts no section means the idle timeout broke the loop.
        if (v == kNoValue) {
            if (fw_.settings.MenuTimeout) return;
            if (fw_.settings.MenuScreensaver) fw_.Screensaver();
            continue;
        }
        if (v == kExitValue) return;
        // Runs section v only when the table has a non-empty entry for it, then the menu is shown
        // again.
        if (v >= 1 && v <= int(sections_.size()) && sections_[size_t(v - 1)]) sections_[size_t(v - 1)](fw_);
    }
}

}  // namespace vt::vtshow
