// The layouts of the two sound file formats VTSHOW carries: the AdLib
// instrument bank (.BNK, version 1.0) and the Creative Voice File (.VOC,
// version 1.10). The build-time generator writes them, the sound unit reads
// them. All numbers are little-endian.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt::vtshow::bnk {

// Header (28 bytes): version major, minor; the signature; the count of
// used instruments and of slots; the offsets of the name table and of the
// instrument data; 8 reserved bytes.
constexpr int kHeaderSize = 28;
constexpr int kMajorVersion = 0, kMinorVersion = 1;  // bytes 0, 1
constexpr int kSignature = 2;                        // 6 bytes
constexpr std::string_view kSignatureText = "ADLIB-";
constexpr int kUsedCount = 8;         // 16-bit
constexpr int kSlotCount = 10;        // 16-bit
constexpr int kNameTableOffset = 12;  // 32-bit
constexpr int kDataOffset = 16;       // 32-bit

// Name record (12 bytes): data record index (16-bit), used flag, the name
// in upper case padded with zero bytes.
constexpr int kNameRecordSize = 12;
constexpr int kNameIndex = 0, kNameUsed = 2, kNameText = 3;
constexpr int kNameLength = 9;  // 8 characters and at least one zero byte

// Instrument record (30 bytes): percussive flag, voice number, the
// modulator's and the carrier's 13 operator fields, the two wave selects.
constexpr int kRecordSize = 30;
constexpr int kOperatorFields = 13;
constexpr int kRecordPercussive = 0, kRecordVoice = 1, kRecordModulator = 2,
              kRecordCarrier = kRecordModulator + kOperatorFields, kRecordWaves = kRecordCarrier + kOperatorFields;

// The operator fields in their order in a record.
enum OperatorField {
    kKeyScaleLevel,
    kMultiple,
    kFeedback,
    kAttack,
    kSustainLevel,
    kEnvelopeType,  // 1: the note sustains while keyed on
    kDecay,
    kRelease,
    kTotalLevel,  // attenuation, 0 loudest to 63
    kAmplitudeModulation,
    kVibrato,
    kKeyScaleRate,
    kConnection,  // 1: frequency modulation, 0: the operators add
};

}  // namespace vt::vtshow::bnk

namespace vt::vtshow::voc {

// Header (1Ah bytes): the signature, the offset of the first block, the
// version (1.10 as 010Ah) and its check word (~version + 1234h).
constexpr std::string_view kSignature{"Creative Voice File\x1A", 20};
constexpr int kFirstBlockOffset = 20;  // 16-bit
constexpr int kVersionOffset = 22, kCheckOffset = 24;
constexpr int kHeaderSize = 0x1A;
constexpr uint16_t kVersion = 0x010A;
constexpr uint16_t checkWord(uint16_t version) { return uint16_t(~version + 0x1234); }

// A block: its type byte, a 24-bit length of what follows. Type 1 (sound
// data) holds the time constant, the pack byte (0: 8-bit unsigned) and the
// samples; type 0 ends the file and has no length.
constexpr uint8_t kTerminator = 0, kSoundData = 1;
constexpr int kBlockHeaderSize = 4;
constexpr int kSoundDataPrefix = 2;  // time constant and pack byte
constexpr uint8_t kPack8Bit = 0;

static_assert(checkWord(kVersion) == 0x1129);

}  // namespace vt::vtshow::voc
