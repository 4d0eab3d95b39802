/*
 * Builds the main menu's touch window in program memory, shows the menu picture and turns driver
 * points into the value of a section. The constructor writes the window once. Each pass of
 * RunMainMenu shows the screen, then alternates PollMenu and AnimateMenu until a tile, the exit or
 * the idle timeout ends it. It then tears the screen down and runs the section. ExitArmed, F and C
 * carry state from one poll to the next.
 */
#include "demo/main_menu.h"

#include "driver/driver_info.h"
#include "driver/window_records.h"

namespace vt::vtshow {

// The zones in 640x480 pixels, both ends inclusive; the middle of the top
// row carries the logo and has none.
const std::array<MenuZone, 16> kMenuZones = {{
    {0, 165, 45, 152, 1},        // process control
    {474, 639, 51, 152, 4},      // touch-zone showcase
    {0, 165, 153, 256, 5},       // home control
    {166, 319, 153, 256, 6},     // video poker
    {320, 473, 153, 256, 7},     // banking
    {474, 639, 153, 256, 8},     // piano
    {0, 165, 257, 362, 9},       // map quiz
    {166, 319, 257, 362, 10},    // finger paint
    {320, 473, 257, 362, 11},    // maze
    {474, 639, 257, 362, 12},    // jigsaw puzzle
    {0, 165, 363, 460, 13},      // blackjack
    {166, 319, 363, 479, 14},    // on-screen keyboard
    {320, 473, 363, 479, 15},    // overlay windows
    {474, 639, 363, 479, 16},    // coordinate output
    {583, 639, 0, 46, kExitValue},
    {0, 77, 461, 479, kArmExitValue},
}};

// Indexed by `MenuValue` - 1: where each tile's three frames go.
const std::array<MenuTile, 16> kMenuTiles = {{
    {56, 76, 1},   {0, 490, 0},    {0, 490, 0},    {535, 71, 10},  {96, 177, 46},  {208, 174, 16},
    {368, 175, 25}, {512, 180, 28}, {51, 276, 13},  {204, 277, 19}, {359, 284, 31}, {523, 282, 40},
    {63, 384, 34}, {203, 395, 22}, {370, 381, 43}, {508, 403, 37},
}};

// Indices into kMenuTiles, both read at the same step C. Neither list names index 1 or 2, the
// entries without images, and at each step the two lists name different tiles.
const std::array<uint8_t, 8> kFirstSequence = {4, 7, 12, 0, 8, 15, 14, 6};
const std::array<uint8_t, 8> kSecondSequence = {11, 5, 3, 10, 7, 4, 9, 13};

namespace {

// Byte 11 of a zone record holds its menu value.
constexpr uint16_t kZoneValueByte = 11;
constexpr uint32_t kAnimationTicks = 5;
constexpr int kFrames = 11;
constexpr uint16_t kMenuMode = vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE |
                               vtdrvr::MODE_ZONES | vtdrvr::MODE_NO_PRESSURE;
constexpr uint8_t kEsc = 0x1B;

// 1 and 4-98 end the polling loop, which in practice means the fourteen tiles and the exit. 99
// never arrives here, because PollMenu turns it into kNoValue first.
bool startsSection(int v) { return v == 1 || (v >= 4 && v <= 99); }

}  // namespace

MainMenu::MainMenu(Framework& fw, FarPtr window, const SectionTable& sections)
    : fw_(fw), window_(window), sections_(sections) {
    buildWindow();
}

void MainMenu::buildWindow() {
    using namespace vtdrvr;
    Memory& mem = fw_.g.mem();
    mem.fill(window_, kMenuWindowBytes, 0);
    WindowRecordView w(mem, window_);
    RangeWords{0, 639, 0, 479, 1, 15}.write(mem, w.range());
    w.setZoneCount(int16_t(kMenuZones.size()));
    for (size_t i = 0; i < kMenuZones.size(); ++i) {
        const MenuZone& z = kMenuZones[i];
        ZoneRecordView zone = w.zone(int16_t(i));
        zone.setRect({z.x1, z.x2, z.y1, z.y2});
        // PollMenu reads this byte back for whatever zone index the driver reports.
        mem.wr8(zone.base() + kZoneValueByte, z.value);
    }
}

bool MainMenu::ShowMenuScreen() {
    fw_.display.HideCursor();
    fw_.console.GotoXY(1, 1);
    // The idle timeout and the first animation frame both count from the moment the menu appears.
    fw_.IdleSince = fw_.ReadTicks();
    animationClock_ = fw_.IdleSince;
    fw_.UseCalibration(kSlotVga16);
    fw_.driver.SetMode(kMenuMode);
    fw_.driver.SetWindowList(window_);
    fw_.driver.StartTouch();
    if (!fw_.OpenGraphics(kVgaState)) return false;
    fw_.pictures.ShowPicture("MAINMENU.PIC", fw_.display.AdapterClass);
    F = 1;
    C = 0;
    fw_.images.LoadImageSet("MAINMEN2.IMG", 1);
    // A changed company name gets a name plate with the name written on it; the default name gets
    // the logo instead.
    if (fw_.settings.CompanyName != kDefaultCompanyName) {
        fw_.images.PutSetImage(195, 30, 1, 49, 0);
        fw_.WriteCompanyName(40);
    } else {
        fw_.images.PutSetImage(281, 15, 1, 50, 0);
    }
    return true;
}

int MainMenu::PollMenu() {
    if (fw_.console.KeyPressed()) {
        if (uint8_t(fw_.console.ReadKey()) == kEsc) return kExitValue;
    }
    int16_t x = 0, zone = 0;
    bool untouch = false;
    if (!fw_.driver.GetPoint(x, zone, untouch)) return kNoValue;
    int value = 0;
    // An index outside the sixteen zones leaves value 0, which disarms the exit and starts
    // nothing, so polling goes on.
    if (zone >= 0 && zone < int(kMenuZones.size()))
        value = fw_.g.mem().rd8(vtdrvr::WindowRecordView(fw_.g.mem(), window_).zone(zone).base() + kZoneValueByte);
    // The exit corner counts only while MenuTimeout is set or once the arm corner was touched.
    // Arming lasts until a point lands on another zone or outside all of them, so the arm corner
    // must be the last zone touched before the exit corner.
    if (value == kExitValue) {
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
    if (now - animationClock_ <= kAnimationTicks) return;
    if (++F > kFrames) {
        F = 1;
        C = (C + 1) % int(kFirstSequence.size());
    }
    for (const auto* sequence : {&kFirstSequence, &kSecondSequence}) {
        const MenuTile& tile = kMenuTiles[(*sequence)[size_t(C)]];
        // The image cycles through firstImage + 1, + 2, + 0 as F runs 1, 2, 3. For example, the
        // tile at (535, 71) with firstImage 10 shows image 11 at F = 4.
        fw_.images.PutSetImage(tile.x, tile.y, 1, tile.firstImage + F % 3, 0);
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
        // v is kNoValue here only when the idle check ended the loop. With MenuTimeout set the
        // menu returns; otherwise it runs the screensaver if one is set and rebuilds the menu.
        if (v == kNoValue) {
            if (fw_.settings.MenuTimeout) return;
            if (fw_.settings.MenuScreensaver) fw_.Screensaver();
            continue;
        }
        if (v == kExitValue) return;
        // Values outside 1-16 and empty table entries run nothing, and the menu is simply shown
        // again.
        if (v >= 1 && v <= int(sections_.size()) && sections_[size_t(v - 1)]) sections_[size_t(v - 1)](fw_);
    }
}

}  // namespace vt::vtshow
