// TAPSTER's resident part: the four hooks (video 10h, keyboard 16h, DOS 21h,
// multiplex 2Fh) with the command channel, the key queue, the command
// language and the user routine VTDRVR calls from its controller interrupt.
//
// What other code can see is in the resident segment (resident_layout.h):
// the entry points, the saved-vector table the hooks chain through and the
// multiplex call hands out, the command text, the key queue, the records
// handed to the driver, the target buffers and the own stack. The rest of
// the state is private to this object, which lives as long as DOS keeps the
// block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/guest.h"
#include "lib/runtime/dos_calls.h"
#include "tapster/key_queue.h"
#include "tapster/picture_view.h"
#include "tapster/settings.h"

namespace vt::tapster {

constexpr uint8_t kMultiplexId = 0x5C;
constexpr uint8_t kInstalledAnswer = 0x2C;

// What the installer found and was told.
struct ResidentConfig {
    uint8_t leadIn = 255;
    uint8_t driverInterrupt = 0x65;
    uint16_t bufferCount = 1;
    uint16_t bufferBytes = 2082;
    DisplayInfo display;
    uint16_t videoSegment = 0xB800;
    uint8_t installedMode = 3;  // the BIOS video mode at installation
    std::string picPath, binPath;
};

class Resident {
public:
    // Lays the resident data out in the block at `psp` (the segment after it
    // is Tapster's) and registers the entry points; the vectors are not
    // touched until hookVectors.
    Resident(Guest& m, uint16_t psp, const ResidentConfig& config);
    Resident(const Resident&) = delete;
    Resident& operator=(const Resident&) = delete;

    uint16_t segment() const { return seg_; }
    uint32_t stackTop() const { return stackTop_; }
    // Copies the current vectors 10h, 16h, 21h and 2Fh into the saved table.
    void saveVectors();
    // Points the four vectors at the hooks.
    void hookVectors();

public:
    enum class Command;

private:
    enum class Screen { None, Zone, AnyTouch, Coordinates };
    enum Hooked { kVideo = 0, kKeyboard = 1, kDos = 2, kMultiplex = 3 };

    // ---- Hooks (resident_hooks.cpp) --------------------------------------
    void videoHook(Regs& r);
    void dosHook(Regs& r);
    void keyboardHook(Regs& r);
    void multiplexHook(Regs& r);
    void userRoutine(Regs& r);
    // True when the character was taken by the command channel.
    bool capture(uint8_t c);
    void commandCompleted();
    // Runs the command text on the own stack with Tapster's prefix current.
    void runCommand();
    // The top of the own stack, where commands and the user routine run.
    FarPtr ownStackTop() const { return FarPtr(seg_, uint16_t(stackTop_)); }
    // The previous handler of a hooked interrupt.
    void chain(Hooked which, Regs& r);
    bool biosKeyWaiting();
    uint16_t biosReadKey();
    void videoBios(Regs& r) { chain(kVideo, r); }

    // ---- Commands (commands.cpp, set_commands.cpp, touch_screen.cpp) ------
    void interpret(const std::string& text);
    void setCommand(std::string_view lower);
    void runSetCommand(Command command, std::string_view args);
    void touchScreen(std::string_view args);
    void emptyKeys();  // "re": the queue, the BIOS buffer and the driver's points
    void resetSettings();
    void keyFake(std::string_view text);
    void doDelay(std::string_view args);
    void setBeepTo(std::string_view args);
    void setMode(std::string_view args);
    void setValid(std::string_view args);
    void setScreen(std::string_view args);
    void setCursor(std::string_view args);
    void setSwitch(bool& setting, std::string_view args);
    void loadTargets(std::string_view args);
    void viewPicture(std::string_view name);
    void applyMode();
    void screenMode(uint8_t mode);
    bool textMode();

    // ---- Touches into keys (touch_keys.cpp) ---------------------------------
    bool touchToKeys(bool fromUserRoutine);
    void typeText(std::string_view text);
    void typeCoordinates(uint16_t x, uint16_t y);
    std::string wordUnderTouch(FarPtr window, std::string_view zoneText);
    void flashZone(int x1, int x2, int y1, int y2);
    void exchangeColours(int x1, int x2, int y1, int y2);
    void errorSignal(int count);
    void beep();

    // ---- The driver ---------------------------------------------------------
    Regs driver(uint8_t service, uint16_t bx = 0);
    FarPtr buffer(int n) const;  // target buffer n (from 1)
    bool loaded(int n) const;
    void setLoaded(int n, bool on);

    Guest& m_;
    uint16_t psp_, seg_;
    ResidentConfig config_;
    uint32_t stackTop_;  // up to 10000h: the stack may end the segment
    KeyQueue queue_;
    DosCalls dos_;

    // The command channel.
    uint8_t leadIn_;
    uint8_t leadInsSeen_ = 0;
    uint16_t writePosition_ = 0;
    int8_t videoState_ = 0;
    int dosDepth_ = 0;          // DOS calls in progress (DOS state bit 0)
    bool commandWaits_ = false; // completed inside a DOS call (bit 1)
    bool busy_ = false;         // a command executes

    // The command language's state.
    Settings settings_;
    Screen screen_ = Screen::None;
    int activeTarget_ = 0;
    bool graphicsScreen_ = false;
    bool enabledDriver_ = false, startedDriver_ = false;
    int touchMode_ = 0;
};

}  // namespace vt::tapster
