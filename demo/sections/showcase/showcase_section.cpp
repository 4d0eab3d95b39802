#include "demo/sections/showcase/showcase_section.h"

#include "demo/sections/showcase/showcase.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

void ShowcaseSection(Framework& fw) { RunSection<showcase::Showcase>(fw); }

namespace showcase {

namespace {

constexpr uint16_t kSectionMode = vtdrvr::MODE_BUFFERED | vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM |
                                  vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_ZONES;
static_assert(kSectionMode == 0x1F);

}  // namespace

Showcase::Showcase(Framework& fw, SectionScope& scope)
    : fw_(fw), scope_(scope), windows_(fw, kWindows), screen_(fw) {
    for (size_t k = 0; k < kDials.size(); ++k) dials_[k] = kDials[k].start;
}

bool Showcase::SetUp() {
    scope_.SetUpTouch({.slot = kSlotVga16, .mode = kSectionMode, .windows = &windows_, .range = kTouchRange});
    if (!scope_.OpenGraphics(kVgaState)) return false;
    uint16_t z = 0;
    pressureMeter_ = fw_.driver.GetPressure(z);
    screen_.DrawScreen({.pressureMeter = pressureMeter_,
                        .knobTop = knobTop_,
                        .marker = marker_,
                        .dials = dials_,
                        .list = list_,
                        .companyName = fw_.settings.CompanyName});
    shownList_ = list_;
    ClickDetent();
    levelTime_ = fw_.RestartIdleClock();
    return true;
}

void Showcase::Loop() {
    while (!quit_) {
        Poll();
        if (phase_ == TouchPhase::New) Dispatch();
        if (quit_ || fw_.CheckIdleTimeout()) break;
    }
}

void Showcase::Poll() {
    ZoneTouch touch;
    if (windows_.Poll(touch)) {
        pressureMeasured_ = fw_.driver.GetPressure(z_);
        kind_ = touch.kind;
        value_ = touch.value;
        fw_.RestartIdleClock();
        const vtdrvr::WindowPoint p = windows_.LastPoint(kMainWindow);
        x_ = p.x;
        y_ = p.y;
    } else {
        // The showcase counts a poll that finds no point as the touch's
        // end: the next point starts one.
        fw_.EndTouch();
    }
    phase_ = touch.phase;
    StepLevel();
}

// One pixel towards the target each tick, on every poll, so the level keeps
// moving while other controls are touched; not while the keypad covers it.
void Showcase::StepLevel() {
    const uint32_t now = fw_.ReadTicks();
    if (now == levelTime_ || levelCovered_) return;
    levelTime_ = now;
    if (level_ == levelTarget_) return;
    level_ = LevelStep(level_, levelTarget_);
    screen_.Put(kPanelSet, kLevelImage, {kLevelX, kLevelBaseY - level_});
}

void Showcase::Dispatch() {
    switch (kind_) {
    case kShapeKind: Shapes(); break;
    case kDragKind: Drag(); break;
    case kTitleKind: Menus(); break;
    case kControlKind: Control(); break;
    case kBottomKind: BottomButton(); break;
    case kListKind: List(); break;
    case kQuitKind:
        fw_.sound.ClickSound();
        quit_ = true;
        break;
    default: break;
    }
}

// The touched shape lit, following the finger from shape to shape.
void Showcase::Shapes() {
    screen_.Put(kShapeSet, value_, kShapeLightAt, kTouchSlot);
    int current = value_;
    do {
        if (kind_ != kShapeKind) {
            screen_.Restore(kTouchSlot);
            current = -1;
        } else if (value_ != current && phase_ != TouchPhase::None) {
            screen_.Restore(kTouchSlot);
            screen_.Put(kShapeSet, value_, kShapeLightAt, kTouchSlot);
            current = value_;
        }
        Poll();
    } while (!untouched());
    screen_.Restore(kTouchSlot);
}

// A block follows the finger inside the drag area and stays on the first
// free target that takes it; lifted anywhere else it springs back.
void Showcase::Drag() {
    fw_.sound.PlayEffect(1);
    if (value_ >= kFirstTarget) return;
    const int block = value_;
    screen_.Put(kShapeSet, kDraggedBlockImage + block, {x_ - kBlockGrip, y_ - kBlockGrip}, kTouchSlot);
    At at{-1, -1};
    do {
        const At p = DragPoint(x_, y_);
        if (p.x != at.x || p.y != at.y) {
            at = p;
            screen_.Restore(kTouchSlot);
            const Target* target = kind_ == kDragKind ? TargetOf(value_) : nullptr;
            if (target && target->block == block && !filled_[size_t(target - kTargets.data())]) {
                screen_.Put(kShapeSet, kSeatedBlockImage + block, target->image);
                filled_[size_t(target - kTargets.data())] = true;
                fw_.sound.PlayEffect(2);
                return;
            }
            screen_.Put(kShapeSet, kDraggedBlockImage + block, {at.x - kBlockGrip, at.y - kBlockGrip}, kTouchSlot);
        }
        Poll();
    } while (!untouched());
    screen_.Restore(kTouchSlot);
}

// The menus follow the finger: sliding from one title to the other opens
// the other menu, and the menus close when the finger lifts.
void Showcase::Menus() {
    // The first menu's title and menu keep their backgrounds in slots 1 and
    // 2, the second's in 5 and 1.
    static constexpr PullDown kMenu1{kTitle1Image, kTitle1At, kTouchSlot, kMenu1Image, kMenu1At, kPopupSlot,
                                     kMenu1Window, {kMenu1ItemKind, kMenu1ItemImage, kMenu1ItemAt, kItemSlot}, 2};
    static constexpr PullDown kMenu2{kTitle2Image, kTitle2At, kTitleSlot, kMenu2Image, kMenu2At, kTouchSlot,
                                     kMenu2Window, {kMenu2ItemKind, kMenu2ItemImage, kMenu2ItemAt, kItemSlot}, 1};
    do {
        PullDownMenu(value_ == 1 ? kMenu1 : kMenu2);
    } while (phase_ != TouchPhase::None && kind_ == kTitleKind);
}

// A menu's item `item` lit, in its slot.
void Showcase::LightItem(const MenuItems& menu, int item) {
    screen_.Put(kMenuSet, menu.image + item, {menu.at.x, menu.at.y + kMenuItemStep * item}, menu.slot);
}

// The lit item moved to the one under the finger.
void Showcase::FollowItem(const MenuItems& menu, int& item) {
    if (kind_ != menu.kind || value_ == item) return;
    screen_.Restore(menu.slot);
    item = value_;
    LightItem(menu, item);
}

// A lit item moves with the finger over its menu (the second menu's last
// item opens the submenu) until the finger lifts or reaches the other title.
void Showcase::PullDownMenu(const PullDown& menu) {
    fw_.sound.PlayEffect(1);
    screen_.Put(kMenuSet, menu.titleImage, menu.titleAt, menu.titleSlot);
    screen_.Put(kMenuSet, menu.image, menu.at, menu.slot);
    windows_.EnableWindow(menu.window);
    int item = 1;
    LightItem(menu.items, item);
    do {
        Poll();
        if (kind_ == kMenu2ItemKind && value_ == kSubmenuOpener)
            Submenu(item);
        else
            FollowItem(menu.items, item);
    } while (phase_ != TouchPhase::None && !(kind_ == kTitleKind && value_ == menu.otherTitle));
    windows_.DisableWindow(menu.window);
    screen_.Restore(menu.items.slot);
    screen_.Restore(menu.slot);
    screen_.Restore(menu.titleSlot);
}

// Open until the finger lifts or goes back to an item of the second menu,
// which then has its last item lit.
void Showcase::Submenu(int& item) {
    const MenuItems items{kSubmenuItemKind, kSubmenuItemImage, kSubmenuItemAt, kSubitemSlot};
    screen_.Restore(kItemSlot);
    screen_.Put(kMenuSet, kSubmenuOpenImage, kSubmenuOpenAt, kItemSlot);
    screen_.Put(kMenuSet, kSubmenuImage, kSubmenuAt, kPopupSlot);
    windows_.EnableWindow(kSubmenuWindow);
    int m = 1;
    fw_.sound.PlayEffect(1);
    LightItem(items, m);
    do {
        Poll();
        FollowItem(items, m);
    } while (!untouched() && kind_ != kMenu2ItemKind);
    windows_.DisableWindow(kSubmenuWindow);
    screen_.Restore(kSubitemSlot);
    screen_.Restore(kPopupSlot);
    item = kMenuItems;
}

}  // namespace showcase
}  // namespace vt::vtshow
