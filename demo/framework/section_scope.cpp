#include "demo/framework/section_scope.h"

#include <exception>

#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace info = vtdrvr::info;

SectionScope::SectionScope(Framework& fw)
    : fw_(fw), output_(fw.console.output()), textAttr_(fw.console.TextAttr), unwinding_(std::uncaught_exceptions()) {
    fw.driver.GetInfo();
    mode_ = fw.driver.infoWord(info::kMode);
    started_ = fw.driver.infoWord(info::kStarted) != 0;
    calibration_ = Range::read(fw.g.mem(), fw.driver.driverInfo() + info::kCalibrationRange);
    translation_ = Range::read(fw.g.mem(), fw.driver.driverInfo() + info::kTranslationRange);
    windowList_ = fw.g.mem().rdFar(fw.driver.driverInfo() + info::kWindowList);
    videoMode_ = fw.VideoMode();
    fw.EndTouch();
    cleanup_ = fw.fatal.pushCleanup([this] { undoScreenAndTouch(); });
}

SectionScope::~SectionScope() {
    // While the program unwinds, its end has run the scope's cleanup and
    // the shut-down already, and nothing may call the PC any more.
    if (std::uncaught_exceptions() == unwinding_)
        Leave();
    else
        fw_.fatal.popCleanup(cleanup_);
}

void SectionScope::TextScreen(bool biosOutput) {
    fw_.console.TextMode(3);
    if (biosOutput) fw_.console.setOutput(Console::Output::Bios);
}

void SectionScope::SetUpTouch(const TouchSetup& setup) {
    fw_.UseCalibration(setup.slot);
    fw_.driver.SetMode(setup.mode);
    if (setup.windows) setup.windows->Install();
    if (setup.range) fw_.driver.SetRangeValues(driverclient::kTranslationRangeCode, *setup.range);
    if (setup.start) fw_.driver.StartTouch();
}

void SectionScope::Leave() {
    if (left_) return;
    left_ = true;
    fw_.fatal.popCleanup(cleanup_);
    undoScreenAndTouch();
    restoreDriver();
}

void SectionScope::undoScreenAndTouch() {
    fw_.CloseGraphics();
    if (!started_) fw_.driver.StopTouch();
    fw_.sound.ToneOff();
    fw_.display.HideCursor();
    if (fw_.console.output() != output_) fw_.console.setOutput(output_);
    // A section that left text (the four-colour screen) gets the entry's
    // text mode back, and the attribute after it (the mode sets its own).
    const bool textMode = videoMode_ <= 3 || videoMode_ == 7;
    if (textMode && fw_.VideoMode() != videoMode_) fw_.console.TextMode(videoMode_);
    fw_.console.TextAttr = textAttr_;
}

// Only what differs from the entry is set again: the window list first
// (which brings its own range), then the ranges and the mode. The touch
// input is stopped by now, so none of these waits for the glass to fall
// quiet.
void SectionScope::restoreDriver() {
    Memory& mem = fw_.g.mem();
    fw_.driver.GetInfo();
    const FarPtr info = fw_.driver.driverInfo();
    if (mem.rdFar(info + info::kWindowList) != windowList_) {
        fw_.SetWindowList(windowList_);
        fw_.driver.GetInfo();  // the list brought its first window's range
    }
    if (Range::read(mem, info + info::kTranslationRange) != translation_)
        fw_.driver.SetRangeValues(driverclient::kTranslationRangeCode, translation_);
    if (Range::read(mem, info + info::kCalibrationRange) != calibration_)
        fw_.driver.SetRangeValues(driverclient::kCalibrationRangeCode, calibration_);
    if (fw_.driver.infoWord(info::kMode) != mode_) fw_.driver.SetMode(mode_);
    if (started_) fw_.driver.StartTouch();
}

}  // namespace vt::vtshow
