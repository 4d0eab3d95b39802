#include "demo/sections/process/process_section.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "demo/framework/heap_block.h"
#include "demo/framework/section_scope.h"
#include "demo/framework/styled_text.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/process/process_layout.h"
#include "demo/sections/process/process_rules.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/runtime/random.h"

namespace vt::vtshow {

namespace {

using namespace process;

constexpr uint16_t kSectionMode = vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE |
                                  vtdrvr::MODE_ZONES;
static_assert(kSectionMode == 0x1E);

// Button states.
enum State : int { kReleased = 1, kPressed = 2, kShowReleased = 3, kDisabled = 4 };

// Sound effects.
constexpr int kEffectDown = 1, kEffectUp = 2, kEffectHold = 4, kEffectLetGo = 5;

// Timing in clock ticks.
constexpr uint32_t kRepeatTicks = 6, kScanTicks = 22, kSimulationTicks = 3;
constexpr unsigned kNozzleMs = 40;

constexpr int kImageSet = 1;
constexpr char kBlock[] = "\xDB";

// What a step of a repeating button does: the rule, its sound, the button
// shown released again beside it, and whether it works only while the
// machine runs (and has product).
struct Repeat {
    StepResult (*step)(Plant&);
    int effect;
    int partner;
    bool needsRunning, needsProduct, retunesHum;
};

const Repeat* repeatOf(int button) {
    static const std::array<Repeat, 8> kRepeats{{
        {burnerUp, kEffectUp, kBurnerDownButton, false, false, false},
        {burnerDown, kEffectDown, kBurnerUpButton, false, false, false},
        {valveClose, kEffectUp, kValveOpenButton, false, false, false},
        {valveOpen, kEffectDown, kValveCloseButton, false, false, false},
        {speedUp, kEffectUp, kSpeedDownButton, true, true, false},
        {speedDown, kEffectDown, kSpeedUpButton, true, true, false},
        {faster, kEffectUp, kSlowerButton, true, false, true},
        {slower, kEffectDown, kFasterButton, true, false, true},
    }};
    if (button < kBurnerUpButton || button > kSlowerButton) return nullptr;
    return &kRepeats[size_t(button - kBurnerUpButton)];
}

class ProcessControl {
public:
    ProcessControl(Framework& fw, SectionScope& scope)
        : fw_(fw), scope_(scope), windows_(fw, kWindow), random_(Random::fromClock(fw.dos)) {}

    bool SetUp() {
        if (!scope_.OpenGraphics(kVga256State)) return false;
        fw_.ShowPicture("CONTROL.PIC");
        fw_.LoadImageSet("CONTROL2.IMG", kImageSet);
        const std::string& name = fw_.settings.CompanyName;
        text(kNameCentreX - 4 * int(name.size()), kNameY, name, kTitleColour);
        text(kTitleX, kTitleY, "PASTEURIZATION/BOTTLING", kTitleColour);
        strip_.emplace(fw_, fw_.graph.imageSize(kStripLeft, kStripTop, kStripRight, kStripBottom));

        scope_.SetUpTouch({.slot = kSlotVga256, .mode = kSectionMode, .windows = &windows_});

        const uint32_t now = fw_.RestartIdleClock();
        lastConveyor_ = lastScan_ = lastSimulation_ = lastRepeat_ = holdStart_ = now;

        states_.fill(kReleased);
        setButton(kStartButton, kDisabled);
        drawThermometer();
        drawFlame();
        drawTank(true);
        drawGauge(true);
        conveyorStep(true);
        alarmScanStep();

        fw_.sound.SetInstrument("MACHINE", 1, 0.75);
        fw_.sound.NoteOn(1, humNote(plant_));
        return true;
    }

    void Loop() {
        for (;;) {
            if (handleTouch()) return;
            const uint32_t now = fw_.ReadTicks();
            if (plant_.running && conveyorDue(plant_, ticksBetween(lastConveyor_, now))) {
                lastConveyor_ = now;
                conveyorStep(false);
            }
            if (ticksBetween(lastScan_, now) > kScanTicks) {
                lastScan_ = now;
                alarmScanStep();
            }
            drawFlame();
            if (ticksBetween(lastSimulation_, now) > kSimulationTicks) {
                lastSimulation_ = now;
                simulationDisplays();
            }
            if (fw_.CheckIdleTimeout()) return;
        }
    }

    void Leave() {
        strip_.reset();
        fw_.sound.NoteOff(1);
    }

private:
    // ---- Touch ----------------------------------------------------------------
    // One report from the driver; true when QUIT was touched.
    bool handleTouch() {
        ZoneTouch t;
        if (!windows_.Poll(t)) return false;
        uint16_t z = 0;
        const bool measured = fw_.driver.GetPressure(z);
        fw_.RestartIdleClock();
        const int button = t.inZone() ? t.value : 0;
        // The fill lasts while the finger is on its button: a finger that
        // leaves it, or lifts anywhere else, ends it as a lift on it does.
        if (filling_ && button != kFillButton) stopFilling();
        if (button != 0 && handleButton(button, t.untouch(), measured, int(z))) return true;
        // A finger that slides off every button, or lifts beside them,
        // leaves the last one it was on: it shows released at once, as
        // when the finger slides onto another button.
        if (button == 0) {
            setButton(lastButton_, kReleased);
            lastButton_ = 0;
        }
        if (t.untouch() || button == 0) {
            repeating_ = 0;
            drawTank(false);
            pressArmed_ = true;
        }
        return false;
    }

    bool handleButton(int button, bool untouch, bool measured, int z) {
        const bool entered = button != lastButton_;
        if (entered) {
            setButton(lastButton_, kReleased);
            lastButton_ = button;
        }
        if (button != repeating_) repeating_ = 0;
        switch (button) {
            case kQuitButton: fw_.sound.ClickSound(); return true;
            case kFillButton: fillButton(untouch, measured, z); break;
            case kStartButton:
            case kStopButton: holdButton(button, untouch, entered); break;
            default: repeatButton(button, untouch); break;
        }
        return false;
    }

    void fillButton(bool untouch, bool measured, int z) {
        if (untouch && filling_) stopFilling();
        if (plant_.tank >= kTankFillStop) return;
        if (pressArmed_ && !untouch) {
            fw_.sound.PlayEffect(kEffectHold);
            filling_ = true;
            setButton(kFillButton, kPressed);
            pressArmed_ = false;
            // Product again: the speed buttons work once more (while the
            // machine runs: stopped, they stay frozen).
            if (plant_.running)
                for (int b : {kSpeedUpButton, kSpeedDownButton})
                    if (states_[size_t(b)] == kDisabled) setButton(b, kShowReleased);
            if (plant_.tank < kStreamBelowLevel) fw_.images.PutSetImage(kStreamX, kStreamY, kImageSet, kStreamImage, 0);
        }
        fill(plant_, measured, z);
        drawTank(false);
    }

    void stopFilling() {
        fw_.sound.PlayEffect(kEffectLetGo);
        filling_ = false;
        setButton(kFillButton, kReleased);
        drawTank(false);
    }

    // Burner, valve, speed and interval: a step at once, then every few
    // ticks while the finger stays.
    void repeatButton(int button, bool untouch) {
        if (untouch) {
            setButton(button, kReleased);
            repeating_ = 0;
            return;
        }
        const uint32_t now = fw_.ReadTicks();
        if (repeating_ == button && ticksBetween(lastRepeat_, now) <= kRepeatTicks) return;
        repeating_ = button;
        lastRepeat_ = now;
        const Repeat& r = *repeatOf(button);
        if (r.needsRunning && !plant_.running) return;
        if (r.needsProduct && plant_.tank <= 0) return;
        if (r.step(plant_) == StepResult::AtLimit) {
            setButton(button, kDisabled);
            return;
        }
        fw_.sound.PlayEffect(r.effect);
        if (r.retunesHum) fw_.sound.NoteOn(1, humNote(plant_));
        setButton(button, kPressed);
        setButton(r.partner, kShowReleased);
    }

    // START and STOP: held for five seconds with a countdown on the button.
    void holdButton(int button, bool untouch, bool entered) {
        const bool start = button == kStartButton;
        if (untouch) {
            const bool ran = start ? plant_.running : !plant_.running;
            if (!ran) {
                setButton(button, kReleased);
            } else {
                const int controls = start ? kShowReleased : kDisabled;
                for (int b : {kSpeedUpButton, kSpeedDownButton, kFasterButton, kSlowerButton}) setButton(b, controls);
                setButton(button, kDisabled);
                setButton(start ? kStopButton : kStartButton, kShowReleased);
            }
            return;
        }
        // Stopped for START, running for STOP: the hold can act.
        const auto holding = [&] { return start != plant_.running; };
        if (pressArmed_ || entered) {
            holdStart_ = fw_.ReadTicks();
            fw_.sound.PlayEffect(kEffectHold);
            pressArmed_ = false;
            digitShown_ = -1;
        } else if (holding()) {
            const uint32_t elapsed = ticksBetween(holdStart_, fw_.ReadTicks());
            if (holdComplete(elapsed)) {
                plant_.running = start;
                if (start) fw_.sound.NoteOn(1, humNote(plant_));
                fw_.sound.ClickSound();
                if (!start) fw_.sound.NoteOff(1);
            } else if (const int digit = countdownDigit(elapsed); digit != digitShown_) {
                const int x = start ? kStartDigitX : kStopDigitX;
                text(x, kDigitY, kBlock, start ? kGreenBlock : kRedBlock);
                text(x, kDigitY, std::to_string(digit), kDigitColour);
                digitShown_ = digit;
            }
        }
        if (holding()) setButton(button, kPressed);
    }

    // Button b to state s: nothing when it is already there; released or
    // pressed only while it is not disabled; kShowReleased releases even a
    // disabled one.
    void setButton(int b, int s) {
        if (b < kFirstImageButton || b > kLastButton) return;
        int& state = states_[size_t(b)];
        if (s == state) return;
        if ((s == kReleased || s == kPressed) && state == kDisabled) return;
        const ButtonImages& images = kButtonImages[size_t(b)];
        const int image = s == kDisabled ? images.disabled : s == kPressed ? images.pressed : images.released;
        fw_.images.PutSetImage(images.x, images.y, kImageSet, image, 0);
        state = s == kShowReleased ? kReleased : s;
    }

    // ---- Displays ---------------------------------------------------------------
    void text(int x, int y, const std::string& s, int colour) {
        DrawStyledText(fw_.graph, x, y, s, {.font = graphics::DefaultFont, .size = 1, .colour = colour});
    }

    void bar(int left, int top, int right, int bottom, int colour) {
        fw_.graph.setFillStyle(graphics::SolidFill, colour);
        fw_.graph.bar(left, top, right, bottom);
    }

    void line(int x1, int y1, int x2, int y2, int colour) {
        fw_.graph.setColor(colour);
        fw_.graph.line(x1, y1, x2, y2);
    }

    // The sight glass: product rising is drawn on, the level falling (or
    // the stream ending) clears above it.
    void drawTank(bool initial) {
        const int top = kTankBottom - int(std::trunc(plant_.tank));
        if (initial || plant_.tank > levelDrawn_) bar(kTankLeft, top, kTankRight, kTankBottom, kProduct);
        else if (!filling_) bar(kTankLeft, kTankTop, kTankRight, top, kEmptyTank);
        levelDrawn_ = plant_.tank;
    }

    void drawThermometer() {
        bar(kThermoLeft, kThermoTop, kThermoRight, kThermoBottom - 1 - plant_.temperature, kThermoEmpty);
        bar(kThermoLeft, kThermoBottom - plant_.temperature, kThermoRight, kThermoBottom, kMercury);
    }

    void drawGauge(bool initial) {
        fw_.graph.setLineStyle(graphics::SolidLn, 0, graphics::kThickWidth);
        if (!initial) line(needle_.x1, needle_.y1, needle_.x2, needle_.y2, kProduct);
        needle_ = needleFor(plant_.pressure, kGaugeX, kGaugeY);
        line(needle_.x1, needle_.y1, needle_.x2, needle_.y2, kNeedle);
        fw_.graph.setLineStyle(graphics::SolidLn, 0, graphics::kNormWidth);
    }

    void drawFlame() {
        fw_.images.PutSetImage(kFlameX, kFlameY, kImageSet, flameImage(plant_.burner, int(random_.next(3))), 0);
    }

    void simulationDisplays() {
        const SimulationChanges changed = simulationStep(plant_);
        if (changed.thermometer) drawThermometer();
        if (changed.gauge) drawGauge(false);
    }

    // The bottles move a third of their pitch: the strip saved last step is
    // put back further right, the next bottle enters at the left, and in
    // the first phase the nozzle fills the bottle under it.
    void conveyorStep(bool initial) {
        if (!initial) fw_.graph.putImage(kStripLeft + kStripShift, kStripTop, strip_->at(), graphics::CopyPut);
        fw_.images.PutSetImage(kNextBottleX, kNextBottleY, kImageSet, kFirstBottleImage - 1 + phase_, 0);
        fw_.images.PutSetImage(kWheelX, kWheelY, kImageSet, kFirstWheelImage - 1 + phase_, 0);
        if (phase_ == 1) {
            if (plant_.speed > 0 && plant_.tank > 0) {
                line(kNozzleX, kNozzleTop, kNozzleX, kNozzleBottom, kProduct);
                fw_.console.Delay(kNozzleMs);
                fw_.images.PutSetImage(kFilledX, kFilledY, kImageSet, kFirstFilledImage - 1 + plant_.speed, 0);
                fw_.console.Delay(kNozzleMs);
                line(kNozzleX, kNozzleTop, kNozzleX, kNozzleBottom, kNozzleAir);
            } else {
                fw_.console.Delay(2 * kNozzleMs);
            }
        }
        fw_.graph.getImage(kStripLeft, kStripTop, kStripRight, kStripBottom, strip_->at());
        phase_ = phase_ == 1 ? 3 : phase_ - 1;
        fw_.images.PutSetImage(kBeltX, kBeltY, kImageSet, wheelToggle_ ? kBeltImage : kBeltImage + 1, 0);
        wheelToggle_ = !wheelToggle_;
        if (drain(plant_)) {
            setButton(kSpeedUpButton, kDisabled);
            setButton(kSpeedDownButton, kDisabled);
        }
        drawTank(false);
    }

    void alarmScanStep() {
        const int alarm = alarmScan(plant_, lastCheck_);
        if (alarm == alarmShown_) return;
        std::string blocks;
        for (int i = 0; i < kAlarmCells; ++i) blocks += kBlock;
        text(kAlarmX, kAlarmY, blocks, 0);
        const std::string_view message = kAlarmTexts[size_t(alarm)];
        text(kAlarmCentreX - 4 * int(message.size()), kAlarmY, std::string(message), kAlarmColour);
        alarmShown_ = alarm;
    }

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows windows_;
    Random random_;
    std::optional<HeapBlock> strip_;

    Plant plant_;
    std::array<int, kLastButton + 1> states_{};
    int phase_ = 1;
    bool wheelToggle_ = true;
    bool filling_ = false;
    // FILL's pour and a hold of START or STOP begin only on a finger that
    // comes to them from the lift or from no button: armed then, taken by
    // the press that begins (sliding over another button keeps it).
    bool pressArmed_ = true;
    int lastButton_ = 0;
    int repeating_ = 0;  // the button whose steps repeat while it is held
    int alarmShown_ = kPressureHigh;
    int lastCheck_ = 4;
    int digitShown_ = -1;
    double levelDrawn_ = 0;
    Needle needle_{};
    uint32_t lastConveyor_ = 0, lastScan_ = 0, lastSimulation_ = 0, lastRepeat_ = 0, holdStart_ = 0;
};

}  // namespace

void ProcessSection(Framework& fw) { RunSection<ProcessControl>(fw); }

}  // namespace vt::vtshow
