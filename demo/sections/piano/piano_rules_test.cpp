// The piano's rules: the pressure as the notes take it and the FM loudness
// it gives, the voices in turn and how long notes sound, what a pass does
// with the key it read; and the key table's own promises (zones apart,
// every key under its zones, images where the keys are).
#include <gtest/gtest.h>

#include <set>

#include "demo/sections/piano/piano_keys.h"
#include "demo/sections/piano/piano_rules.h"

namespace vt::vtshow::piano {
namespace {

TEST(PianoRulesTest, LoudnessFollowsThePressureClampedToItsRange) {
    const struct {
        int z;
        int clamped;
        double loudness;
    } cases[] = {
        {1, 1, 0.2},  {2, 2, 0.4},  {3, 3, 0.5},   {4, 4, 0.6},   {5, 5, 0.7},   {6, 6, 0.8},
        {7, 7, 0.9},  {8, 8, 1.0},  {15, 15, 1.0}, {0, 1, 0.2},   {-3, 1, 0.2},  {16, 15, 1.0},
        {255, 15, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampPressure(c.z), c.clamped) << "z " << c.z;
        EXPECT_DOUBLE_EQ(Loudness(c.z), c.loudness) << "z " << c.z;
    }
}

TEST(PianoRulesTest, FmNotesTakeTheVoicesInTurnStartingWithTheSecond) {
    PianoVoices fm(true);
    const int keys[] = {1, 11, 26, 3, 5, 7};
    const int voices[] = {2, 3, 4, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const PianoVoices::Note n = fm.Play(keys[i], 8);
        EXPECT_EQ(n.voice, voices[i]) << "note " << i + 1;
        EXPECT_EQ(n.note, keys[i] + 611);
        EXPECT_DOUBLE_EQ(n.volume, 1.0);
        EXPECT_EQ(fm.countdown(n.voice), kFmSustain);
    }
    EXPECT_EQ(fm.Play(1, 0).volume, 0.2) << "an untouch's pressure 0 is taken as 1";
}

TEST(PianoRulesTest, AnFmNoteSoundsTwentyFivePassesAndAFifthCutsTheFirst) {
    PianoVoices fm(true);
    fm.Play(1, 15);  // voice 2
    for (int pass = 1; pass < kFmSustain; ++pass) {
        if (pass == 10) fm.Play(2, 15);  // voice 3, 15 passes to go for the first
        const PianoVoices::Stops stops = fm.Tick();
        ASSERT_TRUE(stops.voices.empty()) << "pass " << pass;
        EXPECT_FALSE(stops.speaker);
    }
    EXPECT_EQ(fm.Tick().voices, std::vector<int>{2}) << "the 25th pass stops it";
    EXPECT_EQ(fm.countdown(3), 9);
    // Four more notes: the last lands on voice 3 again (the fifth after the
    // note sounding there) and starts its count anew, so it does not stop
    // after the old note's 9 passes.
    for (int k = 3; k <= 6; ++k) fm.Play(k, 15);
    EXPECT_EQ(fm.countdown(3), kFmSustain);
    for (int pass = 1; pass < kFmSustain; ++pass) ASSERT_TRUE(fm.Tick().voices.empty()) << "pass " << pass;
    EXPECT_EQ(fm.Tick().voices, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PianoRulesTest, TheSpeakerSoundsTwicePressurePasses) {
    const struct {
        int z;
        int passes;
    } cases[] = {{15, 30}, {1, 2}, {8, 16}, {0, 2}, {40, 30}};
    for (const auto& c : cases) {
        PianoVoices speaker(false);
        EXPECT_EQ(speaker.Play(11, c.z).voice, 0) << "z " << c.z;
        EXPECT_EQ(speaker.speakerCountdown(), c.passes) << "z " << c.z;
        for (int pass = 1; pass < c.passes; ++pass) ASSERT_FALSE(speaker.Tick().speaker) << "z " << c.z << " pass " << pass;
        EXPECT_TRUE(speaker.Tick().speaker) << "z " << c.z;
        EXPECT_FALSE(speaker.Tick().speaker) << "once";
    }
}

TEST(PianoRulesTest, APassPlaysANewKeyOnceAndLetsGoWhenNothingIsPressed) {
    using Pass = Keyboard::Pass;
    // Each row: the key read, whether pressed, what the pass does.
    const struct {
        const char* what;
        int key;
        bool pressed;
        Pass pass;
    } steps[] = {
        {"nothing", 0, false, {}},
        {"key 5 touched", 5, true, {.play = 5}},
        {"held", 5, true, {}},
        {"held", 5, true, {}},
        {"slid to key 6", 6, true, {.hideShown = true, .play = 6}},
        {"slid to key 8", 8, true, {.hideShown = true, .play = 8}},
        {"lifted on it", 8, false, {.letGo = true}},
        {"nothing", 0, false, {}},
        {"key 8 again", 8, true, {.play = 8}},
        {"off the keys", 0, false, {.letGo = true}},
        {"a lift on key 9 after a let-go", 9, false, {.play = 9, .letGo = true}},
        {"quit", -1, false, {}},
    };
    Keyboard keyboard;
    for (const auto& s : steps) EXPECT_EQ(keyboard.Step(s.key, s.pressed), s.pass) << s.what;
    EXPECT_TRUE(keyboard.released());
    EXPECT_EQ(keyboard.lastPlayed(), 0);
}

TEST(PianoKeysTest, TheZonesAreApartAndEveryKeyHasSomeWithItsImages) {
    for (size_t i = 0; i < kKeyZones.size(); ++i)
        for (size_t j = i + 1; j < kKeyZones.size(); ++j) {
            const TouchZone &a = kKeyZones[i], &b = kKeyZones[j];
            EXPECT_FALSE(a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2) << "zones " << i << " and " << j;
        }
    // The keyboard is covered, every pixel of it by one key.
    for (int y = kKeysTop; y <= kKeysBottom; ++y)
        for (int x = 0; x < 640; ++x) {
            int keys = 0;
            for (const TouchZone& z : kKeyZones) keys += z.kind == kKeyKind && z.contains(x, y);
            ASSERT_EQ(keys, 1) << x << "," << y;
        }
    std::set<int> images;
    for (int k = 1; k <= kKeys; ++k) {
        const PianoKey& key = kPianoKeys[size_t(k - 1)];
        EXPECT_EQ(key.black, key.note.size() == 2) << "key " << k;
        // Each image's left edge within the key's zones or a neighbour's,
        // at most 4 pixels from its own.
        for (size_t part = 0; part < 3; ++part) {
            const KeyImage& im = key.images[part];
            if (!im.image) {
                EXPECT_TRUE(key.black) << "key " << k << " part " << part;
                continue;
            }
            images.insert(im.image);
            int nearest = 640;
            for (const TouchZone& z : kKeyZones)
                if (z.value == k && z.kind == kKeyKind && z.y1 <= kImageRows[part] + 20 && z.y2 >= kImageRows[part])
                    nearest = std::min(nearest, std::abs(im.x - std::clamp<int>(im.x, z.x1, z.x2)));
            EXPECT_LE(nearest, 4) << "key " << k << " image " << int(im.image);
        }
        // The speaker's pitch rises a semitone a key.
        if (k > 1) {
            EXPECT_NEAR(double(key.hz) / kPianoKeys[size_t(k - 2)].hz, 1.0595, 0.004) << "key " << k;  // whole hertz
        }
    }
    EXPECT_EQ(images.size(), size_t(kPianoImageCount));
    EXPECT_EQ(*images.rbegin(), kPianoImageCount);
}

}  // namespace
}  // namespace vt::vtshow::piano
