// The piano in VTSHOW on the kit's PC: a key on the speaker at its own
// pitch for thirty passes (no pressure measured: full), held it plays once;
// a slide across the keys plays each key it crosses once, in order; with
// the Sound Blaster the first note sounds on FM voice 2 as the key's note
// number, as loud as the touch is firm.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "demo/sections/piano/piano_keys.h"
#include "platform/devices/sound_blaster.h"
#include "platform/devices/uart_settings.h"
#include "platform/dos/dos_settings.h"
#include "platform/hw/opl2.h"
#include "platform/pc/pc.h"
#include "platform/sim/sim_options.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

using piano::kPianoKeys;

class PianoSectionTest : public testing::KitSessionTest {
public:
    // A fixed clock: the random numbers (seeded from it) and the ticks'
    // phase are the same on every run.
    void SetUp() override { boot(fixedClock(options())); }
    static SessionOptions fixedClock(SessionOptions o) {
        o.profile.module<DosSettings>().startDate = "1994-05-01";
        o.profile.module<DosSettings>().startTime = "08:30:00";
        return o;
    }

    // VTSHOW with `flags`, then the piano's tile.
    void enter(const std::string& flags = "") {
        session->queueCommand("VTSHOW" + flags);
        ASSERT_TRUE(session->runFor(3 * kSecond));
        tap(550, 200, 100 * kMillisecond, 2 * kSecond);
        speaker().clearTones();
    }

    void touch(int x, int y, int pressure = -1) { session->fingerDown((x + 0.5) / 640, (y + 0.5) / 480, pressure); }

    SpeakerGate& speaker() { return session->pc().machine().speaker(); }
    Opl2& fm() { return *session->pc().soundBlaster()->fm(); }

    // The key-on register of FM channel `channel` (voice channel + 1).
    uint8_t keyOn(int channel) { return fm().reg(uint8_t(opl::kKeyOnBlock + channel)); }
};

double ms(Nanos n) { return double(n) / double(kMillisecond); }

TEST_F(PianoSectionTest, AKeyOnTheSpeakerPlaysItsPitchOnceForThirtyPasses) {
    enter();
    touch(254, 380);  // A, key 11
    ASSERT_TRUE(session->runFor(600 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(3 * kSecond));
    ASSERT_EQ(speaker().tones().size(), 1u) << "held, the key plays once";

    // A tap: 20 ms after the note, then 30 passes of a 35 ms wait (the
    // controller reports no pressure: 15, twice over). A pass also waits
    // for the driver (a report, the end of the touch) and, its polls
    // finding nothing, for the machine's next timer tick: at most a tick.
    speaker().clearTones();
    touch(254, 380);
    ASSERT_TRUE(session->runFor(100 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(3 * kSecond));
    const std::vector<Tone>& tones = speaker().tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, 440, 1);
    EXPECT_GT(ms(tones[0].duration), 20 + 30 * 35);
    EXPECT_LT(ms(tones[0].duration), 20 + 30 * (35 + 55));

    // Touched again while it sounds, it plays again.
    touch(254, 380);
    ASSERT_TRUE(session->runFor(200 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(200 * kMillisecond));
    EXPECT_EQ(speaker().tones().size(), 2u);
}

TEST_F(PianoSectionTest, ASlideAcrossTheKeysPlaysEachKeyItCrossesOnceInOrder) {
    enter();
    // Along the white keys' full width, from C to the last B.
    touch(20, 380);
    for (int x = 20; x <= 620; x += 4) {
        session->fingerDown((x + 0.5) / 640, 380.5 / 480);
        ASSERT_TRUE(session->runFor(20 * kMillisecond));
    }
    session->fingerUp();
    ASSERT_TRUE(session->runFor(1500 * kMillisecond));
    std::vector<int> want;
    for (int k : {2, 4, 6, 7, 9, 11, 13, 14, 16, 18, 19, 21, 23, 25}) want.push_back(kPianoKeys[size_t(k - 1)].hz);
    std::vector<int> heard;
    for (const Tone& t : speaker().tones()) heard.push_back(int(std::lround(t.hz)));
    ASSERT_EQ(heard.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(heard[i], want[i], 1) << "key " << i + 1 << " of the slide";
}

TEST_F(PianoSectionTest, WithTheCardTheFirstNoteSoundsOnVoiceTwoAsTheKeysNote) {
    enter(" -b220,5,1");
    touch(254, 380);  // key 11: note 622, A sharp in block 3
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    EXPECT_EQ(keyOn(1), opl::kKeyOn | 3 << 2 | 611 >> 8) << "voice 2: key on, block 3";
    EXPECT_EQ(fm().reg(opl::kFrequencyLow + 1), 611 & 0xFF) << "A sharp's F-number";
    EXPECT_EQ(keyOn(0) & opl::kKeyOn, 0) << "voice 1 not yet";
    EXPECT_TRUE(speaker().tones().empty()) << "nothing on the speaker";
    session->fingerUp();
    // 25 passes after the note the voice is keyed off.
    ASSERT_TRUE(session->runFor(2500 * kMillisecond));
    EXPECT_EQ(keyOn(1) & opl::kKeyOn, 0);

    // The next key on voice 3.
    touch(298, 380);  // key 13: note 624, C in block 4
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    EXPECT_EQ(keyOn(2), opl::kKeyOn | 4 << 2 | 343 >> 8);
    session->fingerUp();
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
}

// A controller that measures pressure: a light touch plays softer than a
// firm one (the carrier of voice 2, then voice 3, attenuated more).
class PianoPressureTest : public PianoSectionTest {
public:
    void SetUp() override {
        SessionOptions o = fixedClock(options());
        o.profile.module<SerialSettings>().com[0].attach = "sim:7410";
        boot(o);
    }
};

TEST_F(PianoPressureTest, ALightTouchPlaysSofterThanAFirmOne) {
    enter(" -b220,5,1");
    const auto attenuation = [&](int channel) {
        return fm().reg(uint8_t(opl::kLevels + opl::modulatorSlot(channel) + 3)) & 0x3F;
    };
    touch(254, 380, 1);
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    const int light = attenuation(1);
    touch(298, 380, 255);
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    const int firm = attenuation(2);
    EXPECT_GT(light, firm + 10) << "light " << light << ", firm " << firm;
}

}  // namespace
}  // namespace vt::vtshow
