// The map quiz in VTSHOW on the kit's PC: what a right and a wrong answer
// sound like on the speaker, and the program's end when the quiz's graphics
// cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "lib/driverclient/driver_client.h"
#include "lib/driverinterface/driver_info.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/pc.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

class MapQuizSectionTest : public testing::KitSessionTest {
public:
    MapQuizSectionTest() {
        addPlainProgram("CHECK", [this](Machine& m, Process& p) {
            driverclient::DriverClient driver(m, p.data);
            driver.DetectDriver();
            driver.GetInfo();
            enabled = driver.infoWord(vtdrvr::info::kEnabled);
            calibration = Range::read(m.mem(), driver.driverInfo() + vtdrvr::info::kCalibrationRange);
            return 0;
        });
    }

    // The clock of the scenario script (vtshow_map_quiz.ini), so the first
    // question asks for France.
    void SetUp() override {
        SessionOptions o = options();
        o.profile.module<DosSettings>().startDate = "1994-05-01";
        o.profile.module<DosSettings>().startTime = "08:30:00";
        boot(o);
    }

    // A tap on pixel (x, y) of the 320x200 screen.
    void tap320(int x, int y) {
        session->fingerDown((x + 0.5) / 320, (y + 0.5) / 200);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
    }

    // VTSHOW, the map quiz's tile, Europe.
    void enterEurope() {
        session->queueCommand("VTSHOW");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        tap(80, 310, 100 * kMillisecond, 2 * kSecond);
        tap320(240, 100);
        ASSERT_TRUE(session->runFor(1500 * kMillisecond));
    }

    SpeakerGate& speaker() { return session->pc().machine().speaker(); }

    // The tones after the touch clicks (900 Hz for 20 ms).
    std::vector<Tone> answerTones() {
        std::vector<Tone> tones;
        for (const Tone& t : speaker().tones())
            if (!(std::abs(t.hz - 900) < 2 && t.duration < 25 * kMillisecond)) tones.push_back(t);
        return tones;
    }

    uint16_t enabled = 1;
    Range calibration;
};

double ms(Nanos n) { return double(n) / double(kMillisecond); }

TEST_F(MapQuizSectionTest, ARightAnswerPlaysTheJingleAndAWrongOneTheBuzz) {
    enterEurope();
    speaker().clearTones();
    tap320(116, 96);  // France, asked first
    ASSERT_TRUE(session->runFor(3 * kSecond));
    std::vector<Tone> tones = answerTones();
    ASSERT_EQ(tones.size(), 3u);
    const double want[][2] = {{900, 100}, {870, 100}, {900, 500}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tones[i].hz, want[i][0], 2);
        EXPECT_NEAR(ms(tones[i].duration), want[i][1], 3);
    }
    EXPECT_NEAR(ms(tones[1].start - (tones[0].start + tones[0].duration)), 100, 3) << "a pause after the first";
    EXPECT_EQ(tones[2].start, tones[1].start + tones[1].duration) << "the last follows at once";

    // France again: not what the second question asks.
    speaker().clearTones();
    tap320(116, 96);
    ASSERT_TRUE(session->runFor(5 * kSecond));
    tones = answerTones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, 30, 1);
    EXPECT_NEAR(ms(tones[0].duration), 700, 3);
}

TEST_F(MapQuizSectionTest, WithoutItsGraphicsTheProgramEndsAfterItsShutDown) {
    run("C:\\CHECK");
    const Range atStart = calibration;
    std::filesystem::remove(drive / "TOUCH" / "VGA256");
    run("CD \\");
    session->queueCommand("C:\\TOUCH\\VTSHOW");
    ASSERT_TRUE(session->runFor(3 * kSecond));
    tap(80, 310, 100 * kMillisecond, 2 * kSecond);
    EXPECT_EQ(session->lastExitCode(), 1);
    const auto& lines = session->stdoutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "INITGRAPH Error: Device driver file not found");
    EXPECT_TRUE(session->showsText());
    EXPECT_TRUE(screenHas("C:\\>")) << "the directory it started in";
    run("C:\\CHECK");
    EXPECT_EQ(enabled, 0) << "the driver disabled";
    EXPECT_EQ(calibration, atStart) << "with the range the program found";
}

}  // namespace
}  // namespace vt::vtshow
