// The process-control screen as geometry: its twelve touch zones, where each
// button's images go and which images of CONTROL2.IMG they are, where the
// section draws its displays, and the colours of CONTROL.PIC's palette that
// have a role in that drawing. The section and the artwork generator
// (tools/artwork/sections/process_art.cpp) read these tables, so a zone and
// the control drawn under it are one place.
#pragma once

#include <array>
#include <cstdint>

#include "demo/framework/graphics_state.h"
#include "demo/framework/zone_windows.h"

namespace vt::vtshow::process {

// ---- Buttons and zones ---------------------------------------------------------
enum Button : uint8_t {
    kQuitButton = 1,
    kFillButton = 2,
    kBurnerUpButton = 3,
    kBurnerDownButton = 4,
    kValveCloseButton = 5,  // valve - 4
    kValveOpenButton = 6,   // valve + 4
    kSpeedUpButton = 7,
    kSpeedDownButton = 8,
    kFasterButton = 9,      // interval - 0.2
    kSlowerButton = 10,     // interval + 0.2
    kStartButton = 11,
    kStopButton = 12,
};
inline constexpr int kFirstImageButton = 2, kLastButton = 12;

// Every zone's kind (byte 10); its value (byte 11) is the button.
inline constexpr uint8_t kButtonKind = 1;

// In zone-list order.
inline constexpr std::array<TouchZone, 12> kZones{{
    {0, 55, 0, 35, kButtonKind, kQuitButton},
    {0, 55, 39, 89, kButtonKind, kFillButton},
    {0, 60, 104, 143, kButtonKind, kBurnerUpButton},
    {0, 60, 144, 179, kButtonKind, kBurnerDownButton},
    {99, 155, 9, 51, kButtonKind, kValveCloseButton},
    {156, 197, 9, 51, kButtonKind, kValveOpenButton},
    {201, 243, 9, 53, kButtonKind, kStartButton},
    {244, 286, 9, 53, kButtonKind, kStopButton},
    {201, 243, 54, 85, kButtonKind, kSpeedUpButton},
    {244, 286, 54, 85, kButtonKind, kSpeedDownButton},
    {214, 262, 119, 156, kButtonKind, kFasterButton},
    {263, 311, 119, 156, kButtonKind, kSlowerButton},
}};

inline constexpr WindowSpec kWindow[] = {{.range = kPixels320x200,
                                          .zones = kZones,
                                          .word0 = 1,
                                          .bytes08 = {0x13, 0, 0, 0}}};

// A button's images: put at (x, y), released, pressed and disabled.
struct ButtonImages {
    int x = 0, y = 0;
    int released = 0, pressed = 0, disabled = 0;
};

// Images of CONTROL2.IMG.
enum Image : int {
    kUpPressed = 1,
    kDownPressed = 2,
    kUpReleased = 3,
    kDownReleased = 4,
    kStartPressed = 5,
    kStopPressed = 6,
    kStartReleased = 7,
    kStopReleased = 8,
    kStreamImage = 9,       // product flowing into the tank
    kFirstWheelImage = 10,  // 10-12: the drive wheel, one per conveyor phase
    kFirstBottleImage = 13, // 13-15: the bottle entering, one per conveyor phase
    kFirstFilledImage = 16, // 16-25: a bottle filled to speed 1-10
    kSpareImage = 26,       // not put: the bottle under the nozzle before it fills
    kFirstFlameImage = 27,  // 27-44: burner 1-6, three flickers each
    kPilotImage = 45,       // the burner at 0: its pilot light
    kBeltImage = 46,        // 46-47: the belt's rollers, alternately
    kUpDisabled = 48,
    kDownDisabled = 49,
    kStartDisabled = 50,
    kStopDisabled = 51,
    kFillPressed = 52,
    kFillReleased = 53,
};
inline constexpr int kImageCount = 53;

// Indexed by button; buttons 0 and 1 have no images.
inline constexpr std::array<ButtonImages, 13> kButtonImages{{
    {},
    {},
    {6, 51, kFillReleased, kFillPressed, kFillPressed},
    {6, 122, kUpReleased, kUpPressed, kUpDisabled},
    {6, 148, kDownReleased, kDownPressed, kDownDisabled},
    {124, 23, kUpReleased, kUpPressed, kUpDisabled},
    {157, 23, kDownReleased, kDownPressed, kDownDisabled},
    {212, 58, kUpReleased, kUpPressed, kUpDisabled},
    {245, 58, kDownReleased, kDownPressed, kDownDisabled},
    {231, 129, kUpReleased, kUpPressed, kUpDisabled},
    {264, 129, kDownReleased, kDownPressed, kDownDisabled},
    {208, 22, kStartReleased, kStartPressed, kStartDisabled},
    {248, 22, kStopReleased, kStopPressed, kStopDisabled},
}};

// The sizes the artwork draws the images in (the zones above must hold them
// at their places).
inline constexpr int kArrowWidth = 30, kArrowHeight = 20;
inline constexpr int kStartWidth = 36, kStartHeight = 30;
inline constexpr int kFillWidth = 36, kFillHeight = 32;
// QUIT is drawn in the picture itself.
inline constexpr int kQuitLeft = 2, kQuitTop = 3, kQuitRight = 41, kQuitBottom = 32;

// ---- Displays the section draws ------------------------------------------------------
// Texts in the 8x8 font: the company name centred on x 216 on row 1, the
// title at (124, 10), the alarm line on row 183 (16 cells from x 180, its
// text centred on x 243), the countdown digits.
inline constexpr int kNameCentreX = 216, kNameY = 1;
inline constexpr int kTitleX = 124, kTitleY = 10;
inline constexpr int kAlarmX = 180, kAlarmY = 183, kAlarmCells = 16, kAlarmCentreX = 243;
inline constexpr int kStartDigitX = 220, kStopDigitX = 260, kDigitY = 27;

// The tank's sight glass: product in colour kProduct from the bottom up,
// empty above in kEmptyTank from y kTankTop.
inline constexpr int kTankLeft = 74, kTankRight = 87, kTankBottom = 158, kTankTop = 60;
// The stream into the tank while filling below kStreamBelowLevel.
inline constexpr int kStreamX = 73, kStreamY = 58;
inline constexpr double kStreamBelowLevel = 70;

// The thermometer's column: (46, 9)-(48, 46), the mercury from the bottom.
inline constexpr int kThermoLeft = 46, kThermoRight = 48, kThermoTop = 9, kThermoBottom = 46;

// The pressure gauge's centre.
inline constexpr int kGaugeX = 81, kGaugeY = 26;

// The flame under the tank.
inline constexpr int kFlameX = 62, kFlameY = 176;

// The conveyor: the strip of bottles (164, 106)-(314, 121) put back 4 pixels
// to the right each step, the next bottle at (162, 106), the drive wheel at
// (147, 127), the belt's rollers at (162, 122), the nozzle's stream from
// (243, 101) to (243, 106) and the bottle it fills at (239, 106).
inline constexpr int kStripLeft = 164, kStripTop = 106, kStripRight = 314, kStripBottom = 121, kStripShift = 4;
inline constexpr int kNextBottleX = 162, kNextBottleY = 106;
inline constexpr int kWheelX = 147, kWheelY = 127;
inline constexpr int kBeltX = 162, kBeltY = 122;
inline constexpr int kNozzleX = 243, kNozzleTop = 101, kNozzleBottom = 106;
inline constexpr int kFilledX = 239, kFilledY = 106;
// Bottles stand every kBottlePitch pixels; each step moves them a third of
// that, so three phases make one pitch.
inline constexpr int kBottlePitch = 12;

// ---- Colours of CONTROL.PIC's palette with a role ----------------------------------------
inline constexpr int kProduct = 1;        // the product: tank, stream, gauge face (the needle's erasing)
inline constexpr int kGreenBlock = 2, kTitleColour = 3, kRedBlock = 4;
inline constexpr int kAlarmColour = 12, kDigitColour = 15;
inline constexpr int kNozzleAir = 20;     // the wall behind the conveyor, where the stream was
inline constexpr int kMercury = 21;
inline constexpr int kNeedle = 26;
inline constexpr int kThermoEmpty = 29;
inline constexpr int kEmptyTank = 255;

}  // namespace vt::vtshow::process
