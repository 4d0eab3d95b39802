// The sound data VTSHOW carries, as the bytes of its files: the instrument
// bank and the seven sampled effects, made at build time (tools/sounds).
#pragma once

#include <vector>

#include "demo/framework/common/data_file.h"

namespace vt::vtshow {

constexpr int kEffects = 7;

// "VTSHOW.BNK": the AdLib instrument bank (PIANO, BELLS, BEEP, MACHINE).
extern const DataFile kBankFile;
// "EFFECT1.VOC" to "EFFECT7.VOC": effect n is kEffectFiles[n - 1].
extern const DataFile kEffectFiles[kEffects];

// All eight, the bank first, as they would stand beside the program.
std::vector<DataFile> soundFiles();

}  // namespace vt::vtshow
