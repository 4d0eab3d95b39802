// How long a tone sounds in a WAV file, for the end-to-end tests of vtpc's
// --audio-out:
//
//   wav_tone FILE.wav HZ
//
// prints the milliseconds (in 10 ms windows) in which HZ carries most of
// the sound; exit code 1 when the file cannot be read.
#include <iostream>
#include <string>

#include "tests/support/tone_probe.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: wav_tone FILE.wav HZ\n";
        return 2;
    }
    std::string error;
    const auto recording = vt::testing::readWav(argv[1], error);
    if (!recording) {
        std::cerr << "wav_tone: " << error << "\n";
        return 1;
    }
    std::cout << vt::testing::toneMilliseconds(*recording, std::stod(argv[2])) << "\n";
    return 0;
}
