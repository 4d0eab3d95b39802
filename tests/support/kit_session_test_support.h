// The kit's PC for tests of VTSHOW's framework: a session booted with the
// kit installed (the driver by AUTOEXEC.BAT, VTSHOW and its files in
// C:\TOUCH), test programs added when it boots, touches at screen pixels
// and the picture the adapter shows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/framework/framework.h"
#include "demo/framework/startup.h"
#include "platform/devices/video_frame.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow::testing {

class KitSessionTest : public vt::testing::BootedSessionTest {
public:
    KitSessionTest() : BootedSessionTest(kitShell()) {}

protected:
    // A test program's body: a framework as VTSHOW's start-up leaves it
    // (the text display detected, the driver found, checked and enabled,
    // every calibration slot the driver's range, VGA256 installed), and the
    // command tail; its result is the exit code. The driver is disabled
    // when it returns.
    using Body = std::function<int(Framework&, const std::string& tail)>;

    void SetUp() override { boot(); }

    // C:\NAME.EXE, installed when the session boots (call from the
    // fixture's constructor).
    void addProgram(const std::string& name, Body body) { programs_.push_back({name, std::move(body)}); }
    // C:\TOUCH\NAME.EXE, beside VTSHOW's files: VTSHOW whole with its own
    // sections.
    void addVtshow(const std::string& name, SectionTable sections) {
        vtshows_.push_back({name, std::move(sections)});
    }

    // C:\NAME.EXE with nothing set up: it sees the PC as any program does.
    void addPlainProgram(const std::string& name, vt::testing::ProgramBody body) {
        plain_.push_back({name, std::move(body)});
    }

    void booted() override {
        for (const auto& [name, body] : plain_)
            vt::testing::installProgram(session->pc().dos(), drive, name + ".EXE", name, body);
        for (const auto& program : programs_)
            vt::testing::installProgram(
                session->pc().dos(), drive, program.first + ".EXE", program.first,
                [body = program.second](Machine& m, Process& p) {
                    Framework fw(m, p, FrameworkMemory::at(p.data));
                    fw.display.DetectTextDisplay();
                    fw.driver.DetectDriver();
                    fw.driver.CheckDriver();
                    fw.CalibrationSlot.fill(fw.driver.calibrationRange());
                    fw.driver.EnableDriver();
                    fw.vga256Driver = fw.graph.installUserDriver("VGA256");
                    const int code = body(fw, p.commandTail(m.mem()));
                    fw.driver.DisableDriver();
                    return code;
                },
                kFrameworkArea.paragraphs());
        for (const auto& vtshow : vtshows_)
            vt::testing::installProgram(
                session->pc().dos(), drive / "TOUCH", vtshow.first + ".EXE", vtshow.first,
                [&sections = vtshow.second](Machine& m, Process& p) { return RunVtshow(m, p, sections); },
                kVtshowDataArea.paragraphs());
    }

    // The finger on the glass over pixel (x, y) of a 640x480 screen, for
    // `hold`, then lifted and the glass left quiet for `after`.
    void tap(int x, int y, Nanos hold = 100 * kMillisecond, Nanos after = 300 * kMillisecond) {
        session->fingerDown((x + 0.5) / 640, (y + 0.5) / 480);
        ASSERT_TRUE(session->runFor(hold));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(after));
    }

    VideoFrame picture() {
        VideoFrame f;
        session->frame(f);
        return f;
    }

    // The pixels where two pictures differ, as "x,y" (at most a few).
    static std::string differences(const VideoFrame& a, const VideoFrame& b) {
        if (a.width != b.width || a.height != b.height) return "the picture's size";
        std::string found;
        int count = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && count++ < 4)
                found += std::to_string(i % size_t(a.width)) + "," + std::to_string(i / size_t(a.width)) + " ";
        return count ? std::to_string(count) + " pixels: " + found : "";
    }

private:
    std::vector<std::pair<std::string, Body>> programs_;
    std::vector<std::pair<std::string, SectionTable>> vtshows_;
    std::vector<std::pair<std::string, vt::testing::ProgramBody>> plain_;
};

}  // namespace vt::vtshow::testing
