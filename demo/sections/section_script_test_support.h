// A section's scenario script (tests/scripts/NAME.vts) run on the kit's
// session as `vtpc --headless --script` runs it, with the machine's sound
// captured as `--audio-out` would write it, so a test checks the script's
// own expectations and then what it sounded like. The day starts at noon
// (as `--config` with "[dos] time = 12:00:00" does), so the random numbers
// a section draws from the clock, and with them the script's course, are
// the same every time.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/devices/audio_test_support.h"
#include "platform/dos/dos_settings.h"
#include "shell/kit.h"
#include "shell/script_runner.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow::testing {

class SectionScriptTest : public vt::testing::BootedSessionTest {
public:
    SectionScriptTest() : BootedSessionTest(kitShell()) {}
    void SetUp() override {
        SessionOptions o = options();
        o.profile.module<DosSettings>().startTime = "12:00:00";
        o.timeLimit = 600 * kSecond;  // room for idle timeouts
        o.audioSinks.push_back(capture);
        boot(o);
    }

protected:
    // Runs the script to its end; fails the test when a step fails.
    void runScriptFile(const std::string& name) {
        std::ifstream file(std::string(VTKIT_SCRIPTS_DIR) + "/" + name);
        ASSERT_TRUE(file) << "cannot read " << name;
        std::stringstream text;
        text << file.rdbuf();
        std::ostringstream out, err;
        ASSERT_EQ(runScript(*session, parseScript(text.str()), out, err), 0) << err.str();
    }

    // A tap at pixel (x, y) of a screen `width` pixels wide (320x200 or
    // 640x480), held for `hold`.
    void tap(int x, int y, int width, Nanos hold = 100 * kMillisecond) {
        const double height = width == 320 ? 200 : 480;
        session->fingerDown((x + 0.5) / width, (y + 0.5) / height);
        ASSERT_TRUE(session->runFor(hold));
        session->fingerUp();
    }

    // The stretches of sound on the left channel, split at silences longer
    // than `gapMs`.
    std::vector<audiotest::Span> bursts(double gapMs = 2) const {
        return audiotest::bursts(capture->left, size_t(gapMs * kAudioRate / 1000));
    }
    double frequency(const audiotest::Span& s) const { return audiotest::frequency(capture->left, s.first, s.last); }
    double milliseconds(const audiotest::Span& s) const { return s.seconds() * 1000; }
    double at(const audiotest::Span& s) const { return double(s.first) / kAudioRate; }

    std::shared_ptr<audiotest::Capture> capture = std::make_shared<audiotest::Capture>();
};

}  // namespace vt::vtshow::testing
