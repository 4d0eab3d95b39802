// The touch-zone showcase's visit: its state and one handler for each kind
// of control. A new touch runs the control under it until the finger lifts
// (the keypad until its enter key); every handler reads the finger through
// the same poll. Split over showcase_section.cpp (set-up, poll, main loop,
// shapes, drag and drop, menus), showcase_panel.cpp (the middle row) and
// showcase_bottom.cpp (the bottom buttons and the list).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "demo/framework/framework.h"
#include "demo/framework/section_scope.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/showcase/showcase_rules.h"
#include "demo/sections/showcase/showcase_screen.h"

namespace vt::vtshow::showcase {

// Background-save slots: 1 for whatever a control shows while touched, the
// menus' 2-5, then one for each image that stays up.
enum Slot : int {
    kTouchSlot = 1,
    kPopupSlot = 2,
    kItemSlot = 3,
    kSubitemSlot = 4,
    kTitleSlot = 5,
    kBottomToggleSlot = 6,
    kButtonASlot = 7,
    kButtonBSlot = 8,
    kRadioSlot = 9,
    kKnobSlot = ShowcaseScreen::kKnobSlot,
    kMarkerSlot = ShowcaseScreen::kMarkerSlot,
    kThumbSlot = ShowcaseScreen::kThumbSlot,
};

class Showcase {
public:
    Showcase(Framework& fw, SectionScope& scope);
    bool SetUp();
    void Loop();

private:
    // One ReadTouchRaw; with a point, the pressure, the zone's kind and
    // value, the main window's point and the idle clock. The level takes
    // its step on every poll.
    void Poll();
    bool untouched() const { return phase_ == TouchPhase::Lifted; }
    void WaitForUntouch() {
        while (!untouched()) Poll();
    }
    void StepLevel();
    void Dispatch();

    void Shapes();
    void Drag();
    // A menu's lit items: their kind, image and place of item 0, slot.
    struct MenuItems {
        uint8_t kind;
        int image;
        At at;
        int slot;
    };
    // A pull-down menu: its title lit, the menu, each in its slot, its
    // window, its items and the other menu's title.
    struct PullDown {
        int titleImage;
        At titleAt;
        int titleSlot;
        int image;
        At at;
        int slot;
        int window;
        MenuItems items;
        uint8_t otherTitle;
    };
    void LightItem(const MenuItems& menu, int item);
    void FollowItem(const MenuItems& menu, int& item);
    void Menus();
    void PullDownMenu(const PullDown& menu);
    void Submenu(int& item);

    void Control();
    void ToggleImage(bool& on, int set, int image, At at, int slot);
    void Momentary();
    void Keypad();
    void Radio(int b);
    void Slider();
    void MoveMarker(At to);
    void Pad();
    void Arrow(int arrow);
    void DialControl(int k);
    // Dial 1 clicks into each new detent its needle is drawn on.
    void ClickDetent();

    void BottomButton();
    void BottomMomentary();
    void PushOnOff();
    void ChoiceButton();
    void TimedButton();
    void PressureMeter();
    void List();
    void RedrawList();

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows windows_;
    ShowcaseScreen screen_;

    // The last poll.
    TouchPhase phase_ = TouchPhase::None;
    uint8_t kind_ = 0, value_ = 0;
    int x_ = 0, y_ = 0;  // the main window's last point
    uint16_t z_ = 0;
    bool pressureMeasured_ = false;
    bool pressureMeter_ = false;  // measured when the section started

    std::array<bool, kTargets.size()> filled_{};
    bool buttonA_ = false, buttonB_ = false;
    bool bottomToggle_ = false, pushOnOff_ = false, timed_ = false;
    int radio_ = -1;
    uint32_t number_ = 0;
    int knobTop_ = kKnobBottom, levelTarget_ = 0, level_ = 0;
    uint32_t levelTime_ = 0;
    bool levelCovered_ = false;  // the keypad is over the level
    At marker_ = kMarkerStart;
    std::array<double, 3> dials_{};
    int dial1Step_ = -1;  // the detent drawn last
    ListView list_;
    int shownFirst_ = 0;
    ListView shownList_{0, 0};
    std::string pressureText_ = "0";
    bool quit_ = false;
};

}  // namespace vt::vtshow::showcase
