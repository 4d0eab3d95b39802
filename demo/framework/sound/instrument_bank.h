// FM instruments: the AdLib bank file read into the sorted instrument list,
// and an instrument's image of OPL2 operator registers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "demo/framework/sound/sound_formats.h"

namespace vt::vtshow {

// An instrument name as the list keeps it: at most 8 characters, upper
// case, padded with zero bytes to 9.
using InstrumentName = std::array<char, bnk::kNameLength>;
InstrumentName instrumentName(std::string_view name);

// An instrument in expanded form: every field of its bank record widened
// to 16 bits. Operator fields are indexed by bnk::OperatorField.
struct Instrument {
    InstrumentName name{};
    uint16_t percussive = 0, voice = 0;
    std::array<uint16_t, bnk::kOperatorFields> modulator{}, carrier{};
    uint16_t modulatorWave = 0, carrierWave = 0;
};

// The loaded instruments in ascending order of name, each name once.
using InstrumentList = std::vector<Instrument>;

// Reads a bank file: the header, then as many name records as its used
// count says, and for each record marked used the instrument record it
// indexes, inserted into `list` unless its name is there already. A file
// without the "ADLIB-" signature adds nothing; reading stops where the
// file ends early.
void loadBank(std::span<const uint8_t> file, InstrumentList& list);

// The instrument named `name` (as instrumentName gives it), or nullptr.
const Instrument* findInstrument(const InstrumentList& list, const InstrumentName& name);

// The OPL2 register image of an instrument: bytes 0/1 register 20h of the
// modulator/carrier, 2/3 register 40h, 4/5 register 60h, 6/7 register 80h,
// 8/9 register E0h, byte 10 register C0h (feedback and connection).
namespace image {
constexpr int kCharacteristic = 0, kLevels = 2, kAttackDecay = 4, kSustainRelease = 6, kWaveSelect = 8;
constexpr int kFeedbackConnection = 10;
constexpr int kCarrier = 1;  // the carrier's byte follows the modulator's
}  // namespace image
using RegisterImage = std::array<uint8_t, 16>;
RegisterImage registerImage(const Instrument& instrument);

}  // namespace vt::vtshow
