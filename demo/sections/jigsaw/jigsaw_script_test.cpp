// tests/scripts/vtshow_jigsaw.vts run with its sound captured: the script
// checks the screens (the starting picture, piece 1's demonstration, piece
// 2 dragged and snapping home, the quit corner completing the board and the
// finish image); here the chirps in order: piece 1 setting off and arriving,
// piece 2 picked and snapping, the quit corner's click, then each of the
// fourteen other pieces leaving and arriving.
#include <gtest/gtest.h>

#include <string>

#include "demo/sections/section_script_test_support.h"

namespace vt::vtshow::testing {
namespace {

class JigsawScript : public SectionScriptTest {
protected:
    // One letter a sound: k the click (900 Hz, 20 ms), a five short tones
    // (15 ms), p ten (30 ms), s twenty (60 ms), ? anything else. A chirp
    // right after a click joins it: the click is told by its first 20 ms.
    std::string sounds() const {
        const size_t click = kAudioRate / 50;
        std::string letters;
        for (auto s : bursts()) {
            if (s.frames() >= click &&
                std::abs(audiotest::frequency(capture->left, s.first, s.first + click - 1) - 900) < 20) {
                letters += 'k';
                if (s.frames() < click + kAudioRate / 500) continue;
                s.first += click;
            }
            const double length = milliseconds(s);
            letters += length > 14 && length < 16   ? 'a'
                       : length > 29 && length < 31 ? 'p'
                       : length > 59 && length < 61 ? 's'
                                                    : '?';
        }
        return letters;
    }
};

TEST_F(JigsawScript, DemonstrationDragSnapQuitCornerAndCompletionChirp) {
    runScriptFile("vtshow_jigsaw.vts");
    std::string completion;
    for (int i = 0; i < 14; ++i) completion += "ap";
    // The tile's click, piece 1 off and home, piece 2 picked and home, the
    // quit corner, the rest of the pieces.
    EXPECT_EQ(sounds(), "kpspsk" + completion);
}

}  // namespace
}  // namespace vt::vtshow::testing
