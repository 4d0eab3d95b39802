// Listening to the machine changes nothing it does: scenario scripts run with
// no audio sink, with a WAV file (--audio-out), with the host's sound device
// (SDL's dummy driver stands in for one, or a sink that only takes the frames
// where SDL is missing) and with both show the same picture after every step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/video_frame.h"
#include "platform/host/sdl_audio.h"
#include "platform/host/wav_file.h"
#include "shell/script_digest.h"
#include "shell/script_runner.h"
#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

// Takes the frames and counts them, as a sound device would play them.
class CountingSink : public AudioSink {
public:
    void play(std::span<const int16_t> stereo) override { frames += stereo.size() / 2; }
    uint64_t frames = 0;
};

// The host's sound device: SDL's, on its dummy driver, where it opens.
std::shared_ptr<AudioSink> hostDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    if (auto device = openHostAudio(why)) return device;
    return std::make_shared<CountingSink>();
}

struct Scenario {
    std::string name;
    std::string script;
};

// Slides over the overlay section's menu bar started by `command`: the
// first ends on "Ovly6" and opens its window; the second starts 76 ms later.
std::string overlaySlides(const std::string& command) {
    return "run \"" + command + R"("
wait 2000
tap 400 420
wait 1500
slide 76 3 39 2 325 17
lift
wait 76
slide 50 24 55 14 505 6
lift
wait 346
)";
}

const Scenario kScenarios[] = {
    {"overlay slides", overlaySlides("VTSHOW -x")},
    // The same with the Sound Blaster's sampled click (DMA).
    {"overlay slides with the Sound Blaster", overlaySlides("VTSHOW -x -b220,5,1")},
    // A key held in the on-screen keyboard: its repeats.
    {"keyboard repeat", R"(run "VTSHOW -b220,5,1"
wait 3000
tap 240 420
wait-text "VANTOR Keyboard" 3000
wait 500
touch 18 20
wait 1000
wait 500
wait 1500
lift
wait 300
)"},
    // A deposit at the banking teller.
    {"banking deposit", R"(run VTSHOW
wait 3000
tap 396 200
wait-text "VANTOR BANKING CENTER" 5000
wait 1500
tap 65 18
wait-text "Cash Withdrawal" 4000
wait 500
tap 58 9
wait-text "Deposit/Payment" 2000
wait 500
tap 58 5
wait-text "of deposit" 2000
wait 500
tap 51 14
wait 300
tap 58 14
wait 300
tap 65 18
wait-text "another transaction?" 4000
wait 500
tap 49 18
wait 2000
)"},
    // The menu's idle timeout: the prompt with its tone, then the end.
    {"menu timeout", R"(run VTSHOW
wait 3000
wait 59000
wait 14000
wait-exit 3000
)"},
};

class AudioSinksTest : public SessionTest {
protected:
    // The picture's digest after every step.
    std::vector<std::string> digests(const Scenario& s, std::vector<std::shared_ptr<AudioSink>> sinks) {
        SessionOptions o = options();
        o.audioSinks = std::move(sinks);
        boot(o);
        std::vector<std::string> seen;
        std::ostringstream out, err;
        VideoFrame frame;
        int code = runScript(*session, parseScript(s.script), out, err, [&](const ScriptStep& step) {
            session->frame(frame);
            seen.push_back("line " + std::to_string(step.line) + ": " + pictureSha256(frame));
        });
        EXPECT_EQ(code, 0) << s.name << ": " << err.str();
        session.reset();
        return seen;
    }
};

TEST_F(AudioSinksTest, EveryStepShowsTheSamePictureWhoeverListens) {
    for (const Scenario& s : kScenarios) {
        const std::vector<std::string> unheard = digests(s, {});

        std::string error;
        std::shared_ptr<WavFileSink> wav = WavFileSink::create((drive / "out.wav").string(), error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(digests(s, {wav}), unheard) << s.name << ", recorded to a WAV file";
        EXPECT_EQ(wav->close(), "");
        EXPECT_GT(wav->framesWritten(), 44100u) << s.name << ": the file holds the run";

        EXPECT_EQ(digests(s, {hostDevice()}), unheard) << s.name << ", played on a sound device";

        auto counting = std::make_shared<CountingSink>();
        std::shared_ptr<WavFileSink> both = WavFileSink::create((drive / "both.wav").string(), error);
        ASSERT_TRUE(both) << error;
        EXPECT_EQ(digests(s, {both, counting, hostDevice()}), unheard) << s.name << ", recorded and played";
        EXPECT_EQ(both->framesWritten(), counting->frames) << s.name;
    }
}

}  // namespace
}  // namespace vt::testing
